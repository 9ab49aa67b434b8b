/*
 * Encodes a button with no function as a six-byte slot: function code 0, a byte carrying only the
 * LED code in bits 0-2, and four zeros.
 */
#include "TastenFunktionKeine.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

TTastenFunktionKeine::TTastenFunktionKeine(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionKeine::TTastenFunktionKeine");
  bFunktionsCode = 0;
}

TTastenFunktionKeine::~TTastenFunktionKeine() { LOG_FKT("TTastenFunktionKeine::~TTastenFunktionKeine"); }

void TTastenFunktionKeine::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionKeine::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  // The LED member is still read, so an empty function can show a status LED code.
  eFktStatusLed = DbEnum(ds->*TasteKeine::FktStatusLed);
}

void TTastenFunktionKeine::Erstellen() {
  LOG_FKT("TTastenFunktionKeine::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b = 0;
  Bits(b, 3, 0, GetStatusLedByte());
  Anhaengen(b);
  for (int i = 0; i < 4; ++i) Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
