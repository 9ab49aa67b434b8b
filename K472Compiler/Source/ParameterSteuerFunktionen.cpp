/*
 * Builds the 8-byte block of control function 1 or 2. Einlesen reads the control-function records
 * through the TDbSteuerFunktionen base and keeps the result in fGelesen, which later switches the
 * range checks on or off. Erstellen either copies the device's stored bytes or packs the block
 * itself: byte 0 holds the data type, byte 1 holds flags and the function kind, and six value
 * bytes follow. Enumeration checks run whether or not the records were read, and any failure stops
 * the compile through CompilerFehler.
 */
#include "ParameterSteuerFunktionen.h"

#include <string>

#include <Assembler.h>
#include <HexMemoryData.h>
#include <LogFkt.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "CompilerFehler.h"

namespace K472Compiler {

namespace {

constexpr const char* kDatei = "K472Compiler/Source/ParameterSteuerFunktionen";
constexpr const char* kErstellen = "TParameterSteuerFunktionen::Erstellen";

// Stops the compile unless the enumeration value lies in 0..`max`.
void EnumPruefen(const char* typ, int wert, int max, int zeile) {
  // The range is inclusive. Callers pass the value already cast to signed 8 bits, so a stored 0xFF
  // arrives as -1 and fails here.
  if (wert >= 0 && wert <= max) return;
  // The message shows the value as signed 8 bits; for example, 255 is printed as -1.
  CompilerFehler(kErstellen,
                 std::string("Dieses enum '") + typ + " = " + std::to_string(static_cast<std::int8_t>(wert & 0xFF)) +
                     " wird nicht unterstützt!",
                 kDatei, zeile);
}

// The low byte of `wert`, range-checked when the records were read.
std::uint8_t Wert(bool pruefen, int wert, int min, int max, int zeile) {
  // Range checks apply only when the records were read. Without them, a value of 300 passes and is
  // truncated by the return to 300 & 0xFF = 44.
  if (pruefen && wert < min) {
    CompilerFehler(kErstellen, "nValue=" + std::to_string(wert) + " < " + std::to_string(min), kDatei, zeile);
  }
  if (pruefen && wert > max) {
    CompilerFehler(kErstellen, "nValue=" + std::to_string(wert) + " > " + std::to_string(max), kDatei, zeile);
  }
  return static_cast<std::uint8_t>(wert & 0xFF);
}

// Value byte sent on exceeding or falling below, by the telegram's data type.
int Telegrammwert(std::uint8_t datenTyp, std::uint8_t auswahl, int zahl) {
  // For data type 1, choice 2 gives 1 and any other choice gives 0. For data type 5, the number is
  // sent as it is; for example, zahl 20 gives 20. Every other data type gives 0.
  switch (datenTyp) {
    case 1: return auswahl == 2 ? 1 : 0;
    case 5: return zahl;
    default: return 0;
  }
}

}  // namespace

TParameterSteuerFunktionen::TParameterSteuerFunktionen(TCompiler* compiler, TAsmBlock* block, int nummer)
    : Compiler(compiler), Block(block), nNummer(nummer) {
  LOG_FKT("TParameterSteuerFunktionen::TParameterSteuerFunktionen");
}

void TParameterSteuerFunktionen::Einlesen() {
  LOG_FKT("TParameterSteuerFunktionen::Einlesen");
  if (Compiler != nullptr) fGelesen = TDbSteuerFunktionen::Einlesen(Compiler->Src);
}

void TParameterSteuerFunktionen::Erstellen() {
  LOG_FKT("TParameterSteuerFunktionen::Erstellen");
  // Only a project with exactly two control-function entries produces bytes. Any other count
  // appends nothing.
  if (mapSteuerFunktionen.size() != 2 || Compiler == nullptr || Compiler->Zielsystem == nullptr) return;
  const TK472Zielsystem* ziel = Compiler->Zielsystem;
  // The device's bytes, unless the user chose to overwrite them.
  const K472Zielsystem::THexMemoryData* fenster = nullptr;
  // The device window is used only when the matching overwrite flag is clear, and even then it may
  // be null.
  if (nNummer == 1 && !ziel->fUeberschreibenSteuerfunktion1) fenster = ziel->pOldDataSteuerfunktion1;
  if (nNummer == 2 && !ziel->fUeberschreibenSteuerfunktion2) fenster = ziel->pOldDataSteuerfunktion2;

  const auto eintrag = mapSteuerFunktionen.find(nNummer);
  // A number that is not in the map also ends here with nothing appended.
  if (nNummer > 2 || eintrag == mapSteuerFunktionen.end()) return;
  const TDbSteuerFunktion f = eintrag->second;

  // A temperature-dependent function always comes from the project.
  if (fenster != nullptr && f.eFunktion != 1) {
    // GetByte takes absolute addresses, so the window's start address is added to each offset.
    for (std::uint32_t i = 0; i < fenster->GetBufferSize(); ++i) {
      Block->AddData(fenster->GetByte(fenster->dwAddrStart + i));
    }
    return;
  }

  std::uint8_t b0 = 0;
  // Data types 0..6 are accepted. SetBits puts the value in the four bits from bit 4 up.
  EnumPruefen("TEnumDatenTyp", static_cast<std::int8_t>(f.eDatenTyp), 6, __LINE__);
  TFunktionen::SetBits(b0, 4, 4, f.eDatenTyp);
  Block->AddData(b0);

  // Bit 4 of byte 1: the lock object's polarity, inverted.
  auto sperrBits = [&f](std::uint8_t& b1) {
    // The lock-object bit goes to bit 5. The polarity goes to bit 4 inverted: polarity 0 stores 1.
    EnumPruefen("TEnumBool", static_cast<std::int8_t>(f.eSperrObjekt), 1, __LINE__);
    TFunktionen::SetBits(b1, 1, 5, f.eSperrObjekt);
    EnumPruefen("TEnumPolaritaetSperrObjekt", static_cast<std::int8_t>(f.ePolaritaetSperrObjekt), 1, __LINE__);
    TFunktionen::SetBits(b1, 1, 4, f.ePolaritaetSperrObjekt == 0 ? 1 : 0);
  };

  // Temperature-dependent function. Bit 7 is set when any value is sent on exceeding, bit 6 when
  // any value is sent on falling below, and the low nibble holds 1.
  if (f.eFunktion == 1) {
    std::uint8_t b1 = 0;
    EnumPruefen("TEnumWertUnterUeberSchreiten", static_cast<std::int8_t>(f.eWertBeiUeberschreiten), 3, __LINE__);
    TFunktionen::SetBits(b1, 1, 7, f.eWertBeiUeberschreiten != 0 ? 1 : 0);
    EnumPruefen("TEnumWertUnterUeberSchreiten", static_cast<std::int8_t>(f.eWertBeiUnterschreiten), 3, __LINE__);
    TFunktionen::SetBits(b1, 1, 6, f.eWertBeiUnterschreiten != 0 ? 1 : 0);
    sperrBits(b1);
    TFunktionen::SetBits(b1, 4, 0, 1);
    Block->AddData(b1);
    // The six value bytes follow in this order: base temperature (1..255), delay, and telegram
    // value for exceeding, then the same three for falling below. A base temperature of 0 fails
    // when the records were read.
    Block->AddData(Wert(fGelesen, f.nBasisTemperaturUeberschreiten, 1, 255, __LINE__));
    Block->AddData(Wert(fGelesen, f.nVerzoegerungUeberschreiten, 0, 255, __LINE__));
    Block->AddData(Wert(fGelesen, Telegrammwert(f.eDatenTyp, f.eWertBeiUeberschreiten, f.nWertBeiUeberschreiten),
                        0, 255, __LINE__));
    Block->AddData(Wert(fGelesen, f.nBasisTemperaturUnterschreiten, 1, 255, __LINE__));
    Block->AddData(Wert(fGelesen, f.nVerzoegerungUnterschreiten, 0, 255, __LINE__));
    Block->AddData(Wert(fGelesen, Telegrammwert(f.eDatenTyp, f.eWertBeiUnterschreiten, f.nWertBeiUnterschreiten),
                        0, 255, __LINE__));
  } else if (f.eFunktion == 2) {
    // A switching time the list does not hold sends nothing at 0:00.
    tagSchaltDaten zeit[2];
    // At most the first two switching times are taken.
    for (std::size_t i = 0; i < 2 && i < f.vSchaltDaten.size(); ++i) zeit[i] = f.vSchaltDaten[i];
    std::uint8_t b1 = 0;
    // A switching time with a data type other than 0 sets bit 7 for the first time or bit 6 for
    // the second.
    EnumPruefen("TEnumDatenTyp", zeit[0].snDatenTyp, 6, __LINE__);
    TFunktionen::SetBits(b1, 1, 7, zeit[0].snDatenTyp != 0 ? 1 : 0);
    EnumPruefen("TEnumDatenTyp", zeit[1].snDatenTyp, 6, __LINE__);
    TFunktionen::SetBits(b1, 1, 6, zeit[1].snDatenTyp != 0 ? 1 : 0);
    sperrBits(b1);
    // The low nibble holds 2 for a time switch.
    TFunktionen::SetBits(b1, 4, 0, 2);
    Block->AddData(b1);
    // Each of the two switching times adds three bytes, hour (0..24), minute (0..59) and value, so
    // byte 1 plus six bytes follow byte 0.
    for (const tagSchaltDaten& z : zeit) {
      Block->AddData(Wert(fGelesen, z.snStunde, 0, 24, __LINE__));
      Block->AddData(Wert(fGelesen, z.snMinute, 0, 59, __LINE__));
      Block->AddData(Wert(fGelesen, z.snWert, 0, 255, __LINE__));
    }
  }
}

}  // namespace K472Compiler
