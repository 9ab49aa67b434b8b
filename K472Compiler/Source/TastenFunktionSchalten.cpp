/*
 * Reads a switching button record and encodes it into a six-byte slot. After the function code
 * comes one byte with the press command in bits 6-7, the release command in bits 4-5 and the LED
 * in bits 0-2, then four zeros.
 */
#include "TastenFunktionSchalten.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionSchalten::Erstellen()", "K472Compiler/Source/TastenFunktionSchalten"};
}  // namespace

TTastenFunktionSchalten::TTastenFunktionSchalten(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionSchalten::TTastenFunktionSchalten");
  bFunktionsCode = 1;
}

TTastenFunktionSchalten::~TTastenFunktionSchalten() { LOG_FKT("TTastenFunktionSchalten::~TTastenFunktionSchalten"); }

void TTastenFunktionSchalten::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionSchalten::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eTasteGedrueckt = DbEnum(ds->*TasteSchalten::TasteGedrueckt);
  eTasteLosgelassen = DbEnum(ds->*TasteSchalten::TasteLosgelassen);
  eFktStatusLed = DbEnum(ds->*TasteSchalten::FktStatusLed);
}

void TTastenFunktionSchalten::Erstellen() {
  LOG_FKT("TTastenFunktionSchalten::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b = 0;
  // The tables map each value to itself, but Kode still rejects anything outside 0..3. Example:
  // press 1, release 3, LED 0 gives 0x70.
  Bits(b, 2, 6, Kode(eTasteGedrueckt, {0, 1, 2, 3}, "TEnumFktTasteGedrueckt", kErstellen, __LINE__));
  Bits(b, 2, 4, Kode(eTasteLosgelassen, {0, 1, 2, 3}, "TEnumFktTasteLosgelassen", kErstellen, __LINE__));
  Bits(b, 3, 0, GetStatusLedByte());
  Anhaengen(b);
  for (int i = 0; i < 4; ++i) Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
