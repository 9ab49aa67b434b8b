#pragma once
// TSteuerFunktion: one of the device's two control functions. It sends a
// switching telegram or a one-byte value on its own communication object,
// either when the temperature passes a threshold (temperature-dependent) or
// at up to two switching times (time switch); a lock object can block it.
//
// Stored as a main record of type 6933 (settings in Param3..Param14 and
// Bool3) and one secondary record holding the two packed switching times in
// Param1 and Param2. Fields: K472Felder::SteuerFunktion and
// SteuerFunktionSchaltzeiten (K472Felder.h).
#include <K47Export.h>
#include <K472Datentypen.h>

#include <DataBasis.h>

#include <cstdint>
#include <map>
#include <string>

namespace MavuStrFktK472 {

// One switching time. A control function uses snStunde, snMinute,
// snDatenTyp (0 = free slot) and snWert; eWochentag belongs to the heating
// clock and is kept as it is.
struct tagSchaltDaten {
  std::int16_t snStunde = 0;
  std::int16_t snMinute = 0;
  std::int16_t eWochentag = 0;
  std::int16_t snDatenTyp = 0;
  std::int16_t snWert = 0;
  bool operator==(const tagSchaltDaten&) const = default;
};
using MSchaltDaten = std::map<int, tagSchaltDaten>;

// Value sets of the control function's settings.
struct T_DB_EnumSteuerFunktion {
  enum TEnumFunktion : std::uint8_t { efTemperaturabhaengig = 1, efSchaltuhr = 2 };
  enum TEnumDatenTyp : std::uint8_t { edtSchalten = 1, edtWert = 5 };
  // What is sent when the threshold is passed: 1 and 2 are the switching
  // values 0 and 1 (data type 1), 3 the stored one-byte value (data type 5).
  enum TEnumWertUnterUeberSchreiten : std::uint8_t { ewuKeinWert = 0, ewuNull = 1, ewuEins = 2, ewuWert = 3 };
  enum TEnumPolaritaetSperrObjekt : std::uint8_t { epsInvertiert = 0, epsNichtInvertiert = 1 };
};

class K47_EXPORT TSteuerFunktion : public TDataBasis, public T_DB_EnumSteuerFunktion {
 public:
  static constexpr int ncDatentyp = ncK472SteuerFunktion;

  // Nummer is 1 or 2 for a new control function and 0 for one rebuilt from
  // its record (InitFromDB then takes the number from the record).
  TSteuerFunktion(void* hMainWnd, int System, int Parent, std::string Name, int Nummer, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TSteuerFunktion() override;
  // The stored name formatted with the number: "Steuerfunktion %d" shows as
  // "Steuerfunktion 2".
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

  // Read by the program without calling into the library.
  int GetNummer() { return nNummer; }
  bool IsSchaltuhr() { return eFunktion == efSchaltuhr; }

  // The object's own map of switching times, rewritten in place by the
  // switching-time editor.
  MSchaltDaten* GetPointerMapSchaltDaten();
  // Clears the four used fields of out; false for a key of 0 or less or not
  // in the map, else copies the entry's four used fields.
  bool GetSchaltDatenStructFromMap(int key, tagSchaltDaten& out);
  // Unpacks packed into the entry of key; false (nothing changed) for a key
  // of 0 or less, a key not in the map or a negative packed value.
  bool InsertSchaltDatenIntToMap(int key, int packed);
  // The packed entry of key; -1 for a key of 0 or less or not in the map.
  int GetSchaltDatenIntFromMap(int key);
  // Bits 31..24 snDatenTyp, 23..16 snWert, 15..8 snStunde, 7..0 snMinute;
  // a negative value unpacks to all fields 0.
  tagSchaltDaten IntToSchaltDaten(int packed);
  int SchaltDatenToInt(tagSchaltDaten daten);

  // Grid handlers.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

  // Communication objects: the control-function object (switching or value
  // variant after the data type) and the lock object.
  bool ModifySteuerFunktionObjekt(bool loeschen, bool interaktiv);
  bool ModifySperrObjekt(bool loeschen, bool interaktiv);
  bool CreateObjects();
  bool DeleteObjects();
  // After a change of the data type: both directions send nothing, the
  // values are 0 and every used switching time takes the new data type with
  // value 0. With ask the user is asked first; No changes nothing (false).
  bool UpdateWerteBereiche(bool ask);

  void SetGlobalParameter();

  // Settings.
  TEnumBool eSperrObjekt = ebFalse;
  TEnumFunktion eFunktion = efTemperaturabhaengig;
  TEnumDatenTyp eDatenTyp = edtSchalten;
  TEnumWertUnterUeberSchreiten eWertBeiUeberschreiten = ewuNull;
  TEnumWertUnterUeberSchreiten eWertBeiUnterschreiten = ewuEins;
  TEnumPolaritaetSperrObjekt ePolaritaetSperrObjekt = epsNichtInvertiert;
  int nBasistemperaturUeberschreiten = 10;
  int nBasistemperaturUnterschreiten = 10;
  int nVerzoegerungUeberschreiten = 0;
  int nVerzoegerungUnterschreiten = 0;
  int nWertUeberschreiten = 0;
  int nWertUnterschreiten = 0;
  int nNummer = 0;
  MSchaltDaten mapSchaltDaten;

 private:
  void ResetSchaltDaten();
  // Writes the record when asked, then posts the asked refreshes in the
  // order: bring in line, refresh all, refresh the others.
  void Abschluss(bool schreiben, bool abgleich, bool ansicht, bool andere, int col, int row);

  int FQuickHelpIndexOffset;
};

}  // namespace MavuStrFktK472
