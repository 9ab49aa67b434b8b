/*
 * Builds the 73-byte light-scene block from the scene records read through the TDbSzenenFunktion
 * base. Erstellen either copies the device's stored scene bytes or packs the block itself: one
 * mask of the value outputs, one scene mask per output, then one value byte per output for each
 * scene. Every enumeration is checked against its value set, and the first failure stops the
 * compile through Abweisen.
 */
#include "ParameterSzenen.h"

#include <string>

#include <Assembler.h>
#include <HexMemoryData.h>
#include <LogFkt.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "CompilerFehler.h"

namespace K472Compiler {

namespace {

constexpr const char* kDatei = "K472Compiler/Source/ParameterSzenen";
// These counts fix the layout: 1 + 8 + 8 × 8 = 73 bytes.
constexpr std::size_t kSzenen = 8;
constexpr int kAusgaenge = 8;

[[noreturn]] void Abweisen(const char* typ, std::uint8_t wert, int zeile) {
  CompilerFehler("TParameterSzenen::Erstellen",
                 std::string("Dieses enum '") + typ + " = " + std::to_string(static_cast<std::int8_t>(wert)) +
                     " wird nicht unterstützt!",
                 kDatei, zeile);
}

// Stops the compile unless `wert` lies in 0..`max`.
void Pruefen(const char* typ, std::uint8_t wert, int max, int zeile) {
  // wert is unsigned, so only the upper bound needs checking.
  if (wert > max) Abweisen(typ, wert, zeile);
}

}  // namespace

TParameterSzenen::TParameterSzenen(TCompiler* compiler, TAsmBlock* block) : Compiler(compiler), Block(block) {
  LOG_FKT("TParameterSzenen::TParameterSzenen");
}

void TParameterSzenen::Einlesen() {
  LOG_FKT("TParameterSzenen::Einlesen");
  if (Compiler != nullptr) fGelesen = TDbSzenenFunktion::Einlesen(Compiler->Src);
}

void TParameterSzenen::Erstellen() {
  LOG_FKT("TParameterSzenen::Erstellen");
  // The scene loops index eight scenes, so any other count appends nothing.
  if (vSzenen.size() != kSzenen) return;
  if (Compiler == nullptr || Compiler->Zielsystem == nullptr) return;
  const TK472Zielsystem* ziel = Compiler->Zielsystem;
  // The device's scene values, unless the user chose to overwrite them.
  if (!ziel->fUeberschreibenSzenen && ziel->pOldDataSzenen != nullptr) {
    const K472Zielsystem::THexMemoryData* fenster = ziel->pOldDataSzenen;
    for (std::uint32_t i = 0; i < fenster->GetBufferSize(); ++i) {
      Block->AddData(fenster->GetByte(fenster->dwAddrStart + i));
    }
    return;
  }

  // Byte 0: the outputs that carry a 1-byte value.
  std::uint8_t wertAusgaenge = 0;
  for (int k = 0; k < kAusgaenge; ++k) {
    Pruefen("TEnumDatentypAusgang", eDatentyp[k], 3, __LINE__);
    // Bit k is set when output k has data type 2. For example, value outputs 0 and 3 give 0x09.
    TFunktionen::SetBits(wertAusgaenge, 1, k, eDatentyp[k] == 2 ? 1 : 0);
  }
  Block->AddData(wertAusgaenge);

  // Bytes 1 to 8: per output, the scenes that send it.
  for (int k = 0; k < kAusgaenge; ++k) {
    std::uint8_t senden = 0;
    for (std::size_t s = 0; s < kSzenen; ++s) {
      Pruefen("TEnumBool", vSzenen[s].eAusgangSenden[k], 1, __LINE__);
      // Bit s of output k's byte is set when scene s sends that output.
      TFunktionen::SetBits(senden, 1, static_cast<int>(s), vSzenen[s].eAusgangSenden[k]);
    }
    Block->AddData(senden);
  }

  // Bytes 9 to 72: per scene, the value of each output by its data type.
  for (const TDbSzene& szene : vSzenen) {
    for (int k = 0; k < kAusgaenge; ++k) {
      std::uint8_t wert = 0;
      switch (eDatentyp[k]) {
        case 0:
        case 1:  // switching
          Pruefen("TEnumBool", szene.eWertSchaltenAusgang[k], 1, __LINE__);
          wert = szene.eWertSchaltenAusgang[k];
          break;
        case 2:  // value
          Pruefen("TEnumWerteTyp", eWerteTyp[k], 2, __LINE__);
          // With value type 2 the raw low byte of nWert is stored. Any other value type converts
          // the percentage with ProzentToByte.
          wert = eWerteTyp[k] == 2 ? static_cast<std::uint8_t>(szene.nWert[k] & 0xFF)
                                   : ProzentToByte(static_cast<std::uint8_t>(szene.nProzent[k] & 0xFF));
          break;
        case 3:  // blind
          Pruefen("TEnumJalousiePosition", szene.eJalousiePosition[k], 1, __LINE__);
          wert = szene.eJalousiePosition[k];
          break;
        // Abweisen does not return, so no byte is appended here. The check on byte 0 already
        // rejects data types above 3.
        default: Abweisen("TEnumDatentypAusgang", eDatentyp[k], __LINE__);
      }
      Block->AddData(wert);
    }
  }
}

}  // namespace K472Compiler
