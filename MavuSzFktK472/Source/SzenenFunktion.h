#pragma once
// TSzenenFunktion: the light-scene function of a device. It describes the
// eight scene outputs (what each sends: switching, value or blind position,
// and for value outputs the range) and owns their communication objects.
// The scenes (TSzene) hang below it in the device tree and read the output
// kinds from it.
//
// Stored record, Datentyp 6927: the head written by TDataBasis::Write and a
// chain of secondary records by Next, one per output in output order:
//   Param1 = data type of the output (1 switching, 2 value, 3 blind)
//   Param2 = value type of the output (1 percent, 2 byte value)
// (K472Felder::SzenenFunktionAusgang, K472Felder.h).
#include <K47Export.h>

#include <DataBasis.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MavuSzFktK472 {

enum TEnumDatentypAusgang : std::int8_t { edaKeiner = 0, edaSchalten = 1, edaWert = 2, edaJalousie = 3 };
enum TEnumWerteTyp : std::int8_t { ewtKeiner = 0, ewtProzent = 1, ewtByte = 2 };

class K47_EXPORT TSzenenFunktion : public TDataBasis {
 public:
  static constexpr int Datentyp = ncK472SzenenFunktion;
  static constexpr int AnzahlAusgaenge = 8;

  struct TAusgang {
    TEnumGroupTitleState TitleState = gtsOffenStart;  // not stored
    TEnumDatentypAusgang eDatentyp = edaSchalten;
    TEnumWerteTyp eWerteTyp = ewtProzent;
  };

  TSzenenFunktion(void* hMainWnd, int System, int Parent, std::string Name, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TSzenenFunktion() override;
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

  // Eight outputs, switching, value type percent, groups open.
  bool SetDefaultValues();
  // Data type / value type of output n (n = 0 reads output 1); 0 for an
  // output outside 0..8 or beyond the list.
  TEnumDatentypAusgang GetDatentypAusgang(int n);
  TEnumWerteTyp GetWerteTypAusgang(int n);
  int GetAnzahlAusgaenge() const;

  // Communication objects.
  bool ModifyDatentypObjekte(TEnumDatentypAusgang datentyp, int n, bool loeschen, bool interaktiv);
  bool ModifySzenenNebenstelleObjekte(bool loeschen, bool interaktiv);
  bool CreateObjects();
  bool DeleteObjects();

  // Requests to the device instance about the scenes below this function.
  bool AskUserBeforModifyDatentyp(int n);
  bool AskUserBeforModifyWerteTyp(int n);
  bool ModifyDefaultValueSzenenAusgaenge(int n, bool clearSend);
  bool ModifySzenen(TEnumBool ein, bool fragen);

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
  bool SendDeviceRequest(std::uint8_t kind, int n, bool flag);
  void WriteOwnRecord();

  int FQuickHelpOffset;
  bool FTitleClick = false;
  std::vector<TAusgang> FAusgaenge;
};

}  // namespace MavuSzFktK472
