/*
 * Encodes a value transmitter button record into its slot bytes. Einlesen reads the record and
 * checks the step width (1..10) and the value (0..255). Erstellen then appends the base bytes,
 * three data bytes and two zero bytes, and pads with Auffuellen. Erstellen relies on the fields
 * that Einlesen filled, so the two must be called in that order.
 */
#include "TastenFunktionWertgeber.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionWertgeber::Erstellen()", "K472Compiler/Source/TastenFunktionWertgeber"};
constexpr TDbOrt kEinlesen{"TTastenFunktionWertgeber::Einlesen()", "K472Compiler/Source/TastenFunktionWertgeber"};
}  // namespace

TTastenFunktionWertgeber::TTastenFunktionWertgeber(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionWertgeber::TTastenFunktionWertgeber");
  bFunktionsCode = 5;
}

TTastenFunktionWertgeber::~TTastenFunktionWertgeber() {
  LOG_FKT("TTastenFunktionWertgeber::~TTastenFunktionWertgeber");
}

void TTastenFunktionWertgeber::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionWertgeber::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eFktStatusLed = DbEnum(ds->*TasteWertgeber::FktStatusLed);
  eWerteVerstellungLang = DbEnum(ds->*TasteWertgeber::WerteVerstellungLang);
  eZeitZwTelegrammen = DbEnum(ds->*TasteWertgeber::ZeitZwTelegrammen);
  // Fixed to 0 whatever the record holds, so the Kode call in Erstellen, whose list is {4}, always
  // yields 4.
  eWertgeberTastenFunktion = 0;
  nSchrittweiteWertgeberEis6 = ds->*TasteWertgeber::Schrittweite;
  // The step width later shares the second byte with the telegram interval and must fit its 4-bit
  // field, hence the 1..10 check.
  if (nSchrittweiteWertgeberEis6 < 1) DbFehler(kEinlesen, "nSchrittweiteWertgeberEis6 < 1", __LINE__);
  if (nSchrittweiteWertgeberEis6 > 10) DbFehler(kEinlesen, "nSchrittweiteWertgeberEis6 > 10", __LINE__);
  nWertWertgeberEis6 = ds->*TasteWertgeber::Wert;
  if (nWertWertgeberEis6 < 0) DbFehler(kEinlesen, "nWertWertgeberEis6 < 0", __LINE__);
  if (nWertWertgeberEis6 > 255) DbFehler(kEinlesen, "nWertWertgeberEis6 > 255", __LINE__);
}

void TTastenFunktionWertgeber::Erstellen() {
  LOG_FKT("TTastenFunktionWertgeber::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // The long-press flag 0 or 1 goes into bit 7 unchanged; the function code 4 fills the 3-bit
  // field at shift 4; the status LED fills the low 3 bits.
  Bits(b1, 1, 7, Kode(eWerteVerstellungLang, {0, 1}, "TEnumWerteVerstellungLang", kErstellen, __LINE__));
  Bits(b1, 3, 4, Kode(eWertgeberTastenFunktion, {4}, "TEnumWertgeberTastenFunktion", kErstellen, __LINE__));
  Bits(b1, 3, 0, GetStatusLedByte());
  Anhaengen(b1);
  std::uint8_t b2 = 0;
  // Kode maps the interval index through {4, 6, 7, 8}: index 2 (2 s in the header) becomes 7.
  Bits(b2, 4, 4, Kode(eZeitZwTelegrammen, {4, 6, 7, 8}, "TEnumZeitZwTelegrammen", kErstellen, __LINE__));
  Bits(b2, 4, 0, static_cast<std::uint8_t>(nSchrittweiteWertgeberEis6));
  Anhaengen(b2);
  // The checks in Einlesen keep the value within one byte, so the cast loses nothing.
  Anhaengen(static_cast<std::uint8_t>(nWertWertgeberEis6));
  Anhaengen(0x00);
  Anhaengen(0x00);
  Auffuellen();
}

}  // namespace K472Compiler
