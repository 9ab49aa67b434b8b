/*
 * Rebuilds the room-temperature controller function of the device image into one controller record
 * and three secondary records chained behind it (S1, S2, S3). RecoParameter returns early when the
 * function is off, then creates the chain and fills every field with defaults through
 * InitialisiereDatensaetze. It then overwrites only the fields that the read operating mode and
 * circuit count make relevant, entering each needed communication object as it goes. Each heating
 * or cooling stage goes through Stufe, which reads a 2-bit type and picks the PI or two-point
 * reader and the object set. The setpoints, heating clock, functionality, room-temperature and
 * control-value parts are each rebuilt by a separate rebuilder that is created and destroyed per
 * call.
 */
#include "RecoReglerFunktion.h"

#include "RecoHeizungsuhr.h"
#include "RecoReglerFunktionalitaet.h"
#include "RecoReglerRaumtemperaturMessung.h"
#include "RecoReglerSollwerte.h"
#include "RecoReglerStellgroessenStatusAusgabe.h"

#include <DatenStruktur.h>
#include <IxarDatenbank.h>
#include <K472Datentypen.h>
#include <RecoDataManagament.h>

#include <Classes.h>
#include <K472Felder.h>
#include <LogFkt.h>

#include <memory>

namespace MavuRecoK472 {

using namespace K472Felder;

namespace {
// Error-entry text for stage type code 3, which Stufe handles like code 0.
const char* const kStetig = "Stetige PI-Regelung";
// Heating-clock area in the user image, both ends included: 0x47B - 0x427 + 1 = 85 bytes.
constexpr std::uint32_t kUhrFirst = 0x427, kUhrLast = 0x47B;
}  // namespace

// `regler` becomes FTeil, so every Bits and Byte offset below counts from the controller's area.
// `flag` is only passed on to the data manager of the heating-clock block.
TRecoReglerFunktion::TRecoReglerFunktion(TRecoDataManagament* userSoftware, TRecoDataManagament* regler,
                                         TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                         TRecoObjectManagement* objektManagement, int tasten, bool flag)
    : TRecoRahmen(userSoftware, regler, datenbank, name, fehler, objektManagement), FTasten(tasten), FFlag(flag) {
  LOG_FKT("TRecoReglerFunktion::TRecoReglerFunktion");
}

TRecoReglerFunktion::~TRecoReglerFunktion() { LOG_FKT("TRecoReglerFunktion::~TRecoReglerFunktion"); }

// Dereferences all four records without a check, so each must exist; always returns true. The
// defaults equal the fallbacks the readers use (band 50, hysteresis 5 and -5, frost duration 20).
// A field that the read configuration never reaches therefore still holds these values.
bool TRecoReglerFunktion::InitialisiereDatensaetze(const TSaetze& s) {
  LOG_FKT("TRecoReglerFunktion::InitialisiereDatensaetze");
  TDatenStruktur& r = *s.Regler;
  r.*ReglerFunktion::BetriebsmodusUmschaltung = 0;
  r.*ReglerFunktion::ReglerBetriebsart = 0;
  r.*ReglerFunktion::ReglerBedienungSperrbar = 0;
  r.*ReglerFunktion::ReglerAbschalten = 0;
  r.*ReglerFunktion::HeizenKuehlenUmschaltung = 0;
  r.*ReglerFunktion::BetriebsartHeizenKuehlenReset = 0;
  r.*ReglerFunktion::AutoSendUmschaltung = 0;
  r.*ReglerFunktion::FrostschutzAutomatik = 0;
  r.*ReglerFunktion::VerzoegerungFensterstatus = 0;
  r.*ReglerFunktion::FrostschutzdauerAutomatikBetrieb = 20;
  r.*ReglerFunktion::ZyklischesSendenUmschaltung = 0;
  r.*ReglerFunktion::Regelkreise = 0;
  r.*ReglerFunktion::ArtHeizregelung = 0;
  r.*ReglerFunktion::ArtHeizung = 0;
  r.*ReglerFunktion::ArtKuehlregelung = 0;
  r.*ReglerFunktion::ArtKuehlung = 0;
  r.*ReglerFunktion::Ventilschutz = false;
  r.*ReglerFunktion::StellgrHeizenKuehlenGemObjekt = false;
  r.*ReglerFunktion::SperrobjektZusatzstufe = false;
  TDatenStruktur& s1 = *s.S1;
  s1.*ReglerFunktionNeben1::ProportionalbereichHeizen = 50;
  s1.*ReglerFunktionNeben1::NachstellzeitHeizen = 150;
  s1.*ReglerFunktionNeben1::ProportionalbereichKuehlen = 50;
  s1.*ReglerFunktionNeben1::NachstellzeitKuehlen = 240;
  s1.*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerHeizen = 5;
  s1.*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerHeizen = -5;
  s1.*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerKuehlen = 5;
  s1.*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerKuehlen = -5;
  s1.*ReglerFunktionNeben1::ArtZusatzstufeHeizen = 0;
  s1.*ReglerFunktionNeben1::ArtZusatzstufeKuehlen = 2;
  s1.*ReglerFunktionNeben1::ArtZusatzheizung = 0;
  s1.*ReglerFunktionNeben1::ArtZusatzkuehlung = 0;
  s1.*ReglerFunktionNeben1::FrostHitzeschutz = 0;
  TDatenStruktur& s2 = *s.S2;
  s2.*ReglerFunktionNeben2::ProportionalbereichZusatzHeizen = 50;
  s2.*ReglerFunktionNeben2::NachstellzeitZusatzHeizen = 150;
  s2.*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzHeizen = 5;
  s2.*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzHeizen = -5;
  s2.*ReglerFunktionNeben2::ProportionalbereichZusatzKuehlen = 50;
  s2.*ReglerFunktionNeben2::NachstellzeitZusatzKuehlen = 240;
  s2.*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzKuehlen = 5;
  s2.*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzKuehlen = -5;
  TDatenStruktur& s3 = *s.S3;
  s3.*ReglerFunktionNeben3::ArtHeizregelungRk2 = 0;
  s3.*ReglerFunktionNeben3::ArtKuehlregelungRk2 = 0;
  s3.*ReglerFunktionNeben3::ArtHeizungRk2 = 0;
  s3.*ReglerFunktionNeben3::ArtKuehlungRk2 = 0;
  s3.*ReglerFunktionNeben3::ProportionalbereichHeizenRk2 = 50;
  s3.*ReglerFunktionNeben3::NachstellzeitHeizenRk2 = 150;
  s3.*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerHeizenRk2 = 5;
  s3.*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerHeizenRk2 = -5;
  s3.*ReglerFunktionNeben3::ProportionalbereichKuehlenRk2 = 50;
  s3.*ReglerFunktionNeben3::NachstellzeitKuehlenRk2 = 240;
  s3.*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerKuehlenRk2 = 5;
  s3.*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerKuehlenRk2 = -5;
  return true;
}

bool TRecoReglerFunktion::RecoParameter() {
  LOG_FKT("TRecoReglerFunktion::RecoParameter");
  if (FDatenbank == nullptr || FUserSoftware == nullptr) return false;
  std::uint8_t an = 0;
  // Bits 2..3 of address 0x337 in the whole user image tell whether the controller is in use. A
  // value of 0 leaves nothing to rebuild: it counts as success and no record is created.
  if (!FUserSoftware->GetBitsFromAddr(0x337, 2, 2, an)) return false;
  if (an == 0) return true;

  TDatenStruktur* regler = Datensatz(ncK472ReglerFunktion, FName, 1);
  if (regler == nullptr) return false;
  regler->*Funktionsobjekt::PositionsId = 4;
  const int h = regler->Handle;
  TSaetze s{regler, nullptr, nullptr, nullptr};
  // Builds the chain controller, S1, S2, S3, each below the controller's handle. A failure part
  // way returns false, and the records made so far are not removed here.
  if ((s.S1 = Sekundaer(regler, h)) == nullptr || (s.S2 = Sekundaer(s.S1, h)) == nullptr ||
      (s.S3 = Sekundaer(s.S2, h)) == nullptr) {
    return false;
  }
  // Must come before the reads, because the branches below write only the fields that apply.
  InitialisiereDatensaetze(s);

  int v = 0;
  // Operating-mode switch-over: by value byte or by four switching objects.
  if (!Bits(28, 6, 1, regler->*ReglerFunktion::BetriebsmodusUmschaltung)) return false;
  // Value 0 enters object 33 and object 37, both with set 1. Value 1 enters objects 33..36 with
  // set 2 and offsets -1900, -1800, -1700 and -1600.
  if (regler->*ReglerFunktion::BetriebsmodusUmschaltung == 0) {
    if (!RecoObjekt(h, 3050, 1, 33, -1900) || !RecoObjekt(h, 3060, 1, 37, -1500)) return false;
  } else {
    for (int i = 0; i < 4; ++i) {
      if (!RecoObjekt(h, 3050, 2, 33 + i, -1900 + 100 * i)) return false;
    }
  }

  // Regelkreise 1 selects the Rk2 readers below and enters object 46 with set 2. In the
  // one-circuit modes the same object may instead get set 1 from `sperre`.
  if (!Bits(0, 4, 1, regler->*ReglerFunktion::Regelkreise)) return false;
  if (regler->*ReglerFunktion::Regelkreise == 1 && !RecoObjekt(h, 3150, 2, 46, -1000)) return false;
  // Reset so that only codes 3 and 6, through `gemeinsam`, can set it.
  regler->*ReglerFunktion::StellgrHeizenKuehlenGemObjekt = false;

  int c = 0;
  // Bits 0..3 of byte 0 hold the operating-mode code that both switches below decode.
  if (!Bits(0, 0, 4, c)) return false;
  // Bit 7 of byte 43 decides whether the additional stage is lockable; object 46 is entered with
  // set 1 only when that bit is 1.
  auto sperre = [&]() {
    if (!Bits(43, 7, 1, v)) return false;
    regler->*ReglerFunktion::SperrobjektZusatzstufe = v == 1;
    return !(regler->*ReglerFunktion::SperrobjektZusatzstufe) || RecoObjekt(h, 3150, 1, 46, -1000);
  };
  // Bit 7 of byte 6 selects one control-value object for heating and cooling; the result is passed
  // to both stage readers.
  auto gemeinsam = [&]() {
    if (!Bits(6, 7, 1, v)) return false;
    regler->*ReglerFunktion::StellgrHeizenKuehlenGemObjekt = v == 1;
    return true;
  };
  bool ok = true;
  // One circuit: codes 1..6 give Betriebsart 0..5, and the same number is passed as `modus` so
  // that the stage readers choose their object sets. Any other code reads heating only and logs
  // one entry afterwards, only when that read succeeded. The && chains stop at the first failed
  // read, so the later stages then keep their defaults.
  if (regler->*ReglerFunktion::Regelkreise == 0) {
    switch (c) {
      case 1:
        regler->*ReglerFunktion::ReglerBetriebsart = 0;
        ok = RecoParameterArtDerHeizregelung(s, 0, false);
        break;
      case 2:
        regler->*ReglerFunktion::ReglerBetriebsart = 1;
        ok = RecoParameterArtDerKuehlregelung(s, 1, false);
        break;
      case 3:
        regler->*ReglerFunktion::ReglerBetriebsart = 2;
        ok = gemeinsam() &&
             RecoParameterArtDerHeizregelung(s, 2, regler->*ReglerFunktion::StellgrHeizenKuehlenGemObjekt) &&
             RecoParameterArtDerKuehlregelung(s, 2, regler->*ReglerFunktion::StellgrHeizenKuehlenGemObjekt);
        break;
      case 4:
        regler->*ReglerFunktion::ReglerBetriebsart = 3;
        ok = sperre() && RecoParameterArtDerHeizregelung(s, 3, false) && RecoParameterArtDerHeizregelungZusatzstufe(s);
        break;
      case 5:
        regler->*ReglerFunktion::ReglerBetriebsart = 4;
        ok =
            sperre() && RecoParameterArtDerKuehlregelung(s, 4, false) && RecoParameterArtDerKuehlregelungZusatzstufe(s);
        break;
      case 6:
        regler->*ReglerFunktion::ReglerBetriebsart = 5;
        ok = sperre() && gemeinsam() &&
             RecoParameterArtDerHeizregelung(s, 5, regler->*ReglerFunktion::StellgrHeizenKuehlenGemObjekt) &&
             RecoParameterArtDerHeizregelungZusatzstufe(s) &&
             RecoParameterArtDerKuehlregelung(s, 5, regler->*ReglerFunktion::StellgrHeizenKuehlenGemObjekt) &&
             RecoParameterArtDerKuehlregelungZusatzstufe(s);
        break;
      default:
        regler->*ReglerFunktion::ReglerBetriebsart = 0;
        ok = RecoParameterArtDerHeizregelung(s, 0, false);
        if (ok) Melden("Betriebsart", "Heizen");
        break;
    }
  } else {
    // Two circuits: only codes 1 and 2 are decoded, each followed by the matching second-circuit
    // stage. Any other code falls back to heating with an entry, as above.
    switch (c) {
      case 1:
        regler->*ReglerFunktion::ReglerBetriebsart = 0;
        ok = RecoParameterArtDerHeizregelung(s, 0, false) && RecoParameterArtDerHeizregelungRk2(s);
        break;
      case 2:
        regler->*ReglerFunktion::ReglerBetriebsart = 1;
        ok = RecoParameterArtDerKuehlregelung(s, 1, false) && RecoParameterArtDerKuehlregelungRk2(s);
        break;
      default:
        regler->*ReglerFunktion::ReglerBetriebsart = 0;
        ok = RecoParameterArtDerHeizregelung(s, 0, false) && RecoParameterArtDerHeizregelungRk2(s);
        if (ok) Melden("Betriebsart", "Heizen");
        break;
    }
  }
  if (!ok) return false;

  // Bits 6..7 of byte 0: code 3 has no row and gives 0 with an entry. Value 2 enters object 44.
  if (!Bits(0, 6, 2, c)) return false;
  regler->*ReglerFunktion::ReglerBedienungSperrbar =
      Dekodieren(c, {{0, 0}, {1, 1}, {2, 2}}, 0, "Bedienung Regler sperrbar", "Nein");
  if (regler->*ReglerFunktion::ReglerBedienungSperrbar == 2 && !RecoObjekt(h, 3130, 1, 44, -1200)) return false;

  if (!Bits(0, 5, 1, regler->*ReglerFunktion::ReglerAbschalten)) return false;
  if (regler->*ReglerFunktion::ReglerAbschalten == 1 && !RecoObjekt(h, 3140, 1, 45, -1100)) return false;

  // Window status: with its object the frost-protection automatic is off.
  bool fenster = false;
  // The presence of object 39 is read from the user image's object table, not from the controller
  // area.
  if (!ObjektVorhanden(39, fenster)) return false;
  // Without the window object, frost codes 2..6 give 1..5. Code 1 has no row, so it gives 0 with
  // an entry, as codes 7..15 do. A duration byte of 0 becomes 20.
  if (!fenster) {
    s.S1->*ReglerFunktionNeben1::FrostHitzeschutz = 1;
    if (!Bits(3, 4, 4, c)) return false;
    regler->*ReglerFunktion::FrostschutzAutomatik =
        Dekodieren(c, {{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}}, 0, "Frostschutz-Automatik", "Aus");
    if (!Byte(2, v)) return false;
    regler->*ReglerFunktion::FrostschutzdauerAutomatikBetrieb =
        Pruefen(v, v > 0, 20, "Frostschutzdauer Automatik Betrieb (1..255) * 1 min", "20");
  } else {
    // The delay byte is taken unchecked, and object 39 is entered with set 1. FrostHitzeschutz is
    // 0 on this path and 1 on the other.
    s.S1->*ReglerFunktionNeben1::FrostHitzeschutz = 0;
    regler->*ReglerFunktion::FrostschutzAutomatik = 0;
    if (!Byte(1, regler->*ReglerFunktion::VerzoegerungFensterstatus)) return false;
    if (!RecoObjekt(h, 3080, 1, 39, -1400)) return false;
  }

  // Only the heating-and-cooling modes (Betriebsart 2 and 5) with one circuit read a switch-over.
  // Bit 1 of byte 3 chooses between the two sets of object 40.
  if ((regler->*ReglerFunktion::ReglerBetriebsart == 2 || regler->*ReglerFunktion::ReglerBetriebsart == 5) &&
      regler->*ReglerFunktion::Regelkreise == 0) {
    if (!Bits(3, 1, 1, regler->*ReglerFunktion::HeizenKuehlenUmschaltung)) return false;
    // Value 0 reads bit 0 of byte 3 and byte 4 unchecked and enters object 40 with set 1. Value 1
    // decodes the mode after reset (code 0 gives 1, 1 gives 0, 2 gives 2, 3 gives 0 with an entry)
    // and enters object 40 with set 2.
    if (regler->*ReglerFunktion::HeizenKuehlenUmschaltung == 0) {
      if (!Bits(3, 0, 1, regler->*ReglerFunktion::AutoSendUmschaltung) ||
          !Byte(4, regler->*ReglerFunktion::ZyklischesSendenUmschaltung))
        return false;
      if (!RecoObjekt(h, 3090, 1, 40, -1300)) return false;
    } else {
      if (!Bits(3, 2, 2, c)) return false;
      regler->*ReglerFunktion::BetriebsartHeizenKuehlenReset =
          Dekodieren(c, {{0, 1}, {1, 0}, {2, 2}}, 0, "Betriebsart Heizen/Kühlen nach Reset", "Heizen");
      if (!RecoObjekt(h, 3090, 2, 40, -1300)) return false;
    }
  }

  // Object 28 is entered in every configuration that gets this far.
  if (!Bits(6, 6, 1, v)) return false;
  regler->*ReglerFunktion::Ventilschutz = v == 1;
  if (!RecoObjekt(h, 3000, 1, 28, -2000)) return false;

  // The sub-rebuilders run in this order, and the first failure skips the rest. The setpoints get
  // all four records, the heating clock and functionality get the controller handle, and the last
  // two get the controller record.
  return RecoParameterSollwerte(s) && RecoParameterHeizungsuhr(h) && RecoParameterFunktionalitaet(h) &&
         RecoParameterRaumtemperaturmessung(regler) && RecoParameterStellgroessenStatusAusgabe(regler);
}

// The 2-bit type code is stored, with 3 turned into 0. Code 1 calls the PI reader and enters the
// main object with satz[1], plus the second object when one is given. Code 2 calls the two-point
// reader with satz[2]. Codes 0 and 3 call the PI reader with satz[0], and 3 also logs kStetig.
// When `objekte` is false no object is entered, but the readers still run. Example: heating in
// mode 3 with code 2 reads the hysteresis and enters object 47 with set 7.
bool TRecoReglerFunktion::Stufe(const TSaetze& s, const TStufe& st, bool (TRecoReglerFunktion::*pi)(const TSaetze&),
                                bool (TRecoReglerFunktion::*zweiPunkt)(const TSaetze&)) {
  int c = 0;
  if (!Bits(st.byte, st.bit, 2, c)) return false;
  const int h = s.Regler->Handle;
  *st.feld = c == 3 ? 0 : c;
  switch (c) {
    case 1:
      if (!(this->*pi)(s)) return false;
      if (st.objekte && !RecoObjekt(h, st.basis, st.satz[1], st.objekt, st.offset)) return false;
      if (st.objekte && st.zusatzObjekt != 0 &&
          !RecoObjekt(h, st.zusatzBasis, st.zusatzSatz, st.zusatzObjekt, st.zusatzOffset)) {
        return false;
      }
      break;
    case 2:
      if (!(this->*zweiPunkt)(s)) return false;
      if (st.objekte && !RecoObjekt(h, st.basis, st.satz[2], st.objekt, st.offset)) return false;
      break;
    default:
      if (!(this->*pi)(s)) return false;
      if (st.objekte && !RecoObjekt(h, st.basis, st.satz[0], st.objekt, st.offset)) return false;
      if (c == 3) Melden(st.fehler, kStetig);
      break;
  }
  return true;
}

bool TRecoReglerFunktion::RecoParameterArtDerHeizregelung(const TSaetze& s, int modus, bool gemeinsam) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterArtDerHeizregelung");
  if (!s.Regler || !s.S1 || !s.S2 || !s.S3) return false;
  // Sets continuous, switching PI, two-point, and of the second object.
  int a = 3, b = 2, d = 1, c = 1;
  // The conditions do not overlap. Mode 3, or mode 5 without a shared object, gives sets 9, 8, 7
  // and 2. Mode 5 with one gives 12, 11, 10 and 4. Mode 2 without a shared object keeps 3, 2, 1
  // and 1.
  if (modus == 2 && gemeinsam) a = 6, b = 5, d = 4, c = 3;
  if (modus == 3 || (modus == 5 && !gemeinsam)) a = 9, b = 8, d = 7, c = 2;
  if (modus == 5 && gemeinsam) a = 12, b = 11, d = 10, c = 4;
  std::int32_t* art = &(s.Regler->*ReglerFunktion::ArtHeizregelung);
  // Heating reads its type from bits 0..1 of byte 6 and uses object 47 (base 3160). For type code
  // 1 it adds object 51 (base 3200).
  return Stufe(s, {6, 0, art, 47, 3160, -900, 51, 3200, -700, {a, b, d}, c, true, "Art der Heizregelung"},
               &TRecoReglerFunktion::RecoParameterArtderHeizung,
               &TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungHeizen);
}

