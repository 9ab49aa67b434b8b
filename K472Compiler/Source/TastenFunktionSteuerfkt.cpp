/*
 * Reads a control-function button record and encodes it into a six-byte slot. After the function
 * code comes one byte with the reaction in bits 6-7, the selected control function in bits 4-5 and
 * the LED in bits 0-2, then four zeros.
 */
#include "TastenFunktionSteuerfkt.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionSteuerfkt::Erstellen()", "K472Compiler/Source/TastenFunktionSteuerfkt"};
}  // namespace

TTastenFunktionSteuerfkt::TTastenFunktionSteuerfkt(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionSteuerfkt::TTastenFunktionSteuerfkt");
  bFunktionsCode = 10;
}

TTastenFunktionSteuerfkt::~TTastenFunktionSteuerfkt() {
  LOG_FKT("TTastenFunktionSteuerfkt::~TTastenFunktionSteuerfkt");
}

void TTastenFunktionSteuerfkt::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionSteuerfkt::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eFktStatusLed = DbEnum(ds->*TasteSteuerfkt::FktStatusLed);
  eReaktionBeiTastendruck = DbEnum(ds->*TasteSteuerfkt::ReaktionBeiTastendruck);
  eFktSteuerfkt = DbEnum(ds->*TasteSteuerfkt::FktSteuerfkt);
}

void TTastenFunktionSteuerfkt::Erstellen() {
  LOG_FKT("TTastenFunktionSteuerfkt::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // Reaction members 0 and 1 both give code 0; 2 gives 1 and 3 gives 2. Example: reaction 2,
  // control function 1, LED 0 gives 0x50.
  Bits(b1, 2, 6, Kode(eReaktionBeiTastendruck, {0, 0, 1, 2}, "TEnumReaktionBeiTastendruck", kErstellen, __LINE__));
  Bits(b1, 2, 4, Kode(eFktSteuerfkt, {0, 1}, "TEnumFktSteuerfkt", kErstellen, __LINE__));
  Bits(b1, 3, 0, GetStatusLedByte());
  Anhaengen(b1);
  for (int i = 0; i < 4; ++i) Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
