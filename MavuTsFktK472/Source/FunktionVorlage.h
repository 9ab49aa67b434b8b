#pragma once
// TFunktionVorlage: the editing template that the sixteen button and rocker
// functions share. A function describes each of its own values once (member,
// record field, row tag, how the grid hands the value in, which refresh a
// change asks for, whether paste and the global-parameter transfer take it);
// record write and read, paste, global parameters and the standard grid
// handlers then follow from that table. A function only builds its rows and
// handles the rows that do more than store a value.
//
// Handler template: a changed value sets record-changed and one refresh
// mark; afterwards the record is fetched with WM_USER_GETDATENSATZ and
// written, then WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT,
// WM_USER_AKTUALISIEREANDERE and WM_USER_UPDATETREENAMES are posted, each
// when marked and in this order. An unchanged value writes and posts
// nothing.
//
// Record: the head and Param1 belong to TDataBasis; own values start at
// Param3. Byte values are stored sign-extended and read back from the
// field's low byte, int values whole, yes/no values of Bool fields as
// true when non-zero.
#include <K47Export.h>

#include <DataBasis.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>

#include <cstdint>
#include <initializer_list>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "FunktionBasis.h"

namespace MavuTsFktK472 {

// How the grid hands a row's value to the handler.
enum class TEingabe {
  Keine,       // no row: only record, paste and transfer
  ComboWert,   // combo row: the value of the chosen entry
  ComboIndex,  // yes/no row (or a list whose values are its positions): the chosen position
  Spin,        // spin row: the editor's value when the cell is left
  Sonder,      // the function's own handler takes it
};

// Which refresh a change of the value asks for.
enum class TAuffrischung {
  Andere,   // WM_USER_AKTUALISIEREANDERE (0, 0): no row depends on the value
  Ansicht,  // WM_USER_AKTUALISIEREANSICHT (col, row): rows come and go
};

// One own value of a function.
struct TEigenerWert {
  int Tag = -1;                                     // row tag; -1 without a row
  std::int8_t* Byte = nullptr;                      // a byte value ...
  int* Ganz = nullptr;                              // ... or an int value
  std::int32_t TDatenStruktur::*Param = nullptr;    // its record field ...
  bool TDatenStruktur::*Bool = nullptr;             // ... or its yes/no field
  TEingabe Eingabe = TEingabe::Keine;
  TAuffrischung Auffrischung = TAuffrischung::Andere;
  bool Einfuegen = true;  // Paste takes it from the copied record
  bool Global = false;    // a global parameter under its tag
  std::vector<int> Abhaengig;  // dependent tags of that global parameter

  int Lesen() const { return Byte ? *Byte : *Ganz; }
  void Setzen(int wert) {
    if (Byte) *Byte = static_cast<std::int8_t>(wert);
    else *Ganz = wert;
  }
};

// The marks a handler collects before it writes and posts.
struct TMarken {
  bool Datensatz = false;   // record-changed
  bool Ansicht = false;     // refresh-view
  bool Andere = false;      // refresh-others
  bool Abgleich = false;    // align-windows
  bool Baumnamen = false;   // update-tree-names
};

// Entry lists of combo rows: (value, text id) in the order shown.
using TEintraege = std::initializer_list<std::pair<int, int>>;

// The status-LED lists of the button functions.
extern const std::vector<std::pair<int, int>> kLedMitStatus;         // 0 .. 4
extern const std::vector<std::pair<int, int>> kLedOhneBetaetigung;   // 0 .. 3
extern const std::vector<std::pair<int, int>> kLedBetaetigung;       // 0, 1, 4
extern const std::vector<std::pair<int, int>> kLedFunktionAktiv;     // 0, 1, 5, 6, 4

class K47_EXPORT TFunktionVorlage : public TFunktionBasis {
 public:
  // typ: record type; quickHelp: quick-help offset; nameId: text id of the
  // default name; ledZeile: the status-LED row number (54 in button
  // functions, 0 in rocker functions).
  TFunktionVorlage(void* hMainWnd, int System, int Parent, std::string Name, int Handle, int typ, int quickHelp,
                   int nameId, int ledZeile);
  ~TFunktionVorlage() override;