bool TRecoReglerFunktion::RecoParameterArtDerKuehlregelung(const TSaetze& s, int modus, bool gemeinsam) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterArtDerKuehlregelung");
  if (!s.Regler || !s.S1 || !s.S2 || !s.S3) return false;
  int a = 3, b = 2, d = 1, c = 1;
  // Modes 4 and 5 use sets 6, 5, 4 and 2. Cooling reads bits 2..3 of byte 6 and uses objects 49
  // and 53.
  if (modus == 4 || modus == 5) a = 6, b = 5, d = 4, c = 2;
  // With one control-value object for heating and cooling, cooling has none.
  std::int32_t* art = &(s.Regler->*ReglerFunktion::ArtKuehlregelung);
  return Stufe(s, {6, 2, art, 49, 3180, -500, 53, 3220, -300, {a, b, d}, c, !gemeinsam, "Art der Kühlregelung"},
               &TRecoReglerFunktion::RecoParameterArtderKuehlung,
               &TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungKuehlen);
}

// Both additional stages read byte 43 (bits 0..1 for heating, bits 2..3 for cooling) and always
// use sets 3, 2, 1 and 1. Heating uses objects 48 and 52, cooling objects 50 and 54.
bool TRecoReglerFunktion::RecoParameterArtDerHeizregelungZusatzstufe(const TSaetze& s) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterArtDerHeizregelungZusatzstufe");
  if (!s.Regler || !s.S1 || !s.S2 || !s.S3) return false;
  std::int32_t* art = &(s.S1->*ReglerFunktionNeben1::ArtZusatzstufeHeizen);
  return Stufe(s,
               {43, 0, art, 48, 3170, -800, 52, 3210, -600, {3, 2, 1}, 1, true, "Art der Regelung Zusatzstufe Heizen"},
               &TRecoReglerFunktion::RecoParameterArtderZusatzHeizung,
               &TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungZusatzHeizen);
}

