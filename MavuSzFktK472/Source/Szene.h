#pragma once
// TSzene: one light scene below the light-scene function. For each output of
// the function it says whether the scene sends the output and with which
// value; the kind of each output (switching, value, blind) is read from the
// parent TSzenenFunktion whenever the rows are built.
//
// Stored record, Datentyp 6928: the head written by TDataBasis::Write (Param1
// = the scene's position 1..8) and a chain of secondary records by Next, one
// per output in output order:
//   Param1 = percent value (0..100)       Param2 = byte value (0..255)
//   Param3 = blind position (0 up, 1 down) Param4 = output sent (0, 1)
//   Param5 = switching value (0 off, 1 on)
// (K472Felder::SzeneAusgang, K472Felder.h).
#include <K47Export.h>
#include <K472Datentypen.h>

#include <DataBasis.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MavuSzFktK472 {

enum TEnumJalousiePosition : std::int8_t { ejpAuf = 0, ejpAb = 1 };

class K47_EXPORT TSzene : public TDataBasis {
 public:
  static constexpr int Datentyp = ncK472Szene;
  static constexpr int AnzahlAusgaenge = 8;

  struct TAusgang {
    TEnumGroupTitleState TitleState = gtsOffenStart;  // not stored
    std::int8_t eAusgangSenden = ebFalse;
    std::int8_t eWertSchaltenAusgang = ebTrue;
    int nWertProzent = 0;
    int nWertByte = 0;
    TEnumJalousiePosition eJalousiePosition = ejpAb;
  };

  TSzene(void* hMainWnd, int System, int Parent, std::string Name, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TSzene() override;
  std::string GetName(bool mitZusatz) const override;
  int GetTyp() override;
  int ListStyle() override;
  int GetIcon() override;
  bool AllowChild(int Datentyp) override;
  void Write(TDatenStruktur& record) override;
  bool DatenAbgleich(bool b1, bool b2) override;
  bool AllowDrop(TDataBasis* other) override;
  void Drop(TDataBasis* other) override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;
  bool GlobalParameterEnabled() override;
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;

  // Appends eight outputs with their defaults and registers the copyable
  // settings.
  void SetDefaultValues();
  // Output n (n = 0 addresses output 1) back to its defaults; the send flag
  // is cleared only with clearSend. False, changing nothing, when the output
  // is not in the list or the parent light-scene function is not found.
  bool ModifyDefaultValues(int n, bool clearSend);
  // True when the scene sends output n (n = 0 reads output 1).
  bool NeedAusgang(int n);
  void SetBezeichnungSzene(const std::string& text);
  // True when the text has at most `maximum` characters.
  bool CheckTextLength(const std::string& text, int maximum);
  // A scene has no communication objects of its own.
  bool CreateObjects();

  int GetAnzahlAusgaenge() const;
  // Output n (1..count), or null.
  const TAusgang* GetAusgang(int n) const;

  // Grid handlers.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridGroupTitleClick(TObject* sender, TCell& cell, int col, int row, int unused);

  void SetGlobalParameter();

 private:
  TAusgang* FindAusgang(int n);
  void WriteOwnRecord();

  int FQuickHelpOffset;
  bool FTitleClick = false;
  TEnumGroupTitleState FAllgemeinTitleState = gtsOffenStart;
  std::vector<TAusgang> FAusgaenge;
};

}  // namespace MavuSzFktK472
