#pragma once
// TTs7System: the root function object of a device (record type 114). It
// holds what concerns the whole push-button sensor: the five function-family
// switches, the module-removal alarm, actuation indicator, display lighting
// and operation LED, access to the operating levels, the button count and
// arrangement and the six download options.
//
// Main record: TIxarEtsDevice's fields, then the settings named in
// K472Felder::SystemDatensatz. One secondary record holds the scene and
// control-function switches and download options 2..6
// (K472Felder::SystemNebenDatensatz).
#include <K47Export.h>
#include <K472Datentypen.h>

#include <DrawGridSE.h>
#include <IxarEtsDevice.h>

#include <cstdint>
#include <map>
#include <string>

namespace MavuRtrFktK472 {
class TReglerFunktion;
}

namespace MavuK472 {

class TTs7Display;

// Value sets of the byte settings, as the compiler reads them.
struct T_DB_EnumK472System {
  enum TEnumAlarmDatenformat : std::uint8_t { eadSchalten1Bit = 0, eadWert1Byte = 1 };
  enum TEnumBetaetigungsanzeigeLeuchtdauer : std::uint8_t { ebl1s = 0, ebl2s = 1, ebl3s = 2 };
  enum TEnumBeleuchtung : std::uint8_t {
    ebAus = 0,
    ebEin = 1,
    ebAutoAbschaltung = 2,
    ebObjektEin = 3,   // switched by object, object = 1: on
    ebObjektAus = 4,   // switched by object, object = 1: off
  };
  enum TEnumBeleuchtungAutoAbschaltungBasis : std::uint8_t { ebb05s = 0, ebb1s = 1, ebb2s = 2, ebb5s = 3 };
  enum TEnumZugriffBedienebenen : std::uint8_t { ezKeine = 0, ezErsteEbene = 1, ezAlleEbenen = 2 };
};

class K47_EXPORT TTs7System : public TIxarEtsDevice, public T_DB_EnumK472System {
 public:
  static constexpr int ncDatentyp = ncK472System;

  // The first seven arguments go to TIxarEtsDevice; the last is not used.
  TTs7System(void* hMainWnd, int System, int Parent, std::string Name, long deviceId, long nummer, int Handle,
             bool unbenutzt);

  int GetQuickHelpIndexOffset() const override;
  ~TTs7System() override;
  std::string GetName(bool mitZusatz) const override;
  int GetTyp() override;
  int ListStyle() override;
  int GetIcon() override;
  bool AllowChild(int Datentyp) override;
  void Write(TDatenStruktur& record) override;
  bool AllowDrop(TDataBasis* other) override;
  void Drop(TDataBasis* other) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;
  // Takes the system settings from the system record of another record set:
  // the record of that Handle when handle is 1 or more, else the record of
  // type 114 with the own position id. Throws E_Ts7System when a record is
  // missing.
  bool Import(TDatenManager<TDatenStruktur>* source, bool flag1, bool flag2, std::string& message,
              int handle) override;
  bool GlobalParameterEnabled() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;

  // Download options by their number (1..6).
  void GetFlags(bool& o1, bool& o2, bool& o3, bool& o4, bool& o5, bool& o6) override;
  // Stores the options and rewrites the main record.
  void SetFlags(bool o1, bool o2, bool o3, bool o4, bool o5, bool o6) override;

  bool GetValueOfTastsensorFunktion();
  bool GetValueOfReglerFunktion();
  bool GetValueOfSzenenFunktion();
  // Control function 1 or 2; false for any other number.
  bool GetValueOfSteuerFunktion(int nummer);

  void SetAnzahlTasten(int anzahl);
  void SetTastenAnordnung(unsigned short anordnung);
  int GetAnzahlTasten() const { return nAnzahlTasten; }
  unsigned short GetTastenAnordnung() const { return usTastenAnordnung; }

  // Requests to the device instance (WM_USER_DEVICE); null or false when it
  // answers 0.
  TTs7Display* CallGetPointerDisplay();
  MavuRtrFktK472::TReglerFunktion* CallGetPointerReglerFunktion();
  bool CallModifyOrdnerTastsensorFunktion();
  bool CallModifyReglerFunktion();
  bool CallModifySzenenFunktion();
  bool CallModifySteuerFunktion(int nummer);

  // Communication objects after the current settings: the alarm object
  // (switching or value variant after the data format), the objects that
  // switch display lighting and operation LED. The flag is handed to
  // ModifyObject; false when the device instance refused or failed.
  bool ModifyAlarmmeldungObjekt(bool interaktiv);
  bool ModifyDisplayBeleuchtungObjekt(bool interaktiv);
  bool ModifyBetriebsLEDObjekt(bool interaktiv);

  // Registers the settings that may be copied to other devices.
  void SetGlobalParameter();

  // Grid handlers.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridGroupTitleClick(TObject* sender, TCell& cell, int col, int row, int state);

  // Settings, in the order of the object.
  bool bGroupState = false;
  bool bReglerFunktion = true;
  bool bSzenenFunktion = false;
  bool bSteuerFunktion1 = false;
  bool bSteuerFunktion2 = false;
  bool bTastsensorFunktion = true;
  bool bAlarm = false;
  bool bAlarmSchaltwert = true;
  bool bAlarmWertZuruecksetzen = false;
  TEnumAlarmDatenformat eAlarmDatenformat = eadSchalten1Bit;
  TEnumBetaetigungsanzeigeLeuchtdauer eBetaetigungsanzeige = ebl3s;
  TEnumBeleuchtung eDisplayBeleuchtung = ebAutoAbschaltung;
  TEnumBeleuchtungAutoAbschaltungBasis eDisplayBasis = ebb1s;
  TEnumBeleuchtung eBetriebsLED = ebAutoAbschaltung;
  TEnumBeleuchtungAutoAbschaltungBasis eBetriebsLEDBasis = ebb1s;
  TEnumZugriffBedienebenen eZugriffBedienebenen = ezErsteEbene;
  int nAlarmWert = 255;
  int nDisplayFaktor = 10;
  int nBetriebsLEDFaktor = 10;
  int nAnzahlTasten = -1;
  unsigned short usTastenAnordnung = 0;
  bool bDownload1 = false;
  bool bDownload2 = false;
  bool bDownload4 = false;
  bool bDownload3 = false;
  bool bDownload5 = false;
  bool bDownload6 = false;

 private:
  // The settings of the main record and of the secondary record.
  void LeseHauptDatensatz(const TDatenStruktur& record);
  void LeseNebenDatensatz(const TDatenStruktur& record);
  void SchreibeDatensatz();
  // Whether the row of the access to the operating levels is shown.
  bool ZeigeZugriffBedienebenen();
  // Sends WM_USER_DEVICE of that kind; answer of the main window.
  long SendeGeraeteAnfrage(int kind, int wert, void** data);

  int FQuickHelpIndexOffset;
};

}  // namespace MavuK472