bool TRecoReglerFunktion::RecoParameterArtDerKuehlregelungZusatzstufe(const TSaetze& s) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterArtDerKuehlregelungZusatzstufe");
  if (!s.Regler || !s.S1 || !s.S2 || !s.S3) return false;
  std::int32_t* art = &(s.S1->*ReglerFunktionNeben1::ArtZusatzstufeKuehlen);
  return Stufe(s,
               {43, 2, art, 50, 3190, -400, 54, 3230, -200, {3, 2, 1}, 1, true, "Art der Regelung Zusatzstufe Kühlen"},
               &TRecoReglerFunktion::RecoParameterArtderZusatzKuehlung,
               &TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungZusatzKuehlen);
}

// The second circuit reads byte 59 and has no second object. Its only object is 51 for heating or
// 53 for cooling, the numbers the first circuit uses as second object.
bool TRecoReglerFunktion::RecoParameterArtDerHeizregelungRk2(const TSaetze& s) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterArtDerHeizregelungRk2");
  if (!s.Regler || !s.S1 || !s.S2 || !s.S3) return false;
  std::int32_t* art = &(s.S3->*ReglerFunktionNeben3::ArtHeizregelungRk2);
  return Stufe(s, {59, 0, art, 51, 3200, -700, 0, 0, 0, {7, 6, 5}, 0, true, "Art der Heizregelung"},
               &TRecoReglerFunktion::RecoParameterArtderHeizungRk2,
               &TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungHeizenRk2);
}

