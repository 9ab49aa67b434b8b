#pragma once
// TReglerSollwerte: every temperature set point of the room temperature
// controller: base temperatures after a reset of both control loops, who may
// change the base set point and whether the change is kept, frost and heat
// protection, dead zone, stage distance, standby and night offsets of both
// loops, adjustment range and the sending of the set temperature. A child of
// TReglerFunktion.
//
// Stored as a main record (Datentyp 6923) and one chained secondary record
// with the settings of loop 2 and the stage distance.
#include <K47Export.h>

#include <DataBasis.h>

#include <cstdint>
#include <map>
#include <string>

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

class K47_EXPORT TReglerSollwerte : public TDataBasis, public T_DB_EnumReglerSollwerte {
 public:
  static constexpr int Datentyp = 6923;

  TReglerSollwerte(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TReglerSollwerte() override;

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
  void InitFromDB(TDatenStruktur& record) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;
  bool GlobalParameterEnabled() override;

 private:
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
