/*
 * Encodes one side of a switching rocker. Einlesen reads the base fields, the rocker's status and
 * two settings. Erstellen looks up this side's press code from the rocker-wide command, then
 * appends a packed byte, a zero byte, the single-surface flag byte and two zero bytes, and pads.
 */
#include "WippenFunktionSchalten.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TWippenFunktionSchalten::Erstellen()", "K472Compiler/Source/WippenFunktionSchalten"};
}  // namespace

TWippenFunktionSchalten::TWippenFunktionSchalten(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block), bSeite(seite) {
  LOG_FKT("TWippenFunktionSchalten::TWippenFunktionSchalten");
  bFunktionsCode = 1;
}

TWippenFunktionSchalten::~TWippenFunktionSchalten() { LOG_FKT("TWippenFunktionSchalten::~TWippenFunktionSchalten"); }

void TWippenFunktionSchalten::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TWippenFunktionSchalten::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  TDbWippeStatus::Einlesen(Compiler->Src, ds->Parent);
  eBefehlDrueckenWippe = DbEnum(ds->*WippeSchalten::BefehlDrueckenWippe);
  eEinflaechenBedienung = DbEnum(ds->*WippeSchalten::Einflaechenbedienung);
}

void TWippenFunktionSchalten::Erstellen() {
  LOG_FKT("TWippenFunktionSchalten::Erstellen");
  TTastenFunktionBasis::Erstellen();
  // Press code of each side (left, right): 0 nothing, 1 on, 2 toggle, 3 off.
  static constexpr std::uint8_t kDruecken[6][2] = {{0, 0}, {3, 1}, {1, 3}, {2, 2}, {3, 3}, {1, 1}};
  // Commands outside 0..5 are reported before they can index kDruecken.
  if (eBefehlDrueckenWippe < 0 || eBefehlDrueckenWippe > 5)
    EnumFehler("TEnumBefehlDrueckenWippe", kErstellen, __LINE__);
  std::uint8_t b1 = 0;
  // Example: command 1 gives off (3) on the left and on (1) on the right, written into bits 6..7.
  Bits(b1, 2, 6, kDruecken[eBefehlDrueckenWippe][bSeite == 0 ? 0 : 1]);
  // Bits 4..5 stay 0, and bit 3 is always set.
  Bits(b1, 2, 4, 0);
  Bits(b1, 1, 3, 1);
  Bits(b1, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
  Anhaengen(b1);
  Anhaengen(0x00);
  std::uint8_t b3 = 0;
  // The single-surface flag 0 or 1 goes into bit 7 of the third byte unchanged.
  Bits(b3, 1, 7, Kode(eEinflaechenBedienung, {0, 1}, "TEnumBool", kErstellen, __LINE__));
  Anhaengen(b3);
  // Two zero bytes complete the five data bytes before padding.
  Anhaengen(0x00);
  Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
