#pragma once
// THeizungsuhr: the heating clock of the room temperature controller. It
// keeps the device's weekly switching programme (28 switching times, each a
// time of day, a choice of weekdays and the operating mode the controller
// takes from then on) and three settings: the clock is used, it can be
// locked over the bus, the polarity of that lock object.
//
// Stored as a main record (Datentyp 6932) with two chained secondary
// records holding the packed switching times 1..14 and 15..28 in Param1..14.
// Fields: K472Felder::Heizungsuhr and HeizungsuhrSchaltzeiten (K472Felder.h).
// The switching times are not edited in the grid: the program's
// switching-time editor rewrites the map handed out by
// GetPointerMapSchaltDaten() and the program then calls Write().
#include <K47Export.h>

#include <DataBasis.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>
#include <DrawGridSE.h>

#include <cstdint>
#include <map>
#include <string>

namespace MavuRtrFktK472 {

// One switching time. The heating clock uses all fields but snDatenTyp, the
// control functions all but eWochentag. A slot whose marking field
// (eWochentag here) is 0 is free.
struct tagSchaltDaten {
  std::int16_t snStunde = 0;
  std::int16_t snMinute = 0;
  std::int16_t eWochentag = 0;
  std::int16_t snDatenTyp = 0;
  std::int16_t snWert = 0;
  bool operator==(const tagSchaltDaten&) const = default;
};

// Switching times by slot number.
using MSchaltDaten = std::map<int, tagSchaltDaten>;

// Value sets of the heating clock.
struct T_DB_EnumHeizungsuhr {
  enum TEnumWochentag : std::uint8_t {
    ewKeiner = 0,
    ewMontag = 1,
    ewDienstag = 2,
    ewMittwoch = 3,
    ewDonnerstag = 4,
    ewFreitag = 5,
    ewSamstag = 6,
    ewSonntag = 7,
    ewMontagBisFreitag = 8,
    ewSamstagUndSonntag = 9,
    ewJedenTag = 10,
  };
  enum TEnumBetriebsmodus : std::uint8_t {
    ebmKeiner = 0,
    ebmKomfort = 1,
    ebmStandby = 2,
    ebmNacht = 3,
    ebmFrostHitzeschutz = 4,
  };
  enum TEnumPolaritaetSperrobjekt : std::uint8_t {
    epsInvertiert = 0,
    epsNichtInvertiert = 1,
  };
};

class K47_EXPORT THeizungsuhr : public TDataBasis, public T_DB_EnumHeizungsuhr {
 public:
  static constexpr int Datentyp = ncK472Heizungsuhr;
  static constexpr int AnzahlSchaltzeiten = 28;
  // Cell tags of the grid rows.
  static constexpr int TagHeizungsuhrAktiv = 0;
  static constexpr int TagSperrenUeberBus = 1;
  static constexpr int TagPolaritaetSperrobjekt = 2;
  THeizungsuhr(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~THeizungsuhr() override;

  int GetQuickHelpIndexOffset() const override;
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

  TEnumBool GetValueOfHeizungsuhrAktiv();
  // Read by the program without calling into the library.
  bool IsHeizungsuhrAktiv() const { return eHeizungsuhrAktiv == 1; }

  // The object's own map, for the switching-time editor.
  MSchaltDaten* GetPointerMapSchaltDaten();
  // False for a key that is not a slot; out's four used fields are 0 then.
  bool GetSchaltDatenStructFromMap(int key, tagSchaltDaten& out);
  // False, changing nothing, for a key that is not a slot or a negative
  // packed value; otherwise overwrites the four used fields of the slot.
  bool InsertSchaltDatenIntToMap(int key, int packed);
  // The packed slot; -1 for a key that is not a slot.
  int GetSchaltDatenIntFromMap(int key);
  // Weekday bits 31..24, mode 23..16, hour 15..8, minute 7..0 (low bytes);
  // a negative value unpacks to all fields 0.
  static tagSchaltDaten IntToSchaltDaten(int packed);
  static int SchaltDatenToInt(const tagSchaltDaten& schaltDaten);

  // The lock communication object.
  bool ModifyHeizungsuhrSperrObjekt(bool loeschen, bool interaktiv);
  bool CreateObjects();
  bool DeleteObjects();
  // Requests to the device instance; true when it answers non-zero.
  bool CallModifyTastenWippenFunktion();
  bool CallModifyHeizungsuhrAktivValue();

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

 private:
  void LeereSchaltDaten();
  bool SendDeviceRequest(std::uint8_t kind, bool flag);
  void WriteRecord();

  int FQuickHelpIndexOffset;
  std::uint8_t eHeizungsuhrAktiv;
  std::uint8_t eSperrenUeberBus;
  std::uint8_t ePolaritaetSperrobjekt;
  MSchaltDaten mapSchaltDaten;
};

}  // namespace MavuRtrFktK472
