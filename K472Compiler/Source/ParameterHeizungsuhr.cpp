/*
 * Emits the heating clock's parameter block from the record read through TDbHeizungsuhr. It writes
 * a settings byte, then either the bytes of the device's window read before the download or three
 * bytes per switching time. Every enumerated value passes through Pruefen before it is packed, and
 * a value outside its set is reported through CompilerFehler.
 */
#include "ParameterHeizungsuhr.h"

#include <string>

#include <Assembler.h>
#include <HexMemoryData.h>
#include <LogFkt.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "CompilerFehler.h"

namespace K472Compiler {

namespace {

constexpr const char* kDatei = "K472Compiler/Source/ParameterHeizungsuhr";
constexpr std::size_t kSchaltzeiten = 28;

// Stops the compile unless `wert` lies in 0..`max`.
void Pruefen(const char* typ, int wert, int max, int zeile) {
  if (wert >= 0 && wert <= max) return;
  // The value is shown as the signed byte of its low eight bits, which is the form the callers
  // pass it in.
  CompilerFehler("TParameterHeizungsuhr::Erstellen",
                 std::string("Dieses enum '") + typ + " = " + std::to_string(static_cast<std::int8_t>(wert & 0xFF)) +
                     " wird nicht unterstützt!",
                 kDatei, zeile);
}

}  // namespace

TParameterHeizungsuhr::TParameterHeizungsuhr(TCompiler* compiler, TAsmBlock* block)
    : Compiler(compiler), Block(block) {
  LOG_FKT("TParameterHeizungsuhr::TParameterHeizungsuhr");
}

void TParameterHeizungsuhr::Einlesen() {
  LOG_FKT("TParameterHeizungsuhr::Einlesen");
  // fGelesen records whether the clock's records were found. Erstellen does not look at it and
  // relies on the switching-time count instead.
  if (Compiler != nullptr) fGelesen = TDbHeizungsuhr::Einlesen(Compiler->Src);
}

void TParameterHeizungsuhr::Erstellen() {
  LOG_FKT("TParameterHeizungsuhr::Erstellen");
  // Exactly 28 switching times are required, giving 1 + 28 * 3 = 85 bytes.
  if (vSchaltDaten.size() != kSchaltzeiten) return;
  if (Compiler == nullptr || Compiler->Zielsystem == nullptr) return;
  const TK472Zielsystem* ziel = Compiler->Zielsystem;
  // The device's switching times, unless the user chose to overwrite them.
  const K472Zielsystem::THexMemoryData* fenster = ziel->fUeberschreibenHeizungsuhr ? nullptr : ziel->pOldDataHeizungsuhr;

  std::uint8_t b0 = 0;
  Pruefen("TEnumPolaritaetSperrobjekt", static_cast<std::int8_t>(ePolaritaetSperrobjekt), 1, __LINE__);
  // Bit 1 is set for polarity 0 and clear for polarity 1.
  TFunktionen::SetBits(b0, 1, 1, ePolaritaetSperrobjekt == 0 ? 1 : 0);
  Pruefen("TEnumBool", static_cast<std::int8_t>(eHeizungsuhrAktiv), 1, __LINE__);
  TFunktionen::SetBits(b0, 1, 0, eHeizungsuhrAktiv);
  Block->AddData(b0);

  if (fenster != nullptr) {
    // The window is copied byte for byte from its start address, whatever its size, in place of
    // the switching times.
    for (std::uint32_t i = 0; i < fenster->GetBufferSize(); ++i) {
      Block->AddData(fenster->GetByte(fenster->dwAddrStart + i));
    }
    return;
  }

  for (const tagSchaltDaten& s : vSchaltDaten) {
    std::uint8_t stunde = 0;
    std::uint8_t minute = 0;
    std::uint8_t tagModus = 0;
    // Hour and minute are not range-checked; SetBits keeps only their low 5 and 6 bits.
    TFunktionen::SetBits(stunde, 5, 0, static_cast<std::uint8_t>(s.snStunde));
    TFunktionen::SetBits(minute, 6, 0, static_cast<std::uint8_t>(s.snMinute));
    Pruefen("TEnumWochentag", s.eWochentag, 10, __LINE__);
    // The day goes in the high nibble and the mode in the low one: day 3 with mode 2 gives 0x32.
    TFunktionen::SetBits(tagModus, 4, 4, static_cast<std::uint8_t>(s.eWochentag));
    Pruefen("TEnumBetriebsmodus", s.snWert, 4, __LINE__);
    TFunktionen::SetBits(tagModus, 4, 0, static_cast<std::uint8_t>(s.snWert));
    Block->AddData(stunde);
    Block->AddData(minute);
    Block->AddData(tagModus);
  }
}

}  // namespace K472Compiler
