#pragma once
// TReglerStellgroessenStatusAusgabe: how the room temperature controller
// sends its control values and its status: automatic sending, cycle times,
// the output sense of each control value, heating and cooling messages and
// the controller status. A child of TReglerFunktion, shown only in
// full-access mode.
//
// Stored as its main record only (Datentyp 6926); fields:
// K472Felder::ReglerStellgroessenStatusAusgabe (K472Felder.h).
#include <K47Export.h>
#include <K472Datentypen.h>

#include <DrawGridSE.h>

#include <cstdint>
#include <string>

#include "ReglerEinstellObjekt.h"

namespace MavuRtrFktK472 {

struct T_DB_EnumStellgroessenStatusAusgabe {
  enum TEnumPolaritaet : std::uint8_t { epInvertiert = 0, epNormal = 1 };
  enum TEnumStatusRegler : std::uint8_t { esrKeinStatus = 0, esrReglerAllgemein = 1, esrEinzelStatus = 2 };
  enum TEnumEinzelStatus : std::uint8_t {
    eesKomfort = 0,
    eesStandby = 1,
    eesNacht = 2,
    eesFrostHitzeschutz = 3,
    eesReglerGesperrt = 4,
    eesHeizenKuehlen = 5,
    eesReglerInaktiv = 6,
    eesFrostalarm = 7,
  };
};

class K47_EXPORT TReglerStellgroessenStatusAusgabe : public TReglerEinstellObjekt, public T_DB_EnumStellgroessenStatusAusgabe {
 public:
  static constexpr int Datentyp = ncK472ReglerStellgroessenStatusAusgabe;

  TReglerStellgroessenStatusAusgabe(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TReglerStellgroessenStatusAusgabe() override;

  int GetQuickHelpIndexOffset() const override;
  std::string GetName(bool mitZusatz) const override;
  int GetIcon() override;
  bool IsVisible() override;
  void Write(TDatenStruktur& record) override;
  // The rows the controller's loops, mode, common object and control kinds
  // use; none without the controller.
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  // Takes every stored setting of the first output record of the source and
  // brings the message and status objects in line with them (false when
  // that fails). Throws E_DataBasis without such a record.
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  // Copies the marked settings into another device's output when its
  // controller has the same loops, mode and (in modes 2 and 5) common
  // object: 4, 0 or -9.
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;
  // Registers the 15 copyable rows; called by the constructor.
  void SetGlobalParameter();

  // Grid handlers; combo rows are taken at once, spin rows when their cell
  // is left, the others change nothing.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

  bool CreateObjects();
  bool DeleteObjects();
  bool ModifyMeldungHeizenObjekt(bool loeschen, bool interaktiv);
  bool ModifyMeldungKuehlenObjekt(bool loeschen, bool interaktiv);
  bool ModifyStatusBetriebsmodusObjekt(bool loeschen, bool interaktiv);
  // Every output sense back to normal; writes nothing.
  bool ModifyValueAusgabeStellgroessen();
  // Store the message setting and bring its object in line; a refused object
  // change puts the old setting back and answers false. Write nothing.
  bool ModifyValueMeldungHeizen(TEnumBool wert, bool interaktiv);
  bool ModifyValueMeldungKuehlen(TEnumBool wert, bool interaktiv);
  // True in full-access mode.
  bool GetAccessMode();

 private:
  // Takes the settings of the main record; loading and pasting share it.
  void LeseHauptsatz(const TDatenStruktur& record);

  int FQuickHelpIndexOffset;
  std::uint8_t eAusgabeStellgroesse;
  std::uint8_t eAusgabeHeizen;
  std::uint8_t eAusgabeKuehlen;
  std::uint8_t eAusgabeHeizenRk2;
  std::uint8_t eAusgabeKuehlenRk2;
  std::uint8_t eAusgabeGrundstufeHeizen;
  std::uint8_t eAusgabeZusatzstufeHeizen;
  std::uint8_t eAusgabeGrundstufeKuehlen;
  std::uint8_t eAusgabeZusatzstufeKuehlen;
  std::uint8_t eAusgabeGrundstufe;
  std::uint8_t eAusgabeZusatzstufe;
  std::uint8_t eStatusRegler;
  std::uint8_t eEinzelStatus;
  std::uint8_t eMeldungHeizen;
  std::uint8_t eMeldungKuehlen;
  std::uint8_t eVerstecktesFlag;
  int nAutoSendenAenderungUm;
  int nZykluszeitSchaltendeStellgroesse;
  int nZykluszeitAutoSenden;
};

}  // namespace MavuRtrFktK472
