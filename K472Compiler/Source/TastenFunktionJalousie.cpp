/*
 * Reads a blind button record and encodes it into a six-byte slot. After the function code come a
 * flags byte, a byte with the two time-base codes, a zero, then the step-move factor and the
 * lamella factor. That is the reverse of the order Einlesen reads them in.
 */
#include "TastenFunktionJalousie.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionJalousie::Erstellen()", "K472Compiler/Source/TastenFunktionJalousie"};
}  // namespace

TTastenFunktionJalousie::TTastenFunktionJalousie(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionJalousie::TTastenFunktionJalousie");
  bFunktionsCode = 3;
}

TTastenFunktionJalousie::~TTastenFunktionJalousie() { LOG_FKT("TTastenFunktionJalousie::~TTastenFunktionJalousie"); }

void TTastenFunktionJalousie::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionJalousie::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eFktStatusLed = DbEnum(ds->*TasteJalousie::FktStatusLed);
  eBedienKonzept = DbEnum(ds->*TasteJalousie::BedienKonzept);
  eJalousieTastenFunktion = DbEnum(ds->*TasteJalousie::JalousieTastenFunktion);
  eLamellenverstellzeitBasis = DbEnum(ds->*TasteJalousie::LamellenverstellzeitBasis);
  nLamellenverstellzeitFaktor = ds->*TasteJalousie::LamellenverstellzeitFaktor;
  eStepMoveZeitBasis = DbEnum(ds->*TasteJalousie::StepMoveZeitBasis);
  nStepMoveZeitFaktor = ds->*TasteJalousie::StepMoveZeitFaktor;
}

void TTastenFunktionJalousie::Erstellen() {
  LOG_FKT("TTastenFunktionJalousie::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // Both two-entry tables invert the member: 0 becomes 1 and 1 becomes 0. Concept goes in bits
  // 6-7, direction in bits 4-5.
  Bits(b1, 2, 6, Kode(eBedienKonzept, {1, 0}, "TEnumBedienKonzept", kErstellen, __LINE__));
  Bits(b1, 2, 4, Kode(eJalousieTastenFunktion, {1, 0}, "TEnumJalousieTastenFunktion", kErstellen, __LINE__));
  Bits(b1, 3, 0, GetStatusLedByte());
  Anhaengen(b1);
  std::uint8_t b2 = 0;
  // High nibble is the lamella time base and the low nibble the step-move base, with members 0, 1,
  // 2 mapped to 0, 1, 4. Example: lamella 2 and step-move 1 give 0x41.
  Bits(b2, 4, 4, Kode(eLamellenverstellzeitBasis, {0, 1, 4}, "TEnumLamellenverstellzeitBasis", kErstellen, __LINE__));
  Bits(b2, 4, 0, Kode(eStepMoveZeitBasis, {0, 1, 4}, "TEnumStepMoveZeitBasis", kErstellen, __LINE__));
  Anhaengen(b2);
  Anhaengen(0x00);
  // Factors keep only their low byte; 300 would be stored as 0x2C.
  Anhaengen(static_cast<std::uint8_t>(nStepMoveZeitFaktor & 0xFF));
  Anhaengen(static_cast<std::uint8_t>(nLamellenverstellzeitFaktor & 0xFF));
  Auffuellen();
}

}  // namespace K472Compiler
