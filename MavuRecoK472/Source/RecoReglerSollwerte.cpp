/*
 * Rebuilds the controller's set-point record and its secondary record for the second control loop
 * and the additional stage from the controller block's bytes. RecoParameter creates both records
 * below the controller record and fills them with defaults through InitialisiereDatensaetze. It
 * then reads operating mode and loop count from the controller record. These choose which
 * parameter groups are read and which set-point objects are entered. Temperatur and Bereich share
 * one pattern: a read failure aborts with false, while an out-of-range value becomes the fallback
 * through Pruefen and the reconstruction goes on.
 */
#include "RecoReglerSollwerte.h"

#include "RecoK472Zielsystem.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

// Only reglerSatz is kept; the three further records are accepted and ignored, so RecoParameter
// depends on the controller record alone.
TRecoReglerSollwerte::TRecoReglerSollwerte(TRecoDataManagament* userSoftware, TRecoDataManagament* regler,
                                           TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                           TRecoObjectManagement* objektManagement, TDatenStruktur* reglerSatz,
                                           TDatenStruktur* /*s1*/, TDatenStruktur* /*s2*/, TDatenStruktur* /*s3*/)
    : TRecoRahmen(userSoftware, regler, datenbank, name, fehler, objektManagement), FRegler(reglerSatz) {
  LOG_FKT("TRecoReglerSollwerte::TRecoReglerSollwerte");
}

TRecoReglerSollwerte::~TRecoReglerSollwerte() { LOG_FKT("TRecoReglerSollwerte::~TRecoReglerSollwerte"); }

// Static and always returns true. Each default sits in the scale of the limit checks below, e.g.
// BasisTemperatur 210 equals the fallback Temperatur uses for a base temperature in 70..400, and
// the Rk2 defaults mirror those of the first loop.
bool TRecoReglerSollwerte::InitialisiereDatensaetze(TDatenStruktur* sp, TDatenStruktur* sek) {
  LOG_FKT("TRecoReglerSollwerte::InitialisiereDatensaetze");
  sp->*ReglerSollwerte::BasisTemperatur = 210;
  sp->*ReglerSollwerte::AenderungNachtTemp = 0;
  sp->*ReglerSollwerte::AenderungStandbyTemp = 0;
  sp->*ReglerSollwerte::SolltempFrostschutz = 7;
  sp->*ReglerSollwerte::SolltempHitzeschutz = 35;
  sp->*ReglerSollwerte::TotzonenPosition = 0;
  sp->*ReglerSollwerte::TotzoneHeizenKuehlen = 20;
  sp->*ReglerSollwerte::SendenSolltempAenderungUm = 1;
  sp->*ReglerSollwerte::ZyklischesSendenSolltemp = 0;
  sp->*ReglerSollwerte::VerstellungBasisSolltempOben = 3;
  sp->*ReglerSollwerte::VerstellungBasisSolltempUnten = -3;
  sp->*ReglerSollwerte::AbsenkenSolltempStandbyHeizen = -20;
  sp->*ReglerSollwerte::AbsenkenSolltempNachtHeizen = -40;
  sp->*ReglerSollwerte::AnhebenSolltempStandbyKuehlen = 20;
  sp->*ReglerSollwerte::AnhebenSolltempNachtKuehlen = 40;
  sp->*ReglerSollwerte::AenderungSollwertBasisTemp = 2;
  sp->*ReglerSollwerte::TotzonenVerschiebung = 0;
  sp->*ReglerSollwerte::AenderungSollwertBasisTempDauerhaft = false;
  sp->*ReglerSollwerte::BasisSollwertverschiebungDauerhaft = false;
  sek->*ReglerSollwerteRk2::EigeneSollwerteRk2 = false;
  sek->*ReglerSollwerteRk2::AenderungSollwertBasisTempRk2 = 2;
  sek->*ReglerSollwerteRk2::BasisTemperaturRk2 = 210;
  sek->*ReglerSollwerteRk2::StufenabstandGrundZusatzStufe = 20;
  sek->*ReglerSollwerteRk2::AbsenkenSolltempStandbyHeizenRk2 = -20;
  sek->*ReglerSollwerteRk2::AbsenkenSolltempNachtHeizenRk2 = -40;
  sek->*ReglerSollwerteRk2::AnhebenSolltempStandbyKuehlenRk2 = 20;
  sek->*ReglerSollwerteRk2::AnhebenSolltempNachtKuehlenRk2 = 40;
  return true;
}