  int GetQuickHelpIndexOffset() const override;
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
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  bool GlobalParameterEnabled() override;
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) override;
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row) override;
  std::string GetDefaultName() const override;
  // Button functions hold the mode in one of their own values; rocker
  // functions keep the base's (mode 0, a new mode is ignored).
  TEnumFktStatusLed GetFktStatusLed() override;
  void SetFktStatusLed(TEnumFktStatusLed mode) override;

  // Registers one global parameter per own value marked Global (called by
  // the constructors, after the own values are described).
  void SetGlobalParameter();

  int GetStatusLedZeile() const { return FStatusLedZeile; }
  const std::vector<TEigenerWert>& GetEigeneWerte() const { return FWerte; }

 protected:
  // Describes one own value; the constructors call it in record order.
  TEigenerWert& Wert(int tag, std::int8_t& byte, std::int32_t TDatenStruktur::*param, TEingabe eingabe,
                     TAuffrischung auffrischung = TAuffrischung::Andere);
  TEigenerWert& Wert(int tag, int& ganz, std::int32_t TDatenStruktur::*param, TEingabe eingabe,
                     TAuffrischung auffrischung = TAuffrischung::Andere);
  TEigenerWert& WertBool(int tag, std::int8_t& byte, bool TDatenStruktur::*feld, TEingabe eingabe,
                         TAuffrischung auffrischung = TAuffrischung::Andere);
  // The own value that holds the status-LED mode (button functions): the
  // combo row of ZeileStatusLed, which paste leaves as it is.
  TEigenerWert& StatusLedWert(std::int8_t& byte, std::int32_t TDatenStruktur::*param);
  // The own value of that row tag, or null.
  TEigenerWert* WertZuTag(int tag);

  // Row frame: false without a grid; sets the column count.
  bool Rahmen(TDrawGridSE* grid);
  // Posts WM_USER_SETACTIVECELL when col or row is 0 or more.
  void Abschluss(int col, int row);
  void ZeileCombo(TDrawGridSE* grid, int captionId, int tag, const std::vector<std::pair<int, int>>& eintraege,
                  int wert, int rowNumber = 0);
  void ZeileCombo(TDrawGridSE* grid, int captionId, int tag, TEintraege eintraege, int wert, int rowNumber = 0) {
    ZeileCombo(grid, captionId, tag, std::vector<std::pair<int, int>>(eintraege), wert, rowNumber);
  }
  void ZeileJaNein(TDrawGridSE* grid, int captionId, int tag, int wert);
  void ZeileSpin(TDrawGridSE* grid, int captionId, int tag, int max, int min, int wert, int step = 1);
  // The status-LED row: tag 6, caption 12019, the status-LED row number.
  void ZeileStatusLed(TDrawGridSE* grid, const std::vector<std::pair<int, int>>& eintraege);

  // The value a combo editor hands in for that kind of row; false when the
  // editor has none (no entry chosen, not a combo editor).
  static bool ComboWert(TObject* sender, TEingabe eingabe, int& wert);
  // Stores a combo row's value by the tag; true when the tag is one of the
  // standard combo rows.
  bool UebernehmeCombo(TObject* sender, const TCell& cell, TMarken& marken);
  // Stores a spin row's value by the tag; true when the tag is one of the
  // standard spin rows.
  bool UebernehmeSpin(TObject* sender, const TCell& cell, TMarken& marken);
  // Stores a new value into the own value; sets the marks when it changed.
  static void Aendern(TEigenerWert& wert, int neu, TMarken& marken);
  // Writes the record when marked, then posts the marked messages in order.
  void Nachbearbeiten(const TMarken& marken, int col, int row);
  // Fetches the own record (WM_USER_GETDATENSATZ) and writes it; false when
  // the main window has no record to give (no device is current).
  bool SchreibeDatensatz();
  // Steps 1 to 4 of paste: the first copied record of the own type, and the
  // base's result. Throws E_DataBasis when there is none.
  TDatenStruktur KopierterDatensatz(TDatenManager<TDatenStruktur>* source, std::string& message, bool& ergebnis);
  // Takes a value from a record as InitFromDB does.
  static void AusDatensatz(TEigenerWert& wert, const TDatenStruktur& record);
  void Post(UINT msg, WPARAM wParam, LPARAM lParam);
  // Asks the device instance (WM_USER_DEVICE) with the own Handle, that
  // kind and this object as sender; the answer pointer, or null when the
  // message answered 0.
  void* FrageGeraet(std::uint8_t kind);

  std::vector<TEigenerWert> FWerte;
  std::int8_t* FLed = nullptr;
  int FTyp;
  int FQuickHelpOffset;
  int FNameId;
  int FStatusLedZeile;
};

// The text of a language-table id of this library.
K47_EXPORT const std::string& TsText(int id);

}  // namespace MavuTsFktK472
