#include "ReglerSollwerte.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

namespace MavuRtrFktK472 {

namespace {
constexpr int kQuickHelpIndexOffset = 450;
constexpr int kIcon = 39;

std::int32_t Gespeichert(std::uint8_t wert) { return static_cast<std::int8_t>(wert); }
std::uint8_t Geladen(std::int32_t wert) { return static_cast<std::uint8_t>(wert & 0xFF); }
std::uint8_t Geladen(bool wert) { return wert ? ebTrue : ebFalse; }
}  // namespace

TReglerSollwerte::TReglerSollwerte(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eAenderungStandbyTemp(eatDeaktiviert),
      eAenderungNachtTemp(eatDeaktiviert),
      eTotzonenVerschiebung(eatDeaktiviert),
      eTotzonenPosition(etpSymmetrisch),
      eAenderungSollwertBasisTemp(easbUeberBus),
      eAenderungSollwertBasisTempRk2(easbUeberBus),
      eWertigkeitStufeSollwertverschiebung(ewssStufe0),
      eEigeneSollwerteRk2(ebFalse),
      eBasisSollwertverschiebungDauerhaft(ebFalse),
      eAenderungSollwertBasisTempDauerhaft(ebFalse),
      dBasisTemperatur(21.0),
      dBasisTemperaturRk2(21.0),
      nSolltempFrostschutz(7),
      nSolltempHitzeschutz(35),
      nTotzoneHeizenKuehlen(20),
      nStufenabstandGrundZusatzStufe(20),
      nSendenSolltempAenderungUm(1),
      nZyklischesSendenSolltemp(0),
      nVerstellungBasisSolltempOben(3),
      nVerstellungBasisSolltempUnten(-3),
      nAbsenkenSolltempStandbyHeizen(-20),
      nAbsenkenSolltempNachtHeizen(-40),
      nAnhebenSolltempStandbyKuehlen(20),
      nAnhebenSolltempNachtKuehlen(40),
      nAbsenkenSolltempStandbyHeizenRk2(-20),
      nAbsenkenSolltempNachtHeizenRk2(-40),
      nAnhebenSolltempStandbyKuehlenRk2(20),
      nAnhebenSolltempNachtKuehlenRk2(40) {
  LOG_FKT("TReglerSollwerte::TReglerSollwerte");
}

TReglerSollwerte::~TReglerSollwerte() { LOG_FKT("TReglerSollwerte::~TReglerSollwerte"); }

int TReglerSollwerte::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerSollwerte::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TReglerSollwerte::GetName(bool) const {
  LOG_FKT("TReglerSollwerte::GetName");
  return TDataBasis::GetName(false);
}

int TReglerSollwerte::GetTyp() {
  LOG_FKT("TReglerSollwerte::GetTyp");
  return Datentyp;
}

int TReglerSollwerte::ListStyle() {
  LOG_FKT("TReglerSollwerte::ListStyle");
  return 1;
}

int TReglerSollwerte::GetIcon() {
  LOG_FKT("TReglerSollwerte::GetIcon");
  return kIcon;
}

bool TReglerSollwerte::AllowChild(int) {
  LOG_FKT("TReglerSollwerte::AllowChild");
  return false;
}

bool TReglerSollwerte::AllowDrop(TDataBasis*) {
  LOG_FKT("TReglerSollwerte::AllowDrop");
  return false;
}

void TReglerSollwerte::Drop(TDataBasis*) { LOG_FKT("TReglerSollwerte::Drop"); }

bool TReglerSollwerte::GlobalParameterEnabled() {
  LOG_FKT("TReglerSollwerte::GlobalParameterEnabled");
  return true;
}

void TReglerSollwerte::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerSollwerte::Write");
  const int alteKette = record.Next;
  TDataBasis::Write(record);
  record.Param3 = MakeDoubleToInt(dBasisTemperatur, 1);
  record.Param4 = Gespeichert(eAenderungNachtTemp);
  record.Param5 = Gespeichert(eAenderungStandbyTemp);
  record.Param6 = nSolltempFrostschutz;
  record.Param7 = nSolltempHitzeschutz;
  record.Param8 = Gespeichert(eTotzonenPosition);
  record.Param9 = nTotzoneHeizenKuehlen;
  record.Param10 = nSendenSolltempAenderungUm;
  record.Param11 = nZyklischesSendenSolltemp;
  record.Param12 = nVerstellungBasisSolltempOben;
  record.Param13 = nVerstellungBasisSolltempUnten;
  record.Param14 = nAbsenkenSolltempStandbyHeizen;
  record.Param15 = nAbsenkenSolltempNachtHeizen;
  record.Param16 = nAnhebenSolltempStandbyKuehlen;
  record.Param17 = nAnhebenSolltempNachtKuehlen;
  record.Param18 = Gespeichert(eAenderungSollwertBasisTemp);
  record.Param19 = Gespeichert(eTotzonenVerschiebung);
  record.Bool3 = eAenderungSollwertBasisTempDauerhaft != 0;
  record.Bool4 = eBasisSollwertverschiebungDauerhaft != 0;
  DeleteNebenDatensaetze(record, alteKette);

  TDatenStruktur* rk2 = GetNewNebenDatensatz(&record);
  if (!rk2) return;
  rk2->Param1 = Gespeichert(eAenderungSollwertBasisTempRk2);
  rk2->Param2 = MakeDoubleToInt(dBasisTemperaturRk2, 1);
  rk2->Param3 = nStufenabstandGrundZusatzStufe;
  rk2->Param4 = nAbsenkenSolltempStandbyHeizenRk2;
  rk2->Param5 = nAbsenkenSolltempNachtHeizenRk2;
  rk2->Param6 = nAnhebenSolltempStandbyKuehlenRk2;
  rk2->Param7 = nAnhebenSolltempNachtKuehlenRk2;
  rk2->Param9 = Gespeichert(eWertigkeitStufeSollwertverschiebung);
  rk2->Bool1 = eEigeneSollwerteRk2 != 0;
}

void TReglerSollwerte::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerSollwerte::InitFromDB");
  TDataBasis::InitFromDB(record);
  dBasisTemperatur = MakeIntToDouble(record.Param3, 1);
  eAenderungNachtTemp = Geladen(record.Param4);
  eAenderungStandbyTemp = Geladen(record.Param5);
  nSolltempFrostschutz = record.Param6;
  nSolltempHitzeschutz = record.Param7;
  eTotzonenPosition = Geladen(record.Param8);
  nTotzoneHeizenKuehlen = record.Param9;
  nSendenSolltempAenderungUm = record.Param10;
  nZyklischesSendenSolltemp = record.Param11;
  nVerstellungBasisSolltempOben = record.Param12;
  nVerstellungBasisSolltempUnten = record.Param13;
  nAbsenkenSolltempStandbyHeizen = record.Param14;
  nAbsenkenSolltempNachtHeizen = record.Param15;
  nAnhebenSolltempStandbyKuehlen = record.Param16;
  nAnhebenSolltempNachtKuehlen = record.Param17;
  eAenderungSollwertBasisTemp = Geladen(record.Param18);
  eTotzonenVerschiebung = Geladen(record.Param19);
  eAenderungSollwertBasisTempDauerhaft = Geladen(record.Bool3);
  eBasisSollwertverschiebungDauerhaft = Geladen(record.Bool4);

