/*
 * Encodes one side of a blind rocker. Einlesen reads the base fields, the rocker's status through
 * the parent record, and the blind settings. Erstellen derives this side's direction from the
 * rocker-wide command and the side number. It then appends the base bytes, three packed bytes and
 * the two time factors, and pads.
 */
#include "WippenFunktionJalousie.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TWippenFunktionJalousie::Erstellen()", "K472Compiler/Source/WippenFunktionJalousie"};
}  // namespace

TWippenFunktionJalousie::TWippenFunktionJalousie(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block), bSeite(seite) {
  LOG_FKT("TWippenFunktionJalousie::TWippenFunktionJalousie");
  bFunktionsCode = 3;
}

TWippenFunktionJalousie::~TWippenFunktionJalousie() { LOG_FKT("TWippenFunktionJalousie::~TWippenFunktionJalousie"); }

void TWippenFunktionJalousie::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TWippenFunktionJalousie::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  // The status is read from the parent rocker record, because both halves share it.
  TDbWippeStatus::Einlesen(Compiler->Src, ds->Parent);
  eEinflaechenBedienung = DbEnum(ds->*WippeJalousie::Einflaechenbedienung);
  eBedienKonzept = DbEnum(ds->*WippeJalousie::BedienKonzept);
  eBefehlDrueckenWippe = DbEnum(ds->*WippeJalousie::BefehlDrueckenWippe);
  eLamellenverstellzeitBasis = DbEnum(ds->*WippeJalousie::LamellenverstellzeitBasis);
  eStepMoveZeitBasis = DbEnum(ds->*WippeJalousie::StepMoveZeitBasis);
  nLamellenverstellzeitFaktor = ds->*WippeJalousie::LamellenverstellzeitFaktor;
  nStepMoveZeitFaktor = ds->*WippeJalousie::StepMoveZeitFaktor;
}

void TWippenFunktionJalousie::Erstellen() {
  LOG_FKT("TWippenFunktionJalousie::Erstellen");
  // Blind function of each side (left, right): 0 down, 1 up.
  static constexpr std::int8_t kFunktion[2][2] = {{1, 0}, {0, 1}};
  // Only 0 and 1 are valid here, and the check runs before kFunktion is indexed.
  if (eBefehlDrueckenWippe < 0 || eBefehlDrueckenWippe > 1)
    EnumFehler("TEnumBefehlDrueckenWippe", kErstellen, __LINE__);
  // Example: command 1 on the left side gives kFunktion[1][0] = 0, down. The Kode list {1, 0}
  // below turns that into 1.
  const std::int8_t funktion = kFunktion[eBefehlDrueckenWippe][bSeite == 0 ? 0 : 1];
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // The concept is inverted in code: Move-Step (0) becomes 1 and Step-Move-Step (1) becomes 0.
  Bits(b1, 2, 6, Kode(eBedienKonzept, {1, 0}, "TEnumBedienKonzept", kErstellen, __LINE__));
  Bits(b1, 2, 4, Kode(funktion, {1, 0}, "TEnumJalousieTastenFunktion", kErstellen, __LINE__));
  Bits(b1, 1, 3, 1);
  Bits(b1, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
  Anhaengen(b1);
  std::uint8_t b2 = 0;
  // Time base indices 0, 1 and 2 become 0, 1 and 4, so 500 ms is coded as 4. The slat base takes
  // the high nibble and the step-move base the low one.
  Bits(b2, 4, 4, Kode(eLamellenverstellzeitBasis, {0, 1, 4}, "TEnumLamellenverstellzeitBasis", kErstellen, __LINE__));
  Bits(b2, 4, 0, Kode(eStepMoveZeitBasis, {0, 1, 4}, "TEnumStepMoveZeitBasis", kErstellen, __LINE__));
  Anhaengen(b2);
  std::uint8_t b3 = 0;
  // Only bit 7 of the third byte is used; the other bits stay 0.
  Bits(b3, 1, 7, Kode(eEinflaechenBedienung, {0, 1}, "TEnumBool", kErstellen, __LINE__));
  Anhaengen(b3);
  // The step-move factor is emitted before the slat factor, each as its low byte.
  Anhaengen(static_cast<std::uint8_t>(nStepMoveZeitFaktor & 0xFF));
  Anhaengen(static_cast<std::uint8_t>(nLamellenverstellzeitFaktor & 0xFF));
  Auffuellen();
}

}  // namespace K472Compiler
