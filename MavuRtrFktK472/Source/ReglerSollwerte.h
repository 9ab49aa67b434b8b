#pragma once
// TReglerSollwerte: every temperature set point of the room temperature
// controller: base temperatures after a reset of both control loops, who may
// change the base set point and whether the change is kept, frost and heat
// protection, dead zone, stage distance, standby and night offsets of both
// loops, adjustment range and the sending of the set temperature. A child of
// TReglerFunktion.
//
// Stored as a main record (Datentyp 6923) and one chained secondary record
// with the settings of loop 2 and the stage distance. Fields:
// K472Felder::ReglerSollwerte and ReglerSollwerteRk2 (K472Felder.h).
#include <K47Export.h>
#include <K472Datentypen.h>

#include <DrawGridSE.h>

#include <cstdint>
#include <string>

#include "ReglerEinstellObjekt.h"

namespace MavuRtrFktK472 {

struct T_DB_EnumReglerSollwerte {
  enum TEnumAenderungTemp : std::uint8_t { eatDeaktiviert = 0, eatAmGeraet = 1 };
  enum TEnumTotzonenPosition : std::uint8_t { etpSymmetrisch = 0, etpAsymmetrisch = 1 };
  enum TEnumAenderungSollwertBasisTemp : std::uint8_t {
    easbDeaktiviert = 0,
    easbAmGeraet = 1,
    easbUeberBus = 2,
    easbAmGeraetUndUeberBus = 3,
  };
  enum TEnumWertigkeitStufeSollwertverschiebung : std::uint8_t { ewssStufe0 = 0, ewssStufe1 = 1 };
};

class K47_EXPORT TReglerSollwerte : public TReglerEinstellObjekt, public T_DB_EnumReglerSollwerte {
 public:
  static constexpr int Datentyp = ncK472ReglerSollwerte;

  TReglerSollwerte(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TReglerSollwerte() override;

  int GetQuickHelpIndexOffset() const override;
  std::string GetName(bool mitZusatz) const override;
  int GetIcon() override;
  void Write(TDatenStruktur& record) override;
  // The rows the controller's loops and operating mode use; none without
  // the controller.
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  // Takes the main-record settings of the first set-point record of the
  // source; the loop-2 settings stay. Throws E_DataBasis without one.
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  // Copies the marked set points into another device's set points when its
  // controller has the same loops and operating mode: 4 written, 0 not
  // applicable or without loop-2 record, -9 refused.
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;
  // Registers the 22 copyable rows; called by the constructor.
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

  // Communication objects: base set point (3030), set temperature (3240) of
  // loop 1, set temperature (3250) and base set point (3040) of loop 2. The
  // loop-2 members answer false without the controller.
  bool CreateObjects();
  bool DeleteObjects();
  bool ModifyBasisSollwertObjekt(bool loeschen, bool interaktiv);
  bool ModifySollTemperaturObjekt(bool loeschen, bool interaktiv);
  bool ModifySollTempRk2Objekt(bool loeschen, bool interaktiv);
  bool ModifyBasisSollwertRk2Objekt(bool loeschen, bool interaktiv);
  // Own set points of loop 2 on or off with their two objects; a refusal
  // puts the old value back and answers false. Writes nothing.
  bool ModifyValueEigeneSollwerteRk2(TEnumBool wert, bool interaktiv);

 private:
  // Takes the settings of the main record; loading and pasting share it.
  void LeseHauptsatz(const TDatenStruktur& record);

  int FQuickHelpIndexOffset;
  std::uint8_t eAenderungStandbyTemp;
  std::uint8_t eAenderungNachtTemp;
  std::uint8_t eTotzonenVerschiebung;
  std::uint8_t eTotzonenPosition;
  std::uint8_t eAenderungSollwertBasisTemp;
  std::uint8_t eAenderungSollwertBasisTempRk2;
  std::uint8_t eWertigkeitStufeSollwertverschiebung;
  std::uint8_t eEigeneSollwerteRk2;
  std::uint8_t eBasisSollwertverschiebungDauerhaft;
  std::uint8_t eAenderungSollwertBasisTempDauerhaft;
  double dBasisTemperatur;
  double dBasisTemperaturRk2;
  int nSolltempFrostschutz;
  int nSolltempHitzeschutz;
  int nTotzoneHeizenKuehlen;
  int nStufenabstandGrundZusatzStufe;
  int nSendenSolltempAenderungUm;
  int nZyklischesSendenSolltemp;
  int nVerstellungBasisSolltempOben;
  int nVerstellungBasisSolltempUnten;
  int nAbsenkenSolltempStandbyHeizen;
  int nAbsenkenSolltempNachtHeizen;
  int nAnhebenSolltempStandbyKuehlen;
  int nAnhebenSolltempNachtKuehlen;
  int nAbsenkenSolltempStandbyHeizenRk2;
  int nAbsenkenSolltempNachtHeizenRk2;
  int nAnhebenSolltempStandbyKuehlenRk2;
  int nAnhebenSolltempNachtKuehlenRk2;
};

}  // namespace MavuRtrFktK472
