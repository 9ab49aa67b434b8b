/*
 * Holds the steps every button encoder shares. Erstellen records where the slot starts in the
 * block and writes the function code. Derived encoders then append their bytes through Anhaengen
 * and pack fields with Bits and Kode. Auffuellen pads up to the recorded end. Derived Erstellen
 * must call the base first, or dwSlotEnde is stale and Auffuellen pads against a previous slot.
 */
#include "TastenFunktionBasis.h"

#include <Assembler.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

namespace {
constexpr TDbOrt kLed{"TTastenFunktionBasis::GetStatusLedByte()", "K472Compiler/Source/TastenFunktionBasis"};
}  // namespace

TTastenFunktionBasis::TTastenFunktionBasis(TCompiler* compiler, TAsmBlock* block) : Compiler(compiler), Block(block) {
  LOG_FKT("TTastenFunktionBasis::TTastenFunktionBasis");
}

TTastenFunktionBasis::~TTastenFunktionBasis() { LOG_FKT("TTastenFunktionBasis::~TTastenFunktionBasis"); }

void TTastenFunktionBasis::Einlesen(TDatenStruktur*) { LOG_FKT("TTastenFunktionBasis::Einlesen"); }

void TTastenFunktionBasis::Erstellen() {
  LOG_FKT("TTastenFunktionBasis::Erstellen");
  // The slot is measured from the block's current length, so slots must be built one after another
  // with nothing else appended in between.
  dwSlotStart = Block->GetLength();
  dwSlotEnde = dwSlotStart + 6;
  Anhaengen(bFunktionsCode);
}

void TTastenFunktionBasis::Auffuellen() {
  LOG_FKT("TTastenFunktionBasis::Auffuellen");
  while (Block->GetLength() < dwSlotEnde) Anhaengen(0x00);
}

std::uint8_t TTastenFunktionBasis::GetStatusLedByte() {
  LOG_FKT("TTastenFunktionBasis::GetStatusLedByte");
  // A stored 255 arrives as -1 through DbEnum and is caught by the negative check.
  if (eFktStatusLed < 0 || eFktStatusLed > 6) DbFehler(kLed, "unbekannte 'TEnumFktStatusLed'", __LINE__);
  return static_cast<std::uint8_t>(eFktStatusLed);
}

void TTastenFunktionBasis::Anhaengen(std::uint8_t byte) {
  LOG_FKT("TTastenFunktionBasis::Anhaengen");
  Block->AddData(byte);
}

void TTastenFunktionBasis::Bits(std::uint8_t& byte, int width, int shift, std::uint8_t code) {
  LOG_FKT("TTastenFunktionBasis::Bits");
  TFunktionen::SetBits(byte, width, shift, code);
}

std::uint8_t TTastenFunktionBasis::Kode(std::int8_t wert, std::initializer_list<std::uint8_t> codes, const char* typ,
                                        const TDbOrt& ort, int zeile) {
  LOG_FKT("TTastenFunktionBasis::Kode");
  // Negative values are caught before the size comparison, so the cast cannot wrap. Example:
  // Kode(2, {3, 1, 2}) returns 2; Kode(3, {3, 1, 2}) raises the type error.
  if (wert < 0 || static_cast<std::size_t>(wert) >= codes.size()) EnumFehler(typ, ort, zeile);
  // Reached only in range, because EnumFehler does not return.
  return codes.begin()[wert];
}

void TTastenFunktionBasis::EnumFehler(const char* typ, const TDbOrt& ort, int zeile) {
  LOG_FKT("TTastenFunktionBasis::EnumFehler");
  DbFehler(ort, std::string("Dieses enum '") + typ + "' wird nicht unterstuetzt!", zeile);
}

}  // namespace K472Compiler
