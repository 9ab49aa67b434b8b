#pragma once
// TDlgSelectDevice: step 2 of the global-parameter transfer, as a model
// without a user interface. It lists the other devices of the ETS project
// that are of the open device's kind, keeps the user's selection and sort
// order, and for the selected devices copies the parameters marked in step 1
// into each device's BLOB: read, version check, backup file, the object's
// write into the record of the same object, BLOB write, and the device
// parameter "DeviceId" rewritten. Every device's outcome is kept in its
// SDeviceData, which the status report shows.
//
// The view (TDlgSelectDeviceView) shows Zeilen() and forwards the user's
// clicks; progress goes through StdDialoge's progress window, questions
// through MessageBoxA, and the report through the global-parameter dialog
// service. The model is a window so that the progress window's abort
// (WM_USER_RECOABORT, posted to it) reaches it.
#include <Classes.h>
#include <DatenManager.h>
#include <DatenStruktur.h>
#include <WinUser.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GlobalParameterKontext.h"

class TDataBasis;

namespace K47 {

// One target device of the transfer.
struct SDeviceData {
  std::int32_t DeviceId = 0;
  std::uint16_t PhysAddr = 0;  // area bits 12-15, line 8-11, device 0-7; 0 until known
  std::string Name;
  std::string Beschreibung;
  // -10 not processed, -9 error, -8 not compatible, 0 no record of the same
  // kind, 2 BLOB empty, 3 written, other positive: changed but not written.
  std::int8_t Status = -10;
  char Meldung[256] = {};  // zero-terminated, at most 255 characters

  std::string GetMeldung() const { return std::string(Meldung); }
  // Keeps the first 255 bytes, not splitting a character.
  void SetMeldung(const std::string& text);
};

class TDlgSelectDevice : public TWindow {
 public:
  static constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrBack = 3;

  // tabelle: the parameter table of step 1 (not owned; may be null).
  TDlgSelectDevice(const TGlobalParameterKontext& kontext, TDataBasis* objekt, int deviceId,
                   const TStringList* tabelle);
  ~TDlgSelectDevice() override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // ---- loading (FormCreate) ---------------------------------------------------
  bool FormCreate() { return InitData(); }
  bool InitData();
  bool GetDeviceData(int deviceId, int& projectId, int& kindKey);
  bool GetDevicesFromProject(int projectId, int kindKey);
  bool FillListView();
  void ClearViewList();
  bool GetPhysAddress(int deviceId, std::uint16_t& word);
  static bool PhysAddressToWord(std::uint16_t& word, int area, int line, int device);
  static bool PhysAddressToString(std::string& text, std::uint16_t word, char separator);

  // ---- the list -----------------------------------------------------------------
  struct TZeile {
    SDeviceData* Daten = nullptr;
    bool Selected = false;
  };
  const std::vector<TZeile>& Zeilen() const { return Zeilen_; }
  // The texts of a row's three columns.
  std::vector<std::string> ZeilenTexte(int row) const;
  // Column captions, the sort column marked with " *" after the first sort.
  std::vector<std::string> SpaltenTexte() const { return Spalten_; }
  bool Focused(int row) const { return row == Focus_; }
  const std::vector<std::unique_ptr<SDeviceData>>& Geraete() const { return Geraete_; }

  // ---- user actions -----------------------------------------------------------
  void SelectRow(int row, bool selected);
  void lvProjectDevicesClick() { SetButtons(); }
  void lvProjectDevicesColumnClick(int column);
  // Order of two rows: 1, -1 or 0, as the list view asks it. Equal words in
  // column 0 compare as -1 both ways, so this is no strict order; sorting
  // uses Less.
  int lvProjectDevicesCompare(const SDeviceData* a, const SDeviceData* b) const;
  bool Less(const SDeviceData* a, const SDeviceData* b) const;
  void BtnAllClick();
  // Next and double click: the transfer with its confirmation and report.
  void BtnNextClick();
  void lvProjectDevicesDblClick() { BtnNextClick(); }
  void BtnBackClick() { ModalResult = mrBack; }
  void BtnCancelClick() { ModalResult = mrCancel; }
  void SetButtons();
  bool NextEnabled() const { return NextEnabled_; }
  int SortSpalte() const { return SortSpalte_; }
  bool Absteigend() const { return Absteigend_; }
  // Set by the Next step while the report is shown.
  bool Versteckt() const { return Versteckt_; }

  int ModalResult = mrNone;

  // ---- the transfer -------------------------------------------------------------
  void AddSelectedDevicesToList(std::vector<SDeviceData*>& liste) const;
  void EditDevicesFromList(std::vector<SDeviceData*> liste);
  bool ReadBlobFromDevice(int deviceId, TMemoryStream* stream);
  bool WriteBlobToDevice(int deviceId, TMemoryStream* stream);
  int WriteGlobalParam(TMemoryStream* blob, std::string& meldung);
  static void SaveRecordLinesToStream(TDatenManager<TDatenStruktur>* daten, TMemoryStream* stream);
  bool CheckBlobVersion(TMemoryStream* blob, const std::string& programmVersion, bool meldung);
  static bool CheckBlobVersionNo(int major, int minor);
  bool BackupBlobData(TMemoryStream* blob, SDeviceData* eintrag);
  bool ResetParameterFlag(int deviceId, std::string& meldung);
  // The folder of the backup files, ending in "/".
  std::string BackupOrdner() const;
  bool Abbruch() const { return Abbruch_; }

  TDataBasis* GetObjekt() const { return Objekt_; }
  const TStringList* GetTabelle() const { return Tabelle_; }
  const TGlobalParameterKontext& GetKontext() const { return Kontext_; }
  // The devices of the last transfer, in its order (the report's list).
  const std::vector<SDeviceData*>& GetBearbeitet() const { return Bearbeitet_; }

 private:
  void AlphaSort();

  TGlobalParameterKontext Kontext_;
  TDataBasis* Objekt_;
  int DeviceId_;
  const TStringList* Tabelle_;
  std::vector<std::unique_ptr<SDeviceData>> Geraete_;
  std::vector<TZeile> Zeilen_;
  std::vector<std::string> Spalten_;
  std::vector<SDeviceData*> Bearbeitet_;
  int Focus_ = -1;
  int SortSpalte_ = 1;
  bool Absteigend_ = false;
  bool Abbruch_ = false;
  bool Backup_ = true;
  bool NextEnabled_ = false;
  bool Versteckt_ = false;
};

}  // namespace K47
