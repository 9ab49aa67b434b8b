/*
 * Reads a controller-operation button record and encodes it into a six-byte slot. After the
 * function code comes one byte with the mode code in bits 4-7 and the LED in bits 0-2, followed by
 * four zeros.
 */
#include "TastenFunktionReglerBedienung.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionReglerBedienung::Erstellen()",
                            "K472Compiler/Source/TastenFunktionReglerBedienung"};
}  // namespace

TTastenFunktionReglerBedienung::TTastenFunktionReglerBedienung(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionReglerBedienung::TTastenFunktionReglerBedienung");
  bFunktionsCode = 8;
}

TTastenFunktionReglerBedienung::~TTastenFunktionReglerBedienung() {
  LOG_FKT("TTastenFunktionReglerBedienung::~TTastenFunktionReglerBedienung");
}

void TTastenFunktionReglerBedienung::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionReglerBedienung::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eFktStatusLed = DbEnum(ds->*TasteReglerBedienung::FktStatusLed);
  eReaktionBeiTastendruck = DbEnum(ds->*TasteReglerBedienung::ReaktionBeiTastendruck);
}

void TTastenFunktionReglerBedienung::Erstellen() {
  LOG_FKT("TTastenFunktionReglerBedienung::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // Member 0..3 maps to codes 2..5 and member 4 to code 0. Example: member 1 with LED 2 gives
  // 0x32.
  Bits(b1, 4, 4, Kode(eReaktionBeiTastendruck, {2, 3, 4, 5, 0}, "TEnumReaktionBeiTastendruck", kErstellen, __LINE__));
  Bits(b1, 3, 0, GetStatusLedByte());
  Anhaengen(b1);
  for (int i = 0; i < 4; ++i) Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