  if (record.Next <= 0) return;
  TDatenStruktur* rk2 = GetDatensatz(System, record.Next);
  if (!rk2) return;
  eEigeneSollwerteRk2 = Geladen(rk2->Bool1);
  eAenderungSollwertBasisTempRk2 = Geladen(rk2->Param1);
  eWertigkeitStufeSollwertverschiebung = Geladen(rk2->Param9);
  dBasisTemperaturRk2 = MakeIntToDouble(rk2->Param2, 1);
  nStufenabstandGrundZusatzStufe = rk2->Param3;
  nAbsenkenSolltempStandbyHeizenRk2 = rk2->Param4;
  nAbsenkenSolltempNachtHeizenRk2 = rk2->Param5;
  nAnhebenSolltempStandbyKuehlenRk2 = rk2->Param6;
  nAnhebenSolltempNachtKuehlenRk2 = rk2->Param7;
}

bool TReglerSollwerte::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TReglerSollwerte::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  if (!GetDefaultName(name))
    return false;
  SetName(name);
  return true;
}

bool TReglerSollwerte::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TReglerSollwerte::Einfuegen");
  for (const auto& [key, r] : records)
    if (r.Typ == Datentyp) return TDataBasis::Einfuegen(records);
  return false;
}

}  // namespace MavuRtrFktK472
