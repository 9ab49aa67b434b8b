/*
 * Reads a scene extension button record and encodes it into a six-byte slot. Einlesen range-checks
 * the two scene numbers and stores them 0-based. Erstellen writes a flags byte, a zero, the scene
 * byte chosen by the mode, and two zeros after the function code.
 */
#include "TastenFunktionSzenennebenstelle.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionSzenennebenstelle::Erstellen()",
                            "K472Compiler/Source/TastenFunktionSzenennebenstelle"};
constexpr TDbOrt kEinlesen{"TTastenFunktionSzenennebenstelle::Einlesen",
                           "K472Compiler/Source/TastenFunktionSzenennebenstelle"};

// The failed check of a member outside min..max.
void Bereich(const TDbOrt& ort, const char* name, std::int32_t wert, std::int32_t min, std::int32_t max, int zeile) {
  // The two checks are independent, so a value is reported against whichever bound it crosses.
  if (wert < min) DbFehler(ort, std::string(name) + "=" + std::to_string(wert) + " < " + std::to_string(min), zeile);
  if (wert > max) DbFehler(ort, std::string(name) + "=" + std::to_string(wert) + " > " + std::to_string(max), zeile);
}
}  // namespace

TTastenFunktionSzenennebenstelle::TTastenFunktionSzenennebenstelle(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionSzenennebenstelle::TTastenFunktionSzenennebenstelle");
  bFunktionsCode = 4;
}

TTastenFunktionSzenennebenstelle::~TTastenFunktionSzenennebenstelle() {
  LOG_FKT("TTastenFunktionSzenennebenstelle::~TTastenFunktionSzenennebenstelle");
}

void TTastenFunktionSzenennebenstelle::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionSzenennebenstelle::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eFktStatusLed = DbEnum(ds->*TasteSzenennebenstelle::FktStatusLed);
  eSzNebenStFunktionAls = DbEnum(ds->*TasteSzenennebenstelle::SzNebenStFunktionAls);
  eSpeicherFunktion = DbEnum(ds->*TasteSzenennebenstelle::SpeicherFunktion);
  nSzenenNummer = ds->*TasteSzenennebenstelle::SzenenNummer;
  Bereich(kEinlesen, "nSzenenNummer", nSzenenNummer, 1, 64, __LINE__);
  // Stored 0-based: scene 1 becomes 0 and 64 becomes 63.
  nSzenenNummer -= 1;
  nSzenenNummerIntern = ds->*TasteSzenennebenstelle::SzenenNummerIntern;
  Bereich(kEinlesen, "nSzenenNummerIntern", nSzenenNummerIntern, 1, 8, __LINE__);
  // Likewise 1..8 becomes 0..7.
  nSzenenNummerIntern -= 1;
}

void TTastenFunktionSzenennebenstelle::Erstellen() {
  LOG_FKT("TTastenFunktionSzenennebenstelle::Erstellen");
  TTastenFunktionBasis::Erstellen();
  // Checked directly rather than through Kode because the value enters an arithmetic formula, not
  // a table lookup.
  if (eSzNebenStFunktionAls < 0 || eSzNebenStFunktionAls > 1)
    EnumFehler("TEnumSzNebenStFunktionAls", kErstellen, __LINE__);
  const std::uint8_t speichern = Kode(eSpeicherFunktion, {0, 1}, "TEnumBool", kErstellen, __LINE__);
  std::uint8_t b1 = 0;
  // Bits 4-6 hold 2 × mode + store flag. Example: mode 1 with store 1 gives 3, so 0x30 before the
  // LED bits.
  Bits(b1, 3, 4, static_cast<std::uint8_t>(2 * eSzNebenStFunktionAls + speichern));
  Bits(b1, 3, 0, GetStatusLedByte());
  Anhaengen(b1);
  Anhaengen(0x00);
  // Mode 0 sends the 1..64 scene number and mode 1 the 1..8 internal one. Example: scene 64 in
  // mode 0 gives 0x3F.
  const std::int32_t szene = eSzNebenStFunktionAls == 0 ? nSzenenNummer : nSzenenNummerIntern;
  Anhaengen(static_cast<std::uint8_t>(szene & 0xFF));
  Anhaengen(0x00);
  Anhaengen(0x00);
  // The six bytes are already complete here, so nothing is padded.
  Auffuellen();
}

}  // namespace K472Compiler
