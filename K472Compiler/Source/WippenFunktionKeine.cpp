/*
 * Encodes a rocker side that has no function. Einlesen reads the rocker's status through the
 * parent record. Erstellen appends the base bytes, one byte carrying bit 3 and the side's status
 * LED, and four zero bytes, then pads.
 */
#include "WippenFunktionKeine.h"

#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

TWippenFunktionKeine::TWippenFunktionKeine(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block), bSeite(seite) {
  LOG_FKT("TWippenFunktionKeine::TWippenFunktionKeine");
  bFunktionsCode = 0;
}

TWippenFunktionKeine::~TWippenFunktionKeine() { LOG_FKT("TWippenFunktionKeine::~TWippenFunktionKeine"); }

void TWippenFunktionKeine::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TWippenFunktionKeine::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  TDbWippeStatus::Einlesen(Compiler->Src, ds->Parent);
  // Zeroes eFktStatusLed. The LED bits written below come from TDbWippeStatus for this side
  // instead.
  eFktStatusLed = 0;
}

void TWippenFunktionKeine::Erstellen() {
  LOG_FKT("TWippenFunktionKeine::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  Bits(b1, 1, 3, 1);
  Bits(b1, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
  Anhaengen(b1);
  // The four zero bytes make five data bytes, the same count the other encoders emit before
  // Auffuellen.
  for (int i = 0; i < 4; ++i) Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