bool TRecoReglerFunktion::RecoParameterArtDerKuehlregelungRk2(const TSaetze& s) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterArtDerKuehlregelungRk2");
  if (!s.Regler || !s.S1 || !s.S2 || !s.S3) return false;
  std::int32_t* art = &(s.S3->*ReglerFunktionNeben3::ArtKuehlregelungRk2);
  return Stufe(s, {59, 2, art, 53, 3220, -300, 0, 0, 0, {5, 4, 3}, 0, true, "Art der Kühlregelung"},
               &TRecoReglerFunktion::RecoParameterArtderKuehlungRk2,
               &TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungKuehlenRk2);
}

// The band must lie in 10..127, or with `nurUnten` only be at least 10, so up to 255. A rejected
// band gives the fallback with that number as its text: band 5 with fallback 40 gives 40 and an
// entry "40". The reset time byte is taken unchecked.
bool TRecoReglerFunktion::Proportional(std::uint32_t band, std::int32_t& bandFeld, std::uint32_t zeit,
                                       std::int32_t& zeitFeld, int fallback, bool nurUnten, const char* parameter) {
  int v = 0;
  if (!Byte(band, v)) return false;
  bandFeld = Pruefen(v, v >= 10 && (nurUnten || v <= 127), fallback, parameter, std::to_string(fallback));
  return Byte(zeit, zeitFeld);
}

