/*
 * Reads a dimming button record and encodes it into a six-byte slot. After the base writes the
 * function code, Erstellen appends three packed bytes, the low byte of the switch/dim factor, and
 * a zero. Each enumeration is mapped to its device code through Kode, which rejects any value
 * outside its table. Einlesen must run first to fill the members.
 */
#include "TastenFunktionDimmen.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionDimmen::Erstellen()", "K472Compiler/Source/TastenFunktionDimmen"};
}  // namespace

TTastenFunktionDimmen::TTastenFunktionDimmen(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionDimmen::TTastenFunktionDimmen");
  bFunktionsCode = 2;
}

TTastenFunktionDimmen::~TTastenFunktionDimmen() { LOG_FKT("TTastenFunktionDimmen::~TTastenFunktionDimmen"); }

void TTastenFunktionDimmen::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionDimmen::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eTelegrammWiederholung = DbEnum(ds->*TasteDimmen::TelegrammWiederholung);
  eStopTelegramm = DbEnum(ds->*TasteDimmen::StopTelegramm);
  eDimmenTastenFunktion = DbEnum(ds->*TasteDimmen::DimmenTastenFunktion);
  eFktStatusLed = DbEnum(ds->*TasteDimmen::FktStatusLed);
  eHellerDimmen = DbEnum(ds->*TasteDimmen::HellerDimmen);
  eDunklerDimmen = DbEnum(ds->*TasteDimmen::DunklerDimmen);
  eSchaltenDimmenBasis = DbEnum(ds->*TasteDimmen::SchaltenDimmenBasis);
  nSchaltenDimmenFaktor = ds->*TasteDimmen::SchaltenDimmenFaktor;
  eZeitZwischenDimmtelegrammen = DbEnum(ds->*TasteDimmen::ZeitZwischenDimmtelegrammen);
}

void TTastenFunktionDimmen::Erstellen() {
  LOG_FKT("TTastenFunktionDimmen::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // Byte 1: bit 6 stop telegram, bits 4-5 function code, bits 0-2 LED. The function table maps
  // darker to 3, brighter to 1 and toggle to 2.
  Bits(b1, 1, 6, Kode(eStopTelegramm, {0, 1}, "TEnumBool", kErstellen, __LINE__));
  Bits(b1, 2, 4, Kode(eDimmenTastenFunktion, {3, 1, 2}, "TEnumDimmenTastenFunktion", kErstellen, __LINE__));
  Bits(b1, 3, 0, GetStatusLedByte());
  Anhaengen(b1);
  std::uint8_t b2 = 0;
  // The brighter table runs downward from 15 and the darker table downward from 7. Example: both
  // members 0 give 0xF7; both 6 give 0x91.
  Bits(b2, 4, 4, Kode(eHellerDimmen, {15, 14, 13, 12, 11, 10, 9}, "TEnumHellerDimmen", kErstellen, __LINE__));
  Bits(b2, 4, 0, Kode(eDunklerDimmen, {7, 6, 5, 4, 3, 2, 1}, "TEnumDunklerDimmen", kErstellen, __LINE__));
  Anhaengen(b2);
  std::uint8_t b3 = 0;
  // Byte 3: bits 4-6 time base, bit 3 repetition, bits 0-2 interval code, where member 0..6
  // becomes 1..7.
  Bits(b3, 3, 4, Kode(eSchaltenDimmenBasis, {0, 1}, "TEnumSchaltenDimmenBasis", kErstellen, __LINE__));
  Bits(b3, 1, 3, Kode(eTelegrammWiederholung, {0, 1}, "TEnumTelegrammWiederholung", kErstellen, __LINE__));
  Bits(b3, 3, 0,
       Kode(eZeitZwischenDimmtelegrammen, {1, 2, 3, 4, 5, 6, 7}, "TEnumZeitZwischenDimmtelegrammen", kErstellen,
            __LINE__));
  Anhaengen(b3);
  // Only the low byte is stored; a factor of 300 would be written as 0x2C.
  Anhaengen(static_cast<std::uint8_t>(nSchaltenDimmenFaktor & 0xFF));
  Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
