/*
 * Reads an analogue value transmitter record and encodes it as one six-byte slot. Einlesen copies
 * the enumeration and number fields and range-checks the numbers. Erstellen relies on the base to
 * open the slot and write the function code. It then appends a flags byte, a timing/step byte and
 * a 16-bit value chosen by the function type, most significant byte first. Erstellen must run
 * after Einlesen because it only reads the members Einlesen fills.
 */
#include "TastenFunktionAnalogwertgeber.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "Compiler.h"

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kErstellen{"TTastenFunktionAnalogwertgeber::Erstellen()",
                            "K472Compiler/Source/TastenFunktionAnalogwertgeber"};
constexpr TDbOrt kEinlesen{"TTastenFunktionAnalogwertgeber::Einlesen",
                           "K472Compiler/Source/TastenFunktionAnalogwertgeber"};

// The failed check of a member outside min..max.
void Bereich(const TDbOrt& ort, const char* name, std::int32_t wert, std::int32_t min, std::int32_t max, int zeile) {
  // The two checks are independent, so a value is reported against whichever bound it crosses.
  // With min equal to max, as for the step widths, exactly one value passes.
  if (wert < min) DbFehler(ort, std::string(name) + "=" + std::to_string(wert) + " < " + std::to_string(min), zeile);
  if (wert > max) DbFehler(ort, std::string(name) + "=" + std::to_string(wert) + " > " + std::to_string(max), zeile);
}
}  // namespace

TTastenFunktionAnalogwertgeber::TTastenFunktionAnalogwertgeber(TCompiler* compiler, TAsmBlock* block)
    : TTastenFunktionBasis(compiler, block) {
  LOG_FKT("TTastenFunktionAnalogwertgeber::TTastenFunktionAnalogwertgeber");
  bFunktionsCode = 6;
}

TTastenFunktionAnalogwertgeber::~TTastenFunktionAnalogwertgeber() {
  LOG_FKT("TTastenFunktionAnalogwertgeber::~TTastenFunktionAnalogwertgeber");
}

void TTastenFunktionAnalogwertgeber::Einlesen(TDatenStruktur* ds) {
  LOG_FKT("TTastenFunktionAnalogwertgeber::Einlesen");
  TTastenFunktionBasis::Einlesen(ds);
  eFktStatusLed = DbEnum(ds->*TasteAnalogwertgeber::FktStatusLed);
  eWerteVerstellungLang = DbEnum(ds->*TasteAnalogwertgeber::WerteVerstellungLang);
  eAnalogWertgeberFunktion = DbEnum(ds->*TasteAnalogwertgeber::AnalogWertgeberFunktion);
  eZeitZwTelegrammen = DbEnum(ds->*TasteAnalogwertgeber::ZeitZwTelegrammen);
  eSchrittweiteWertgeberEis10 = DbEnum(ds->*TasteAnalogwertgeber::SchrittweiteWertEis10);
  nSchrittweiteHelligkeitsWertgeberEis5 = ds->*TasteAnalogwertgeber::SchrittweiteHelligkeit;
  nWertHelligkeitsWertgeberEis5 = ds->*TasteAnalogwertgeber::Helligkeit;
  nSchrittweiteTemperaturWertgeberEis5 = ds->*TasteAnalogwertgeber::SchrittweiteTemperatur;
  nWertTemperaturWertgeberEis5 = ds->*TasteAnalogwertgeber::Temperatur;
  nWertWertgeberEis10 = ds->*TasteAnalogwertgeber::WertEis10;
  // Only a brightness step of 50 and a temperature step of 1 are accepted. The step members are
  // checked but never written by Erstellen.
  Bereich(kEinlesen, "nSchrittweiteHelligkeitsWertgeberEis5", nSchrittweiteHelligkeitsWertgeberEis5, 50, 50, __LINE__);
  Bereich(kEinlesen, "nWertHelligkeitsWertgeberEis5", nWertHelligkeitsWertgeberEis5, 0, 1500, __LINE__);
  Bereich(kEinlesen, "nSchrittweiteTemperaturWertgeberEis5", nSchrittweiteTemperaturWertgeberEis5, 1, 1, __LINE__);
  Bereich(kEinlesen, "nWertTemperaturWertgeberEis5", nWertTemperaturWertgeberEis5, 0, 40, __LINE__);
  Bereich(kEinlesen, "nWertWertgeberEis10", nWertWertgeberEis10, 0, 65535, __LINE__);
}

void TTastenFunktionAnalogwertgeber::Erstellen() {
  LOG_FKT("TTastenFunktionAnalogwertgeber::Erstellen");
  TTastenFunktionBasis::Erstellen();
  std::uint8_t b1 = 0;
  // Byte 1 layout: bit 7 long adjustment, bits 4-6 the function type code, bits 0-2 the LED.
  // Example: brightness (1 → code 2 → 0x20), long adjustment on (0x80), LED 3 gives 0xA3.
  Bits(b1, 1, 7, Kode(eWerteVerstellungLang, {0, 1}, "TEnumWerteVerstellungLang", kErstellen, __LINE__));
  // This Kode call also rejects any function type outside 0..2 through EnumFehler, which does not
  // return. That check is what keeps the werte index below in range.
  Bits(b1, 3, 4, Kode(eAnalogWertgeberFunktion, {3, 2, 5}, "TEnumAnalogWertgeberFunktion", kErstellen, __LINE__));
  Bits(b1, 3, 0, GetStatusLedByte());
  Anhaengen(b1);
  std::uint8_t b2 = 0;
  // High nibble is the telegram interval code. Example: interval 1 → code 6 and function 0 → low
  // nibble 1, giving 0x61.
  Bits(b2, 4, 4, Kode(eZeitZwTelegrammen, {4, 6, 7, 8}, "TEnumZeitZwTelegrammen", kErstellen, __LINE__));
  // The step table is consulted only for the 16-bit value type; the other types always get 1 in
  // the low nibble, whatever eSchrittweiteWertgeberEis10 holds.
  if (eAnalogWertgeberFunktion == 2) {
    Bits(b2, 4, 0,
         Kode(eSchrittweiteWertgeberEis10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "TEnumSchrittweiteWertgeberEis10",
              kErstellen, __LINE__));
  } else {
    Bits(b2, 4, 0, 1);
  }
  Anhaengen(b2);
  // All three values are built even though only one is sent. The order must match the function
  // type numbering: temperature, brightness, 16-bit value.
  const std::uint16_t werte[3] = {IntToEibFloat(nWertTemperaturWertgeberEis5, 1),
                                  IntToEibFloat(nWertHelligkeitsWertgeberEis5, 2),
                                  static_cast<std::uint16_t>(nWertWertgeberEis10 & 0xFFFF)};
  const std::uint16_t wert = werte[eAnalogWertgeberFunktion];
  // High byte first. With the value 0x1234 the slot gets 0x12, then 0x34.
  Anhaengen(static_cast<std::uint8_t>(wert >> 8));
  Anhaengen(static_cast<std::uint8_t>(wert & 0xFF));
  Anhaengen(0x00);
  // Function code plus five appended bytes already make six, so this pads only if the layout is
  // shortened.
  Auffuellen();
}

}  // namespace K472Compiler
