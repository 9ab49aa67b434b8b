#pragma once
// The project id: the target system's id in the BCU page, a fixed id in the
// application EEPROM.
#include <cstdint>

class TAsmBlock;

namespace K472Compiler {

class TCompiler;

class TProjektId {
 public:
  TProjektId(TCompiler* compiler, TAsmBlock* bcuBlock, TAsmBlock* userBlock);
  // Takes the project id of the compiler's target system (none: FF FF FF FF).
  void Einlesen();
  // BcuProjektId: dwBcuProjektId; UserProjektId: dwUserProjektId; high byte first.
  void Erstellen();

  TCompiler* Compiler;
  TAsmBlock* BcuBlock;
  TAsmBlock* UserBlock;
  std::uint32_t dwUserProjektId = 0xFFFFFFFF;
  std::uint32_t dwBcuProjektId = 0xFFFFFFFF;
};

}  // namespace K472Compiler