// Returns false only when the word cannot be read; a value out of range is not a failure but is
// replaced by the fallback with its entry. Integer division truncates: with teiler 100 a decoded
// 799 gives 7, and 650 gives 6, which fails a minimum of 7 and yields the fallback.
bool TRecoReglerSollwerte::Temperatur(std::uint32_t byte, int teiler, int min, int max, std::int32_t& feld,
                                      int fallback, const char* parameter, const char* standard) {
  int w = 0;
  if (!Wort(byte, w)) return false;
  const int v = EibFloatToInt(static_cast<std::uint16_t>(w), 0) / teiler;
  feld = Pruefen(v, v >= min && v <= max, fallback, parameter, standard);
  return true;
}

// The fallback doubles as the reported standard text, so a fallback of 20 is reported as "20".
// With vorzeichen the byte is read signed, which the negative ranges (-128..0) below need.
bool TRecoReglerSollwerte::Bereich(std::uint32_t byte, bool vorzeichen, int min, int max, std::int32_t& feld,
                                   int fallback, const char* parameter) {
  int v = 0;
  if (!(vorzeichen ? Vorzeichen(byte, v) : Byte(byte, v))) return false;
  feld = Pruefen(v, v >= min && v <= max, fallback, parameter, std::to_string(fallback));
  return true;
}