// The upper limit is read unsigned, so 128..255 fail the 5..127 check. The lower limit is read
// signed, so 0xF6 gives -10 and passes, while 0 gives -5 with an entry.
bool TRecoReglerFunktion::ZweiPunkt(std::uint32_t oben, std::int32_t& obenFeld, std::uint32_t unten,
                                    std::int32_t& untenFeld, const char* obenText, const char* untenText) {
  int v = 0;
  if (!Byte(oben, v)) return false;
  obenFeld = Pruefen(v, v >= 5 && v <= 127, 5, obenText, "5");
  if (!Vorzeichen(unten, v)) return false;
  untenFeld = Pruefen(v, v <= -5, -5, untenText, "-5");
  return true;
}

namespace {
const char* const kBandHeizen = "Proportionalbereich Heizen (10..127) * 0.1 K";
const char* const kBandKuehlen = "Proportionalbereich Kühlen (10..127) * 0.1 K";
const char* const kObenHeizen = "Obere Hysteresegrenze des 2-Punkt-Reglers Heizen (5..127) * 0.1 K";
const char* const kUntenHeizen = "Untere Hysteresegrenze des 2-Punkt-Reglers Heizen (-128..-5) * 0.1 K";
const char* const kObenKuehlen = "Obere Hysteresegrenze des 2-Punkt-Reglers Kühlen (5..127) * 0.1 K";
const char* const kUntenKuehlen = "Untere Hysteresegrenze des 2-Punkt-Reglers Kühlen (-128..-5) * 0.1 K";
}  // namespace

