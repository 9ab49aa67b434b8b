/*
 * Encodes one side of a dimming rocker. Einlesen reads the base fields, the rocker's status
 * through the parent record, and the dimming settings. Erstellen derives this side's direction
 * from the rocker-wide command and the side number. It then appends the base bytes, four data
 * bytes and a zero byte, and pads.
 */
#include "WippenFunktionDimmen.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TWippenFunktionDimmen::Erstellen()", "K472Compiler/Source/WippenFunktionDimmen"};
}  // namespace

TWippenFunktionDimmen::TWippenFunktionDimmen(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block), bSeite(seite) {
  LOG_FKT("TWippenFunktionDimmen::TWippenFunktionDimmen");
  bFunktionsCode = 2;
}

TWippenFunktionDimmen::~TWippenFunktionDimmen() { LOG_FKT("TWippenFunktionDimmen::~TWippenFunktionDimmen"); }

void TWippenFunktionDimmen::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TWippenFunktionDimmen::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  // The status comes from the rocker record (the parent), not from the function record, because
  // both halves share it.
  TDbWippeStatus::Einlesen(Compiler->Src, ds->Parent);
  nSchaltenDimmenFaktor = ds->*WippeDimmen::SchaltenDimmenFaktor;
  eTelegrammWiederholung = DbEnum(ds->*WippeDimmen::TelegrammWiederholung);
  eStopTelegramm = DbEnum(ds->*WippeDimmen::StopTelegramm);
  eEinflaechenBedienung = DbEnum(ds->*WippeDimmen::Einflaechenbedienung);
  eBefehlDrueckenWippe = DbEnum(ds->*WippeDimmen::BefehlDrueckenWippe);
  eHellerDimmen = DbEnum(ds->*WippeDimmen::HellerDimmen);
  eDunklerDimmen = DbEnum(ds->*WippeDimmen::DunklerDimmen);
  eSchaltenDimmenBasis = DbEnum(ds->*WippeDimmen::SchaltenDimmenBasis);
  eZeitZwischenDimmtelegrammen = DbEnum(ds->*WippeDimmen::ZeitZwischenDimmtelegrammen);
}

void TWippenFunktionDimmen::Erstellen() {
  LOG_FKT("TWippenFunktionDimmen::Erstellen");
  // Dimming function of each side (left, right): 0 darker, 1 brighter, 2 toggle.
  static constexpr std::int8_t kFunktion[3][2] = {{1, 0}, {0, 1}, {2, 2}};
  // The index is checked before it selects a row of kFunktion, so values outside 0..2 never index
  // the table.
  if (eBefehlDrueckenWippe < 0 || eBefehlDrueckenWippe > 2)
    EnumFehler("TEnumBefehlDrueckenWippe", kErstellen, __LINE__);
  // Example: command 0 on the right side (bSeite 1) gives kFunktion[0][1] = 0, darker. Kode then
  // maps 0 to 3.
  const std::int8_t funktion = kFunktion[eBefehlDrueckenWippe][bSeite == 0 ? 0 : 1];
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  Bits(b1, 1, 6, Kode(eStopTelegramm, {0, 1}, "TEnumBool", kErstellen, __LINE__));
  // Kode maps the side function through {3, 1, 2}: darker becomes 3, brighter 1, toggle 2.
  Bits(b1, 2, 4, Kode(funktion, {3, 1, 2}, "TEnumDimmenTastenFunktion", kErstellen, __LINE__));
  // Bit 3 is always set, as in every rocker half.
  Bits(b1, 1, 3, 1);
  Bits(b1, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
  Anhaengen(b1);
  std::uint8_t b2 = 0;
  // The step indices run downwards in code: brighter 0..6 becomes 15..9 and darker 0..6 becomes
  // 7..1. Two 100 % steps (index 6 each) therefore give the byte 0x91.
  Bits(b2, 4, 4, Kode(eHellerDimmen, {15, 14, 13, 12, 11, 10, 9}, "TEnumHellerDimmen", kErstellen, __LINE__));
  Bits(b2, 4, 0, Kode(eDunklerDimmen, {7, 6, 5, 4, 3, 2, 1}, "TEnumDunklerDimmen", kErstellen, __LINE__));
  Anhaengen(b2);
  std::uint8_t b3 = 0;
  Bits(b3, 1, 7, Kode(eEinflaechenBedienung, {0, 1}, "TEnumBool", kErstellen, __LINE__));
  Bits(b3, 3, 4, Kode(eSchaltenDimmenBasis, {0, 1}, "TEnumSchaltenDimmenBasis", kErstellen, __LINE__));
  Bits(b3, 1, 3, Kode(eTelegrammWiederholung, {0, 1}, "TEnumTelegrammWiederholung", kErstellen, __LINE__));
  // Interval index 0..6 becomes 1..7 in the low 3 bits.
  Bits(b3, 3, 0,
       Kode(eZeitZwischenDimmtelegrammen, {1, 2, 3, 4, 5, 6, 7}, "TEnumZeitZwischenDimmtelegrammen", kErstellen,
            __LINE__));
  Anhaengen(b3);
  // Only the low byte of the factor is kept, which holds the documented range 1..255.
  Anhaengen(static_cast<std::uint8_t>(nSchaltenDimmenFaktor & 0xFF));
  Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