// Returns false without creating anything when there is no controller record, and at the first
// byte or object that cannot be read; earlier fields and objects stay as written.
bool TRecoReglerSollwerte::RecoParameter() {
  LOG_FKT("TRecoReglerSollwerte::RecoParameter");
  if (FRegler == nullptr) return false;
  TDatenStruktur* sp = Datensatz(ncK472ReglerSollwerte, FName, FRegler->Handle);
  if (sp == nullptr) return false;
  sp->*Funktionsobjekt::PositionsId = 1;
  const int h = sp->Handle;
  TDatenStruktur* sek = Sekundaer(sp, h);
  if (sek == nullptr) return false;
  // Defaults go in before any byte is read, so every field left out by the mode checks below keeps
  // its default. The Rk2 checks also rely on EigeneSollwerteRk2 starting false: with one loop the
  // block at 118 is skipped and all later Rk2 branches stay off.
  InitialisiereDatensaetze(sp, sek);

  // Modes map to groups: 0 heating, 1 cooling, 2 both with a dead zone, 3 and 4 heating or cooling
  // with an additional stage, 5 all four. For example, modus 5 sets heizen, kuehlen, totzone and
  // zusatz, while modus 3 sets only heizen and zusatz.
  const int modus = FRegler->*ReglerFunktion::ReglerBetriebsart;
  const bool zweiKreise = FRegler->*ReglerFunktion::Regelkreise == 1;
  const bool heizen = modus == 0 || modus == 2 || modus == 3 || modus == 5;
  const bool kuehlen = modus == 1 || modus == 2 || modus == 4 || modus == 5;
  const bool totzone = modus == 2 || modus == 5;
  const bool zusatz = modus == 3 || modus == 4 || modus == 5;
  int v = 0;

  if (zweiKreise) {
    if (!Bits(52, 4, 1, v)) return false;
    sek->*ReglerSollwerteRk2::EigeneSollwerteRk2 = v == 1;
    // The own set points of loop 2 bring their object along; without them no object is entered for
    // it.
    if (sek->*ReglerSollwerteRk2::EigeneSollwerteRk2 && !RecoObjekt(h, 3250, 1, 56, -300)) return false;
  }
  if (!Temperatur(30, 10, 70, 400, sp->*ReglerSollwerte::BasisTemperatur, 210,
                  "Basistemperatur nach Reset (7,0..40,0) * 1 °C", "21")) {
    return false;
  }
  if (sek->*ReglerSollwerteRk2::EigeneSollwerteRk2 &&
      !Temperatur(53, 10, 70, 400, sek->*ReglerSollwerteRk2::BasisTemperaturRk2, 210,
                  "Basistemperatur 2. Regelkreis nach Reset (7,0..40,0) * 1 °C", "21")) {
    return false;
  }
  if (!Bits(28, 7, 1, v)) return false;
  sp->*ReglerSollwerte::BasisSollwertverschiebungDauerhaft = v == 1;
  // The raw 2-bit value goes straight into the field; only values 2 and 3 enter object 3030, and 0
  // or 1 leave it out.
  if (!Bits(32, 6, 2, sp->*ReglerSollwerte::AenderungSollwertBasisTemp)) return false;
  if ((sp->*ReglerSollwerte::AenderungSollwertBasisTemp == 2 ||
       sp->*ReglerSollwerte::AenderungSollwertBasisTemp == 3) &&
      !RecoObjekt(h, 3030, 1, 31, -200))
    return false;
  if (sek->*ReglerSollwerteRk2::EigeneSollwerteRk2) {
    bool vorhanden = false;
    if (!ObjektVorhanden(32, vorhanden)) return false;
    // Unlike loop 1, the loop-2 change is not read from bits but set from whether object 32
    // exists: 2 when it does, 0 otherwise.
    sek->*ReglerSollwerteRk2::AenderungSollwertBasisTempRk2 = vorhanden ? 2 : 0;
    if (vorhanden && !RecoObjekt(h, 3040, 1, 32, -100)) return false;
  }
  if (!Bits(32, 5, 1, v)) return false;
  sp->*ReglerSollwerte::AenderungSollwertBasisTempDauerhaft = v == 1;
  if (!Bits(32, 2, 2, v)) return false;
  // Only 0 and 1 pass; 2 or 3 are stored as 0 and reported as "Deaktiviert".
  sp->*ReglerSollwerte::AenderungStandbyTemp =
      Dekodieren(v, {{0, 0}, {1, 1}}, 0, "Änderung der Standby-Temperatur des 1. Regelkreises", "Deaktiviert");
  if (!Bits(32, 0, 2, v)) return false;
  sp->*ReglerSollwerte::AenderungNachtTemp =
      Dekodieren(v, {{0, 0}, {1, 1}}, 0, "Änderung der Nacht-Temperatur des 1. Regelkreises", "Deaktiviert");
  // Frost protection applies only to heating modes and heat protection only to cooling modes;
  // otherwise the defaults 7 and 35 remain.
  if (heizen && !Temperatur(37, 100, 7, 40, sp->*ReglerSollwerte::SolltempFrostschutz, 7,
                            "Solltemperatur Frostschutz (7..40) * 1 °C", "7")) {
    return false;
  }
  if (kuehlen && !Temperatur(39, 100, 7, 45, sp->*ReglerSollwerte::SolltempHitzeschutz, 35,
                             "Solltemperatur Hitzeschutz (7..45) * 1 °C", "35")) {
    return false;
  }
  if (totzone) {
    if (!Bits(32, 4, 1, sp->*ReglerSollwerte::TotzonenPosition)) return false;
    if (!Bereich(41, false, 0, 127, sp->*ReglerSollwerte::TotzoneHeizenKuehlen, 20,
                 "Totzone zwischen Heizen und Kühlen (0..127) * 0.1 K")) {
      return false;
    }
    if (!Bits(18, 2, 2, v)) return false;
    sp->*ReglerSollwerte::TotzonenVerschiebung =
        Dekodieren(v, {{0, 0}, {1, 1}}, 0, "Totzonenverschiebung", "Deaktiviert");
  }
  if (zusatz && !Bereich(42, false, 0, 127, sek->*ReglerSollwerteRk2::StufenabstandGrundZusatzStufe, 20,
                         "Stufenabstand von der Grund- zur Zusatzstufe (0..127) * 0.1 K")) {
    return false;
  }
  // Both transmit bytes are stored raw, with no range check.
  if (!Byte(26, sp->*ReglerSollwerte::SendenSolltempAenderungUm) ||
      !Byte(25, sp->*ReglerSollwerte::ZyklischesSendenSolltemp))
    return false;
  // Byte 27 holds two 4-bit values, up in bits 4..7 and down in bits 0..3. Up keeps v when it is
  // at most 10, else 3. Down is stored negated: a nibble of 4 gives -4, while 12 fails the check
  // on v and gives -3.
  if (!Bits(27, 4, 4, v)) return false;
  sp->*ReglerSollwerte::VerstellungBasisSolltempOben =
      Pruefen(v, v <= 10, 3, "Verstellung der Basis-Solltemperatur nach oben (0..10) * 1 K", "3");
  if (!Bits(27, 0, 4, v)) return false;
  sp->*ReglerSollwerte::VerstellungBasisSolltempUnten =
      Pruefen(-v, v <= 10, -3, "Verstellung der Basis-Solltemperatur nach unten (-10..0) * 1 K", "-3");
  if (heizen) {
    if (!Bereich(33, true, -128, 0, sp->*ReglerSollwerte::AbsenkenSolltempStandbyHeizen, -20,
                 "Absenken der Solltemperatur im Standby-Betrieb (Heizen) (-128..0) * 0.1 K") ||
        !Bereich(35, true, -128, 0, sp->*ReglerSollwerte::AbsenkenSolltempNachtHeizen, -40,
                 "Absenken der Solltemperatur im Nacht-Betrieb (Heizen) (-128..0) * 0.1 K")) {
      return false;
    }
  }
  if (kuehlen) {
    if (!Bereich(34, false, 0, 127, sp->*ReglerSollwerte::AnhebenSolltempStandbyKuehlen, 20,
                 "Anheben der Solltemperatur im Standby-Betrieb (Kühlen) (0..127) * 0.1 K") ||
        !Bereich(36, false, 0, 127, sp->*ReglerSollwerte::AnhebenSolltempNachtKuehlen, 40,
                 "Anheben der Solltemperatur im Nacht-Betrieb (Kühlen) (0..127) * 0.1 K")) {
      return false;
    }
  }
  // Own Rk2 reductions are read only in pure heating (mode 0) and own Rk2 raises only in pure
  // cooling (mode 1). Both also need two loops and own Rk2 set points; in all other cases the Rk2
  // defaults stay.
  if (modus == 0 && zweiKreise && sek->*ReglerSollwerteRk2::EigeneSollwerteRk2) {
    if (!Bereich(55, true, -128, 0, sek->*ReglerSollwerteRk2::AbsenkenSolltempStandbyHeizenRk2, -20,
                 "Absenken der Solltemperatur im Standby-Betrieb (Heizen - 2. Rk) (-128..0) * 0.1 K") ||
        !Bereich(57, true, -128, 0, sek->*ReglerSollwerteRk2::AbsenkenSolltempNachtHeizenRk2, -40,
                 "Absenken der Solltemperatur im Nacht-Betrieb (Heizen - 2. Rk) (-128..0) * 0.1 K")) {
      return false;
    }
  }
  if (modus == 1 && zweiKreise && sek->*ReglerSollwerteRk2::EigeneSollwerteRk2) {
    if (!Bereich(56, false, 0, 127, sek->*ReglerSollwerteRk2::AnhebenSolltempStandbyKuehlenRk2, 20,
                 "Anheben der Solltemperatur im Standby-Betrieb (Kühlen - 2. Rk) (0..127) * 0.1 K") ||
        !Bereich(58, false, 0, 127, sek->*ReglerSollwerteRk2::AnhebenSolltempNachtKuehlenRk2, 40,
                 "Anheben der Solltemperatur im Nacht-Betrieb (Kühlen - 2. Rk) (0..127) * 0.1 K")) {
      return false;
    }
  }
  // The step value goes where the set-point object and the compiler keep it,
  // Param9 of the secondary record.
  if (!Byte(68, v)) return false;
  // Byte 68 of 1 gives 0 and 5 gives 1; any other value, e.g. 3, gives 0 with the entry "0,1 K".
  sek->*ReglerSollwerteRk2::WertigkeitStufeSollwertverschiebung =
      Dekodieren(v, {{1, 0}, {5, 1}}, 0, "Wertigkeit der Stufe zur Sollwertverschiebung", "0,1 K");
  // Object 3240 is entered for every controller that gets this far, and its result is the result
  // of the whole reconstruction.
  return RecoObjekt(h, 3240, 1, 55, -400);
}

}  // namespace MavuRecoK472