#define RECO_SAETZE_DA \
  if (!s.Regler || !s.S1 || !s.S2 || !s.S3) return false

bool TRecoReglerFunktion::RecoParameterArtderHeizung(const TSaetze& s) {
  RECO_SAETZE_DA;
  // Each type reader fixes its Art field (5 for heating, 3 for cooling) before the read, so the
  // field stays set even when the read fails.
  s.Regler->*ReglerFunktion::ArtHeizung = 5;
  return Proportional(7, s.S1->*ReglerFunktionNeben1::ProportionalbereichHeizen, 8,
                      s.S1->*ReglerFunktionNeben1::NachstellzeitHeizen, 50, false, kBandHeizen);
}

bool TRecoReglerFunktion::RecoParameterArtderKuehlung(const TSaetze& s) {
  RECO_SAETZE_DA;
  s.Regler->*ReglerFunktion::ArtKuehlung = 3;
  return Proportional(9, s.S1->*ReglerFunktionNeben1::ProportionalbereichKuehlen, 10,
                      s.S1->*ReglerFunktionNeben1::NachstellzeitKuehlen, 50, false, kBandKuehlen);
}

bool TRecoReglerFunktion::RecoParameterArtderZusatzHeizung(const TSaetze& s) {
  RECO_SAETZE_DA;
  s.S1->*ReglerFunktionNeben1::ArtZusatzheizung = 5;
  return Proportional(44, s.S2->*ReglerFunktionNeben2::ProportionalbereichZusatzHeizen, 45,
                      s.S2->*ReglerFunktionNeben2::NachstellzeitZusatzHeizen, 50, false,
                      "Proportionalbereich Zusatzheizen (10..127) * 0.1 K");
}

