/*
 * Reads one half of a universal value transmitter rocker from its record and writes that half's
 * bytes into its assembler block. Einlesen first lets the button base and the rocker status base
 * read their parts. It then copies the enum and number fields and checks each number against its
 * range. Erstellen encodes the values Einlesen left in the members, choosing the layout by the
 * side given at construction. Either side ends with a zero byte and Auffuellen.
 */
#include "WippenFunktionUniversalwertgeber.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
// Error locations: kErstellen goes with every Kode call in Erstellen, and kEinlesen with every
// range failure that Bereich reports.
constexpr TDbOrt kErstellen{"TWippenFunktionUniversalwertgeber::Erstellen()",
                            "K472Compiler/Source/WippenFunktionUniversalwertgeber"};
constexpr TDbOrt kEinlesen{"TWippenFunktionUniversalwertgeber::Einlesen",
                           "K472Compiler/Source/WippenFunktionUniversalwertgeber"};

// The failed check of a member outside min..max.
void Bereich(const char* name, std::int32_t wert, std::int32_t min, std::int32_t max, int zeile) {
  // The two checks are independent, so a value can report at most one of them when min is not
  // above max; for example nAnzahlStufen 16 against 1..15 gives "nAnzahlStufen=16 > 15".
  if (wert < min)
    DbFehler(kEinlesen, std::string(name) + "=" + std::to_string(wert) + " < " + std::to_string(min), zeile);
  if (wert > max)
    DbFehler(kEinlesen, std::string(name) + "=" + std::to_string(wert) + " > " + std::to_string(max), zeile);
}
}  // namespace

TWippenFunktionUniversalwertgeber::TWippenFunktionUniversalwertgeber(std::uint8_t seite, TCompiler* compiler,
                                                                     TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block), bSeite(seite) {
  LOG_FKT("TWippenFunktionUniversalwertgeber::TWippenFunktionUniversalwertgeber");
  // The function code is set in the body, after the TTastenFunktionBasis base has been
  // constructed.
  bFunktionsCode = 7;
}

TWippenFunktionUniversalwertgeber::~TWippenFunktionUniversalwertgeber() {
  LOG_FKT("TWippenFunktionUniversalwertgeber::~TWippenFunktionUniversalwertgeber");
}

void TWippenFunktionUniversalwertgeber::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TWippenFunktionUniversalwertgeber::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  // The rocker status is read from the parent of this record, not from the record itself.
  TDbWippeStatus::Einlesen(Compiler->Src, ds->Parent);
  eWirkungssinnLinkeTaste = DbEnum(ds->*WippeUniversalwertgeber::WirkungssinnLinkeTaste);
  eReaktionTastendruck = DbEnum(ds->*WippeUniversalwertgeber::ReaktionTastendruck);
  eZeitbasisDurchlauf = DbEnum(ds->*WippeUniversalwertgeber::ZeitbasisDurchlauf);
  nAnzahlStufen = ds->*WippeUniversalwertgeber::AnzahlStufen;
  nZeitfaktorTeilbereich1 = ds->*WippeUniversalwertgeber::ZeitfaktorTeilbereich1;
  nZeitfaktorTeilbereich2 = ds->*WippeUniversalwertgeber::ZeitfaktorTeilbereich2;
  nStartWert = ds->*WippeUniversalwertgeber::StartWert;
  nStuetzWert = ds->*WippeUniversalwertgeber::StuetzWert;
  nZielWert = ds->*WippeUniversalwertgeber::ZielWert;
  // The checks run only after every field has been read, and each passes its own __LINE__. The
  // three values are checked one by one, so nothing here enforces that start, support point and
  // target are in order.
  Bereich("nAnzahlStufen", nAnzahlStufen, 1, 15, __LINE__);
  Bereich("nZeitfaktorTeilbereich1", nZeitfaktorTeilbereich1, 1, 255, __LINE__);
  Bereich("nZeitfaktorTeilbereich2", nZeitfaktorTeilbereich2, 1, 255, __LINE__);
  Bereich("nStartWert", nStartWert, 0, 253, __LINE__);
  Bereich("nStuetzWert", nStuetzWert, 1, 254, __LINE__);
  Bereich("nZielWert", nZielWert, 2, 255, __LINE__);
}

void TWippenFunktionUniversalwertgeber::Erstellen() {
  LOG_FKT("TWippenFunktionUniversalwertgeber::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  if (bSeite == 0) {
    // Reading Bits as width and lowest bit, the first byte holds the Kode result in bit 7, the
    // side in bit 6 (0 here, 1 on the right), a set bit 3, and the status LED byte in bits 0 to 2.
    Bits(b1, 1, 7, Kode(eWirkungssinnLinkeTaste, {0, 1}, "TEnumWirkungssinnLinkeTaste", kErstellen, __LINE__));
    Bits(b1, 1, 6, 0);
    Bits(b1, 1, 3, 1);
    Bits(b1, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
    Anhaengen(b1);
    std::uint8_t b2 = 0;
    // The time base takes the high nibble. The step count takes the low nibble, and Einlesen
    // already limited it to 1..15, so it fits in four bits.
    Bits(b2, 4, 4, Kode(eZeitbasisDurchlauf, {4, 6, 7, 8, 9}, "TEnumZeitbasisDurchlauf", kErstellen, __LINE__));
    Bits(b2, 4, 0, static_cast<std::uint8_t>(nAnzahlStufen & 0xFF));
    Anhaengen(b2);
    // Einlesen limited every appended value to 0..255, so the & 0xFF masks do not change checked
    // values.
    Anhaengen(static_cast<std::uint8_t>(nStartWert & 0xFF));
    Anhaengen(static_cast<std::uint8_t>(nZeitfaktorTeilbereich1 & 0xFF));
  } else {
    // The list here is {1, 0}, the reverse of the {0, 1} used for the left side's direction.
    Bits(b1, 1, 7, Kode(eReaktionTastendruck, {1, 0}, "TEnumReaktionTastendruck", kErstellen, __LINE__));
    Bits(b1, 1, 6, 1);
    Bits(b1, 1, 3, 1);
    Bits(b1, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
    Anhaengen(b1);
    Anhaengen(static_cast<std::uint8_t>(nStuetzWert & 0xFF));
    Anhaengen(static_cast<std::uint8_t>(nZielWert & 0xFF));
    Anhaengen(static_cast<std::uint8_t>(nZeitfaktorTeilbereich2 & 0xFF));
  }
  // Each side has appended four bytes at this point, so the closing zero is the fifth byte before
  // Auffuellen runs.
  Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
