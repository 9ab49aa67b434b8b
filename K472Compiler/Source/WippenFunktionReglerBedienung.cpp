/*
 * Encodes one side of a controller operation rocker. Einlesen reads the base fields, the rocker's
 * status and the command. Erstellen appends a byte with a constant high nibble and the side's LED,
 * a zero byte, a byte with 2 in its low nibble and two zero bytes, then pads. Only command 0 is
 * accepted.
 */
#include "WippenFunktionReglerBedienung.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TWippenFunktionReglerBedienung::Erstellen()",
                            "K472Compiler/Source/WippenFunktionReglerBedienung"};
}  // namespace

TWippenFunktionReglerBedienung::TWippenFunktionReglerBedienung(std::uint8_t seite, TCompiler* compiler,
                                                               TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block), bSeite(seite) {
  LOG_FKT("TWippenFunktionReglerBedienung::TWippenFunktionReglerBedienung");
  bFunktionsCode = 8;
}

TWippenFunktionReglerBedienung::~TWippenFunktionReglerBedienung() {
  LOG_FKT("TWippenFunktionReglerBedienung::~TWippenFunktionReglerBedienung");
}

void TWippenFunktionReglerBedienung::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TWippenFunktionReglerBedienung::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  TDbWippeStatus::Einlesen(Compiler->Src, ds->Parent);
  eBefehlDrueckenWippe = DbEnum(ds->*WippeReglerBedienung::BefehlDrueckenWippe);
}

void TWippenFunktionReglerBedienung::Erstellen() {
  LOG_FKT("TWippenFunktionReglerBedienung::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // The high nibble is always 0xF and bit 3 is always set. The low 3 bits hold this side's LED
  // status.
  Bits(b1, 4, 4, 0xF);
  Bits(b1, 1, 3, 1);
  Bits(b1, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
  Anhaengen(b1);
  Anhaengen(0x00);
  // Any command other than 0 is reported. The check runs after the first two bytes have already
  // been appended.
  if (eBefehlDrueckenWippe != 0) {
    DbFehler(
        kErstellen,
        "Dieses enum 'TEnumBefehlDrueckenWippe = " + std::to_string(eBefehlDrueckenWippe) + " wird nicht unterstützt!",
        __LINE__);
  }
  std::uint8_t b3 = 0;
  // Only the low nibble is set, to 2, and the high nibble stays 0.
  Bits(b3, 4, 0, 2);
  Anhaengen(b3);
  Anhaengen(0x00);
  Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