bool TRecoReglerFunktion::RecoParameterArtderZusatzKuehlung(const TSaetze& s) {
  RECO_SAETZE_DA;
  s.S1->*ReglerFunktionNeben1::ArtZusatzkuehlung = 3;
  return Proportional(46, s.S2->*ReglerFunktionNeben2::ProportionalbereichZusatzKuehlen, 47,
                      s.S2->*ReglerFunktionNeben2::NachstellzeitZusatzKuehlen, 50, false,
                      "Proportionalbereich Zusatzkühlen (10..127) * 0.1 K");
}

bool TRecoReglerFunktion::RecoParameterArtderHeizungRk2(const TSaetze& s) {
  RECO_SAETZE_DA;
  s.S3->*ReglerFunktionNeben3::ArtHeizungRk2 = 5;
  // The second circuit rejects only bands below 10 and falls back to 40, not to the 50 that
  // InitialisiereDatensaetze set.
  return Proportional(60, s.S3->*ReglerFunktionNeben3::ProportionalbereichHeizenRk2, 61,
                      s.S3->*ReglerFunktionNeben3::NachstellzeitHeizenRk2, 40, true, kBandHeizen);
}

bool TRecoReglerFunktion::RecoParameterArtderKuehlungRk2(const TSaetze& s) {
  RECO_SAETZE_DA;
  s.S3->*ReglerFunktionNeben3::ArtKuehlungRk2 = 3;
  return Proportional(62, s.S3->*ReglerFunktionNeben3::ProportionalbereichKuehlenRk2, 63,
                      s.S3->*ReglerFunktionNeben3::NachstellzeitKuehlenRk2, 40, true, kBandKuehlen);
}

bool TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungHeizen(const TSaetze& s) {
  RECO_SAETZE_DA;
  // In each two-point pair the upper limit sits one byte above the lower one, here bytes 12 and
  // 11.
  return ZweiPunkt(12, s.S1->*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerHeizen, 11,
                   s.S1->*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerHeizen, kObenHeizen, kUntenHeizen);
}

bool TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungKuehlen(const TSaetze& s) {
  RECO_SAETZE_DA;
  return ZweiPunkt(14, s.S1->*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerKuehlen, 13,
                   s.S1->*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerKuehlen, kObenKuehlen, kUntenKuehlen);
}

