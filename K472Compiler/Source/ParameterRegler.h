#pragma once
// Generator of the room temperature controller's parameter block
// (UserParameterRegler, 78 bytes at 0x390-0x3DD of the application EEPROM).
// It reads the controller records through its reader base and packs them,
// each value checked against its value set or range, into the block; values
// the user may have changed on the device itself are then taken from the
// device's bytes read before the download.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "DbReglerFunktion.h"

class TAsmBlock;

namespace K472Compiler {

class TCompiler;

class TParameterRegler : public TDbReglerFunktion {
 public:
  // Block length and the block bytes that the device's kept values replace.
  static constexpr std::uint32_t ncBlockLaenge = 78;
  static constexpr std::uint32_t ncBlockAdresse = 0x390;
  static constexpr std::uint8_t ncGeraeteBytes[7] = {30, 31, 33, 34, 35, 36, 41};

  // Neither the compiler nor the block is owned.
  TParameterRegler(TCompiler* compiler, TAsmBlock* block);
  TParameterRegler(const TParameterRegler&) = delete;
  TParameterRegler& operator=(const TParameterRegler&) = delete;
  ~TParameterRegler();

  // Reads the controller records of the compiler's project copy; the result
  // is kept as the record-found flag. Without a compiler nothing happens.
  void Einlesen();
  // Appends the 78 block bytes, then applies the device's kept values. The
  // first failed check shows its message and throws E_ErrorStr.
  void Erstellen();

  TCompiler* Compiler = nullptr;
  TAsmBlock* UserParameterRegler = nullptr;
  bool fGefunden = false;

 private:
  // One accepted value of an enumeration and the code it is packed as.
  using TCode = std::pair<int, std::uint8_t>;

  void AllgemeineParameter();        // bytes 0-10
  void HystereseAusgangMessung();    // bytes 11-27
  void SollwerteZusatzstufe();       // bytes 28-51
  void Regelkreis2();                // bytes 52-68
  void GeraeteWerteUebernehmen();    // kept device values

  // The code of `wert` (read as signed 8 bits) in `codes`; any other value
  // fails the check with the enumeration text of `typ`.
  std::uint8_t Enum(std::uint8_t wert, std::initializer_list<TCode> codes, const char* typ, int zeile);
  // Values 0..max packed as they are.
  std::uint8_t EnumBis(std::uint8_t wert, int max, const char* typ, int zeile);
  // Polarities are packed inverted: 0 (inverted) gives 1, 1 (normal) gives 0.
  std::uint8_t Polaritaet(std::uint8_t wert, int zeile);
  // Checks `wert` against min..max when the controller record was found.
  void Bereich(std::int32_t wert, const char* name, std::int32_t min, std::int32_t max, int zeile);
  // Range byte: the check above, then the low 8 bits appended.
  void BereichByte(std::int32_t wert, const char* name, std::int32_t min, std::int32_t max, int zeile);
  // High byte, then low byte of a 16-bit code.
  void Wort(std::uint16_t wert);
  void Byte(std::uint8_t wert);
  [[noreturn]] void Fehler(const std::string& detail, int zeile);
};

}  // namespace K472Compiler
