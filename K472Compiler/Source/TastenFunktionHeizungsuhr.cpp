/*
 * Reads a heating-clock button record and encodes it into a six-byte slot. The base writes the
 * function code. Erstellen adds one byte holding the reaction in bits 6-7 and the LED in bits 0-2,
 * then four zeros.
 */
#include "TastenFunktionHeizungsuhr.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionHeizungsuhr::Erstellen()", "K472Compiler/Source/TastenFunktionHeizungsuhr"};
}  // namespace

TTastenFunktionHeizungsuhr::TTastenFunktionHeizungsuhr(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionHeizungsuhr::TTastenFunktionHeizungsuhr");
  bFunktionsCode = 9;
}

TTastenFunktionHeizungsuhr::~TTastenFunktionHeizungsuhr() {
  LOG_FKT("TTastenFunktionHeizungsuhr::~TTastenFunktionHeizungsuhr");
}

void TTastenFunktionHeizungsuhr::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionHeizungsuhr::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eFktStatusLed = DbEnum(ds->*TasteHeizungsuhr::FktStatusLed);
  eReaktionBeiTastendruck = DbEnum(ds->*TasteHeizungsuhr::ReaktionBeiTastendruck);
}

void TTastenFunktionHeizungsuhr::Erstellen() {
  LOG_FKT("TTastenFunktionHeizungsuhr::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // Members 0 and 1 both give code 0; 2 gives 1 and 3 gives 2. Example: member 3 with LED 1 gives
  // 0x81.
  Bits(b1, 2, 6, Kode(eReaktionBeiTastendruck, {0, 0, 1, 2}, "TEnumReaktionBeiTastendruck", kErstellen, __LINE__));
  Bits(b1, 3, 0, GetStatusLedByte());
  Anhaengen(b1);
  for (int i = 0; i < 4; ++i) Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