bool TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungZusatzHeizen(const TSaetze& s) {
  RECO_SAETZE_DA;
  return ZweiPunkt(49, s.S2->*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzHeizen, 48,
                   s.S2->*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzHeizen,
                   "Obere Hysteresegrenze des 2-Punkt-Reglers Zusatzheizen (5..127) * 0.1 K",
                   "Untere Hysteresegrenze des 2-Punkt-Reglers Zusatzheizen (-128..-5) * 0.1 K");
}

bool TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungZusatzKuehlen(const TSaetze& s) {
  RECO_SAETZE_DA;
  return ZweiPunkt(51, s.S2->*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzKuehlen, 50,
                   s.S2->*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzKuehlen,
                   "Obere Hysteresegrenze des 2-Punkt-Reglers Zusatzkühlen (5..127) * 0.1 K",
                   "Untere Hysteresegrenze des 2-Punkt-Reglers Zusatzkühlen (-128..-5) * 0.1 K");
}

bool TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungHeizenRk2(const TSaetze& s) {
  RECO_SAETZE_DA;
  return ZweiPunkt(65, s.S3->*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerHeizenRk2, 64,
                   s.S3->*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerHeizenRk2, kObenHeizen, kUntenHeizen);
}

bool TRecoReglerFunktion::RecoParameterSchaltende2PunktRegelungKuehlenRk2(const TSaetze& s) {
  RECO_SAETZE_DA;
  return ZweiPunkt(67, s.S3->*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerKuehlenRk2, 66,
                   s.S3->*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerKuehlenRk2, kObenKuehlen,
                   kUntenKuehlen);
}

#undef RECO_SAETZE_DA

bool TRecoReglerFunktion::RecoParameterSollwerte(const TSaetze& s) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterSollwerte");
  // A fresh rebuilder on the same controller area and the four records runs once and is destroyed.
  auto* reco = new TRecoReglerSollwerte(FUserSoftware, FTeil, FDatenbank, "Sollwerte", FFehler, FObjektManagement,
                                        s.Regler, s.S1, s.S2, s.S3);
  const bool ok = reco->RecoParameter();
  delete reco;
  return ok;
}

bool TRecoReglerFunktion::RecoParameterHeizungsuhr(int regler) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterHeizungsuhr");
  if (FUserSoftware == nullptr) return false;
  // Copies the 85 clock bytes into a stream and wraps them in a data manager covering kUhrFirst to
  // kUhrLast. The clock rebuilder therefore reads this block instead of the controller area.
  auto strom = std::make_unique<TMemoryStream>();
  if (!FUserSoftware->GetMemoryBlock(kUhrFirst, kUhrLast - kUhrFirst + 1, strom.get())) return false;
  auto block = std::make_unique<TRecoDataManagament>(strom.get(), kUhrFirst, kUhrLast, 0, FFlag);
  auto* reco =
      new TRecoHeizungsuhr(FUserSoftware, block.get(), FDatenbank, "Heizungsuhr", FFehler, FObjektManagement, regler);
  const bool ok = reco->RecoParameter();
  // `reco` is deleted here, before `block` and `strom` go out of scope, so the data it reads
  // outlives it.
  delete reco;
  return ok;
}

bool TRecoReglerFunktion::RecoParameterFunktionalitaet(int regler) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterFunktionalitaet");
  auto* reco = new TRecoReglerFunktionalitaet(FUserSoftware, FTeil, FDatenbank, "Funktionalität", FFehler,
                                              FObjektManagement, regler);
  const bool ok = reco->RecoParameter();
  delete reco;
  return ok;
}

bool TRecoReglerFunktion::RecoParameterRaumtemperaturmessung(TDatenStruktur* regler) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterRaumtemperaturmessung");
  auto* reco = new TRecoReglerRaumtemperaturMessung(FUserSoftware, FTeil, FDatenbank, "Raumtemperaturmessung", FFehler,
                                                    FObjektManagement, regler);
  const bool ok = reco->RecoParameter();
  delete reco;
  return ok;
}

bool TRecoReglerFunktion::RecoParameterStellgroessenStatusAusgabe(TDatenStruktur* regler) {
  LOG_FKT("TRecoReglerFunktion::RecoParameterStellgroessenStatusAusgabe");
  auto* reco = new TRecoReglerStellgroessenStatusAusgabe(
      FUserSoftware, FTeil, FDatenbank, "Stellgrößen- und Status-Ausgabe", FFehler, FObjektManagement, regler);
  const bool ok = reco->RecoParameter();
  delete reco;
  return ok;
}

}  // namespace MavuRecoK472
