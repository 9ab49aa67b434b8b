/*
 * Emits the room controller's parameter block from the record read through TDbReglerFunktion.
 * Erstellen calls four section writers in a fixed order, each appending bytes through Byte and
 * Wort, so each value's offset is its position in that sequence. It then pads the reserved tail
 * with zeros and finally patches selected offsets with the device's kept values. Enum, EnumBis and
 * Polaritaet always check enumerated values, while Bereich checks numeric ranges only when a
 * function record was found. Every failure goes through Fehler to CompilerFehler.
 */
#include "ParameterRegler.h"

#include <Assembler.h>
#include <HexMemoryData.h>
#include <LogFkt.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "CompilerFehler.h"
#include "Funktionen.h"

namespace K472Compiler {

namespace {
constexpr const char* kDatei = "K472Compiler/Source/ParameterRegler";
constexpr const char* kSubjekt = "TParameterRegler::Erstellen";

constexpr const char* kBool = "TEnumBool";
constexpr const char* kPolaritaet = "TEnumPolaritaet";
constexpr const char* kArtRegelung = "TEnumArtRegelung";
constexpr const char* kTempAenderung = "TEnumTempAenderung";
}  // namespace

// The block is borrowed; the destructor does not free it.
TParameterRegler::TParameterRegler(TCompiler* compiler, TAsmBlock* block)
    : Compiler(compiler), UserParameterRegler(block) {
  LOG_FKT("TParameterRegler::TParameterRegler");
}

TParameterRegler::~TParameterRegler() { LOG_FKT("TParameterRegler::~TParameterRegler"); }

void TParameterRegler::Einlesen() {
  LOG_FKT("TParameterRegler::Einlesen");
  if (Compiler == nullptr) return;
  // fGefunden decides whether Bereich checks ranges; the enumerated checks run either way.
  fGefunden = TDbReglerFunktion::Einlesen(Compiler->Src);
}

void TParameterRegler::Erstellen() {
  LOG_FKT("TParameterRegler::Erstellen");
  // This order fixes every offset. Moving a call or adding a Byte shifts all later bytes and
  // misplaces the device-value patch.
  AllgemeineParameter();
  HystereseAusgangMessung();
  SollwerteZusatzstufe();
  Regelkreis2();
  // Bytes 69-77 are reserved.
  for (int i = 69; i < static_cast<int>(ncBlockLaenge); ++i) Byte(0x00);
  // Runs last so that the device's values overwrite the compiled ones. It needs the block at full
  // length, which holds only when the four sections wrote exactly 69 bytes, since the padding
  // always adds ncBlockLaenge - 69 bytes.
  GeraeteWerteUebernehmen();
}

// ---------------------------------------------------------------------------
// Bytes 0-10: operating mode, loops, lock and switch-off, frost protection,
// heating/cooling switch-over, status output, kinds of control and the PI
// parameters of loop 1.

void TParameterRegler::AllgemeineParameter() {
  LOG_FKT("TParameterRegler::AllgemeineParameter");
  std::uint8_t b = 0;
  // Byte 0 holds lockable operation in bits 7-6, switch-off in bit 5, the number of loops in bit
  // 4, and the operating mode plus one in bits 3-0 (mode 2 is stored as 3).
  TFunktionen::SetBits(&b, 2, 6, EnumBis(eReglerBedienungSperrbar, 2, "TEnumReglerBedienungSperrbar", __LINE__));
  TFunktionen::SetBits(&b, 1, 5, EnumBis(eReglerAbschalten, 1, "TEnumReglerAbschalten", __LINE__));
  TFunktionen::SetBits(&b, 1, 4, EnumBis(eRegelkreise, 1, "TEnumRegelkreise", __LINE__));
  TFunktionen::SetBits(&b, 4, 0,
          Enum(eReglerBetriebsart, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, "TEnumReglerBetriebsart",
               __LINE__));
  Byte(b);

  // Bytes 1 and 2 take any byte value.
  BereichByte(nVerzoegerungFensterstatus, "nVerzoegerungFensterstatus", 0, 255, __LINE__);
  BereichByte(nFrostschutzdauerAutomatikBetrieb, "nFrostschutzdauerAutomatikBetrieb", 0, 255, __LINE__);

  b = 0;
  // Byte 3 holds frost automatic in bits 7-4, where code 1 is never produced (1 becomes 2, 5
  // becomes 6). The reset mode goes in bits 3-2 with 0 and 1 swapped, and the switch-over and
  // auto-send flags in bits 1 and 0.
  TFunktionen::SetBits(&b, 4, 4,
          Enum(eFrostschutzAutomatik, {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, "TEnumFrostschutzAutomatik",
               __LINE__));
  TFunktionen::SetBits(&b, 2, 2,
          Enum(eBetriebsartHeizenKuehlenReset, {{0, 1}, {1, 0}, {2, 2}}, "TEnumBetriebsartHeizenKuehlenReset",
               __LINE__));
  TFunktionen::SetBits(&b, 1, 1, EnumBis(eHeizenKuehlenUmschaltung, 1, "TEnumHeizenKuehlenUmschaltung", __LINE__));
  TFunktionen::SetBits(&b, 1, 0, EnumBis(eAutoSendUmschaltung, 1, "TEnumAutoSendUmschaltung", __LINE__));
  Byte(b);

  // Byte 4.
  BereichByte(nZyklischesSendenUmschaltung, "nZyklischesSendenUmschaltung", 0, 255, __LINE__);

  b = 0;
  // Byte 5 holds the controller status 0..2 in the high nibble and the single status 0..7 in the
  // low one.
  TFunktionen::SetBits(&b, 4, 4, EnumBis(eStatusRegler, 2, "TEnumStatusRegler", __LINE__));
  TFunktionen::SetBits(&b, 4, 0, EnumBis(eEinzelStatus, 7, "TEnumEinzelStatus", __LINE__));
  Byte(b);

  b = 0;
  // Byte 6: bit 7 is set for any non-zero flag, the valve and message flags take bits 6 to 4, and
  // the kinds of control, 0..2 each, take two-bit fields.
  TFunktionen::SetBits(&b, 1, 7, fStellgrHeizenKuehlenGemObjekt != 0 ? 1 : 0);
  TFunktionen::SetBits(&b, 1, 6, EnumBis(eVentilschutz, 1, kBool, __LINE__));
  TFunktionen::SetBits(&b, 1, 5, EnumBis(eMeldungHeizen, 1, kBool, __LINE__));
  TFunktionen::SetBits(&b, 1, 4, EnumBis(eMeldungKuehlen, 1, kBool, __LINE__));
  TFunktionen::SetBits(&b, 2, 2, EnumBis(eArtKuehlregelung, 2, kArtRegelung, __LINE__));
  TFunktionen::SetBits(&b, 2, 0, EnumBis(eArtHeizregelung, 2, kArtRegelung, __LINE__));
  Byte(b);

  // Bytes 7 to 10: the proportional bands must be 10..127, and the reset times may be any byte.
  BereichByte(nProportionalbereichHeizen, "nProportionalbereichHeizen", 10, 127, __LINE__);
  BereichByte(nNachstellzeitHeizen, "nNachstellzeitHeizen", 0, 255, __LINE__);
  BereichByte(nProportionalbereichKuehlen, "nProportionalbereichKuehlen", 10, 127, __LINE__);
  BereichByte(nNachstellzeitKuehlen, "nNachstellzeitKuehlen", 0, 255, __LINE__);
}

// ---------------------------------------------------------------------------
// Bytes 11-27: two-point hysteresis, actuating-value outputs, dead-zone shift
// and polarities, room-temperature measurement, sending of room and set
// temperature, adjustment range of the base set temperature.

void TParameterRegler::HystereseAusgangMessung() {
  LOG_FKT("TParameterRegler::HystereseAusgangMessung");
  // Bytes 11 to 14: the lower limits, -128..-5, are stored in two's complement, so -5 becomes
  // 0xFB.
  BereichByte(nUntereHysteresegrenze2PunktReglerHeizen, "nUntereHysteresegrenze2PunktReglerHeizen", -128, -5,
              __LINE__);
  BereichByte(nObereHysteresegrenze2PunktReglerHeizen, "nObereHysteresegrenze2PunktReglerHeizen", 5, 127, __LINE__);
  BereichByte(nUntereHysteresegrenze2PunktReglerKuehlen, "nUntereHysteresegrenze2PunktReglerKuehlen", -128, -5,
              __LINE__);
  BereichByte(nObereHysteresegrenze2PunktReglerKuehlen, "nObereHysteresegrenze2PunktReglerKuehlen", 5, 127,
              __LINE__);
  // Bytes 15 to 17: the cycle time must be at least 1, and the change step at most 100.
  BereichByte(nZykluszeitSchaltendeStellgroesse, "nZykluszeitSchaltendeStellgroesse", 1, 255, __LINE__);
  BereichByte(nZykluszeitAutoSenden, "nZykluszeitAutoSenden", 0, 255, __LINE__);
  BereichByte(nAutoSendenAenderungUm, "nAutoSendenAenderungUm", 0, 100, __LINE__);

  std::uint8_t b = 0;
  // Byte 18 holds the dead-zone shift, 0..1, in bits 3-2. Bits 1 and 0 hold the heating and
  // cooling polarities, inverted by Polaritaet.
  TFunktionen::SetBits(&b, 2, 2, EnumBis(eTotzonenverschiebung, 1, kTempAenderung, __LINE__));
  // Operating modes 3 to 5 have a basic and an additional stage; the
  // polarities here are those of the basic stage. Byte 0 has restricted the
  // mode to 0..5.
  const bool zweistufig = static_cast<std::int8_t>(eReglerBetriebsart) >= 3;
  // In mode 4, for example, the basic-stage polarities go here and the additional stage's go into
  // byte 43.
  TFunktionen::SetBits(&b, 1, 1, Polaritaet(zweistufig ? ePolaritaetGrundstufeHeizen : ePolaritaetStellgroesseHeizen, __LINE__));
  TFunktionen::SetBits(&b, 1, 0,
          Polaritaet(zweistufig ? ePolaritaetGrundstufeKuehlen : ePolaritaetStellgroesseKuehlen, __LINE__));
  Byte(b);

  b = 0;
  // Byte 19 holds temperature acquisition 0..2 in bits 5-4 and the measured-value formation plus
  // one in the low nibble.
  TFunktionen::SetBits(&b, 2, 4, EnumBis(eTemperaturErfassung, 2, "TEnumTemperaturErfassung", __LINE__));
  TFunktionen::SetBits(&b, 4, 0,
          Enum(eMesswertbildungInternExtern,
               {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}},
               "TEnumMesswertbildungInternExtern", __LINE__));
  Byte(b);

  // Bytes 20 to 26; the sensor adjustments may use the whole signed range.
  BereichByte(nAbgleichInternerFuehler, "nAbgleichInternerFuehler", -128, 127, __LINE__);
  BereichByte(nAbgleichExternerFuehler, "nAbgleichExternerFuehler", -128, 127, __LINE__);
  BereichByte(nAbfragezeitExternerFuehler, "nAbfragezeitExternerFuehler", 0, 255, __LINE__);
  BereichByte(nZyklischesSendenRaumtemperatur, "nZyklischesSendenRaumtemperatur", 0, 255, __LINE__);
  BereichByte(nSendenBeiRaumtemperaturAenderungUm, "nSendenBeiRaumtemperaturAenderungUm", 0, 255, __LINE__);
  BereichByte(nZyklischesSendenSolltemp, "nZyklischesSendenSolltemp", 0, 255, __LINE__);
  BereichByte(nSendenSolltempAenderungUm, "nSendenSolltempAenderungUm", 0, 255, __LINE__);

  // Upwards in the high nibble, downwards (stored negative) as its amount
  // in the low nibble.
  b = 0;
  // Byte 27: without a function record these checks are skipped, yet each value is still cut to
  // four bits. Example: +3 and -4 give 0x34, because -4 is 0xFC and 0 - 0xFC wraps to 4.
  Bereich(nVerstellungBasisSolltempOben, "nVerstellungBasisSolltempOben", 0, 10, __LINE__);
  TFunktionen::SetBits(&b, 4, 4, static_cast<std::uint8_t>(nVerstellungBasisSolltempOben & 0xFF));
  Bereich(nVerstellungBasisSolltempUnten, "nVerstellungBasisSolltempUnten", -10, 0, __LINE__);
  TFunktionen::SetBits(&b, 4, 0, static_cast<std::uint8_t>(0 - static_cast<std::uint8_t>(nVerstellungBasisSolltempUnten & 0xFF)));
  Byte(b);
}

// ---------------------------------------------------------------------------
// Bytes 28-51: operating-mode switch-over, presence and mode after reset,
// comfort extension, set points of loop 1, protection temperatures, dead
// zone, stage distance and the additional stage.

void TParameterRegler::SollwerteZusatzstufe() {
  LOG_FKT("TParameterRegler::SollwerteZusatzstufe");
  std::uint8_t b = 0;
  // Byte 28: bit 7 is set only for a flag of exactly 1, as with fBasisSollwertDauerhaft in byte
  // 32.
  TFunktionen::SetBits(&b, 1, 7, fSollwertverschiebungDauerhaft == 1 ? 1 : 0);
  TFunktionen::SetBits(&b, 1, 6, EnumBis(eBetriebsmodusUmschaltung, 1, "TEnumBetriebsmodusUmschaltung", __LINE__));
  TFunktionen::SetBits(&b, 2, 4, EnumBis(eAnwesenheitsErfassung, 2, "TEnumAnwesenheitsErfassung", __LINE__));
  // Restoring the mode from before the reset reads 0xF in the low nibble.
  TFunktionen::SetBits(&b, 1, 3, eBetriebsmodusNachReset == 0 ? 1 : 0);
  // Modes 1 to 4 give 0 to 3 with bit 3 clear. Mode 0 maps to 0xFF, of which the three-bit field
  // keeps 7.
  TFunktionen::SetBits(&b, 3, 0,
          Enum(eBetriebsmodusNachReset, {{0, 0xFF}, {1, 0}, {2, 1}, {3, 2}, {4, 3}}, "TEnumBetriebsmodusNachReset",
               __LINE__));
  Byte(b);

  // Byte 29, then bytes 30-31 with the base set temperature as a bus float, high byte first.
  BereichByte(nDauerKomfortVerlaengerung, "nDauerKomfortVerlaengerung", 0, 255, __LINE__);
  Wort(FloatToEibFloat(dBasisTemperatur, 0));

  b = 0;
  // Byte 32 holds the change of the base set point, 0..3, in bits 7-6. The standby and night
  // changes, 0..1 each, take two-bit fields.
  TFunktionen::SetBits(&b, 2, 6, EnumBis(eAenderungSollwertBasisTemp, 3, "TEnumAenderungSollwertBasisTemp", __LINE__));
  TFunktionen::SetBits(&b, 1, 5, fBasisSollwertDauerhaft == 1 ? 1 : 0);
  TFunktionen::SetBits(&b, 1, 4, EnumBis(eTotzonenPosition, 1, "TEnumTotzonenPosition", __LINE__));
  TFunktionen::SetBits(&b, 2, 2, EnumBis(eAenderungStandbyTemp, 1, kTempAenderung, __LINE__));
  TFunktionen::SetBits(&b, 2, 0, EnumBis(eAenderungNachtTemp, 1, kTempAenderung, __LINE__));
  Byte(b);

  // Bytes 33 to 36: the set-backs must be -128..0 and the raises 0..127.
  BereichByte(nAbsenkenSolltempStandbyHeizen, "nAbsenkenSolltempStandbyHeizen", -128, 0, __LINE__);
  BereichByte(nAnhebenSolltempStandbyKuehlen, "nAnhebenSolltempStandbyKuehlen", 0, 127, __LINE__);
  BereichByte(nAbsenkenSolltempNachtHeizen, "nAbsenkenSolltempNachtHeizen", -128, 0, __LINE__);
  BereichByte(nAnhebenSolltempNachtKuehlen, "nAnhebenSolltempNachtKuehlen", 0, 127, __LINE__);
  // Bytes 37-38 and 39-40 hold the frost and heat protection temperatures; 7 becomes 700, which is
  // 0x02BC. These words have no range check.
  Wort(IntToEibFloat(nSolltempFrostschutz, 0));
  Wort(IntToEibFloat(nSolltempHitzeschutz, 0));
  // Bytes 41 and 42.
  BereichByte(nTotzoneHeizenKuehlen, "nTotzoneHeizenKuehlen", 0, 127, __LINE__);
  BereichByte(nStufenabstandGrundZusatzStufe, "nStufenabstandGrundZusatzStufe", 0, 127, __LINE__);

  b = 0;
  // Byte 43: bit 6 stays 0, and the additional stage's polarities go in bits 5 and 4.
  TFunktionen::SetBits(&b, 1, 7, EnumBis(eSperrobjektZusatzstufe, 1, kBool, __LINE__));
  TFunktionen::SetBits(&b, 1, 5, Polaritaet(ePolaritaetZusatzstufeHeizen, __LINE__));
  TFunktionen::SetBits(&b, 1, 4, Polaritaet(ePolaritaetZusatzstufeKuehlen, __LINE__));
  TFunktionen::SetBits(&b, 2, 2, EnumBis(eArtKuehlregelungZusatzstufe, 2, kArtRegelung, __LINE__));
  TFunktionen::SetBits(&b, 2, 0, EnumBis(eArtHeizregelungZusatzstufe, 2, kArtRegelung, __LINE__));
  Byte(b);

  // Bytes 44 to 51 hold the additional stage's PI parameters and two-point hysteresis, in the same
  // order and with the same ranges as the basic stage.
  BereichByte(nProportionalbereichZusatzHeizen, "nProportionalbereichZusatzHeizen", 10, 127, __LINE__);
  BereichByte(nNachstellzeitZusatzHeizen, "nNachstellzeitZusatzHeizen", 0, 255, __LINE__);
  BereichByte(nProportionalbereichZusatzKuehlen, "nProportionalbereichZusatzKuehlen", 10, 127, __LINE__);
  BereichByte(nNachstellzeitZusatzKuehlen, "nNachstellzeitZusatzKuehlen", 0, 255, __LINE__);
  BereichByte(nUntereHysteresegrenze2PunktReglerZusatzHeizen, "nUntereHysteresegrenze2PunktReglerZusatzHeizen", -128,
              -5, __LINE__);
  BereichByte(nObereHysteresegrenze2PunktReglerZusatzHeizen, "nObereHysteresegrenze2PunktReglerZusatzHeizen", 5, 127,
              __LINE__);
  BereichByte(nUntereHysteresegrenze2PunktReglerZusatzKuehlen, "nUntereHysteresegrenze2PunktReglerZusatzKuehlen",
              -128, -5, __LINE__);
  BereichByte(nObereHysteresegrenze2PunktReglerZusatzKuehlen, "nObereHysteresegrenze2PunktReglerZusatzKuehlen", 5,
              127, __LINE__);
}

// ---------------------------------------------------------------------------
// Bytes 52-68: the second control loop and the step of the set-point shift.

void TParameterRegler::Regelkreis2() {
  LOG_FKT("TParameterRegler::Regelkreis2");
  std::uint8_t b = 0;
  // Byte 52: bit 7 is always 0 and bit 5 is never set; bit 6 repeats the valve protection of byte
  // 6.
  TFunktionen::SetBits(&b, 1, 7, 0);
  TFunktionen::SetBits(&b, 1, 6, EnumBis(eVentilschutz, 1, kBool, __LINE__));
  TFunktionen::SetBits(&b, 1, 4, EnumBis(eEigeneSollwerteRk2, 1, kBool, __LINE__));
  // Loop 2 knows heating (1) and cooling (2) only; every other mode gives 0.
  TFunktionen::SetBits(&b, 4, 0,
          Enum(eReglerBetriebsart, {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, "TEnumReglerBetriebsart",
               __LINE__));
  Byte(b);

  // Bytes 53-54 hold loop 2's base set temperature; bytes 55 to 58 hold its set-backs and raises.
  Wort(FloatToEibFloat(dBasisTemperaturRk2, 0));
  BereichByte(nAbsenkenSolltempStandbyHeizenRk2, "nAbsenkenSolltempStandbyHeizenRk2", -128, 0, __LINE__);
  BereichByte(nAnhebenSolltempStandbyKuehlenRk2, "nAnhebenSolltempStandbyKuehlenRk2", 0, 127, __LINE__);
  BereichByte(nAbsenkenSolltempNachtHeizenRk2, "nAbsenkenSolltempNachtHeizenRk2", -128, 0, __LINE__);
  BereichByte(nAnhebenSolltempNachtKuehlenRk2, "nAnhebenSolltempNachtKuehlenRk2", 0, 127, __LINE__);

  b = 0;
  // Byte 59 holds loop 2's polarities in bits 5 and 4 and its kinds of control in bits 3-0.
  TFunktionen::SetBits(&b, 1, 5, Polaritaet(ePolaritaetStellgroesseHeizenRk2, __LINE__));
  TFunktionen::SetBits(&b, 1, 4, Polaritaet(ePolaritaetStellgroesseKuehlenRk2, __LINE__));
  TFunktionen::SetBits(&b, 2, 2, EnumBis(eArtKuehlregelungRk2, 2, kArtRegelung, __LINE__));
  TFunktionen::SetBits(&b, 2, 0, EnumBis(eArtHeizregelungRk2, 2, kArtRegelung, __LINE__));
  Byte(b);

  // Bytes 60 to 67, with the ranges of loop 1.
  BereichByte(nProportionalbereichHeizenRk2, "nProportionalbereichHeizenRk2", 10, 127, __LINE__);
  BereichByte(nNachstellzeitHeizenRk2, "nNachstellzeitHeizenRk2", 0, 255, __LINE__);
  BereichByte(nProportionalbereichKuehlenRk2, "nProportionalbereichKuehlenRk2", 10, 127, __LINE__);
  BereichByte(nNachstellzeitKuehlenRk2, "nNachstellzeitKuehlenRk2", 0, 255, __LINE__);
  BereichByte(nUntereHysteresegrenze2PunktReglerHeizenRk2, "nUntereHysteresegrenze2PunktReglerHeizenRk2", -128, -5,
              __LINE__);
  BereichByte(nObereHysteresegrenze2PunktReglerHeizenRk2, "nObereHysteresegrenze2PunktReglerHeizenRk2", 5, 127,
              __LINE__);
  BereichByte(nUntereHysteresegrenze2PunktReglerKuehlenRk2, "nUntereHysteresegrenze2PunktReglerKuehlenRk2", -128, -5,
              __LINE__);
  BereichByte(nObereHysteresegrenze2PunktReglerKuehlenRk2, "nObereHysteresegrenze2PunktReglerKuehlenRk2", 5, 127,
              __LINE__);

  // Byte 68 stores step 0 as 1 and step 1 as 5.
  Byte(Enum(eWertigkeitStufeSollwertverschiebung, {{0, 1}, {1, 5}}, "TEnumWertigkeitStufeSollwertverschiebung",
            __LINE__));
}

// ---------------------------------------------------------------------------
// The device's kept values: unless the user chose to overwrite them, the
// base set temperature, the standby and night set-back and raise and the
// dead zone come from the device's window read before the download.

void TParameterRegler::GeraeteWerteUebernehmen() {
  LOG_FKT("TParameterRegler::GeraeteWerteUebernehmen");
  if (Compiler == nullptr || Compiler->Zielsystem == nullptr) return;
  const TK472Zielsystem& ziel = *Compiler->Zielsystem;
  // Nothing is patched when the user chose to overwrite the values or when no window was read.
  if (ziel.fUeberschreibenRegler || ziel.pOldDataRegler == nullptr) return;
  // Only a complete block is patched; the block is always complete here.
  if (UserParameterRegler->GetLength() != ncBlockLaenge) return;
  std::uint8_t* daten = UserParameterRegler->GetData();
  // Each offset n listed in ncGeraeteBytes takes the window byte at the block's address plus n,
  // overwriting the value compiled there.
  for (std::uint8_t n : ncGeraeteBytes) daten[n] = ziel.pOldDataRegler->GetByte(ncBlockAdresse + n);
}

// ---------------------------------------------------------------------------

std::uint8_t TParameterRegler::Enum(std::uint8_t wert, std::initializer_list<TCode> codes, const char* typ,
                                    int zeile) {
  LOG_FKT("TParameterRegler::Enum");
  // The value is read as signed, so a stored 0xFF is -1 and matches no code.
  const int v = static_cast<std::int8_t>(wert);
  for (const TCode& c : codes) {
    // The list is scanned in order, and the first pair whose key matches gives the code.
    if (c.first == v) return c.second;
  }
  // A value found in no pair ends in Fehler; a match is the only other way out.
  Fehler(std::string("Dieses enum '") + typ + " = " + std::to_string(v) + " wird nicht unterstützt!", zeile);
}

std::uint8_t TParameterRegler::EnumBis(std::uint8_t wert, int max, const char* typ, int zeile) {
  LOG_FKT("TParameterRegler::EnumBis");
  const int v = static_cast<std::int8_t>(wert);
  // Accepts 0..max and returns the value itself; a byte above 127 counts as negative.
  if (v < 0 || v > max) {
    Fehler(std::string("Dieses enum '") + typ + " = " + std::to_string(v) + " wird nicht unterstützt!", zeile);
  }
  return static_cast<std::uint8_t>(v);
}

std::uint8_t TParameterRegler::Polaritaet(std::uint8_t wert, int zeile) {
  LOG_FKT("TParameterRegler::Polaritaet");
  // 0 becomes 1 and 1 becomes 0; any other value is a failed check through Enum.
  return Enum(wert, {{0, 1}, {1, 0}}, kPolaritaet, zeile);
}

void TParameterRegler::Bereich(std::int32_t wert, const char* name, std::int32_t min, std::int32_t max, int zeile) {
  LOG_FKT("TParameterRegler::Bereich");
  // Without a function record, the values are written unchecked.
  if (!fGefunden) return;
  // The message reads, for example, "name=-130 < -128".
  if (wert < min) Fehler(std::string(name) + "=" + std::to_string(wert) + " < " + std::to_string(min), zeile);
  if (wert > max) Fehler(std::string(name) + "=" + std::to_string(wert) + " > " + std::to_string(max), zeile);
}

void TParameterRegler::BereichByte(std::int32_t wert, const char* name, std::int32_t min, std::int32_t max,
                                   int zeile) {
  LOG_FKT("TParameterRegler::BereichByte");
  Bereich(wert, name, min, max, zeile);
  // Always written, cut to its low byte: with checking off, 300 becomes 0x2C.
  Byte(static_cast<std::uint8_t>(wert & 0xFF));
}

void TParameterRegler::Wort(std::uint16_t wert) {
  LOG_FKT("TParameterRegler::Wort");
  // High byte first: 0x0C33 goes out as 0x0C, then 0x33.
  Byte(static_cast<std::uint8_t>(wert >> 8));
  Byte(static_cast<std::uint8_t>(wert & 0xFF));
}

void TParameterRegler::Byte(std::uint8_t wert) {
  LOG_FKT("TParameterRegler::Byte");
  // Every byte of the block passes through here; its offset is the block's length before the call.
  UserParameterRegler->AddData(wert);
}

void TParameterRegler::Fehler(const std::string& detail, int zeile) {
  LOG_FKT("TParameterRegler::Fehler");
  // Every message is filed under the Erstellen subject, together with the caller's line.
  CompilerFehler(kSubjekt, detail, kDatei, zeile);
}

}  // namespace K472Compiler
