#pragma once
// The heating clock's parameter block (UserParameterHeizungsuhr, 85 bytes):
// its settings and 28 switching times, or the device's own switching times.
#include "DbHeizungsuhr.h"

class TAsmBlock;

namespace K472Compiler {

class TCompiler;

class TParameterHeizungsuhr : public TDbHeizungsuhr {
 public:
  TParameterHeizungsuhr(TCompiler* compiler, TAsmBlock* block);

  // Reads the heating clock from the compiler's project records.
  void Einlesen();
  // Byte 0 with the settings, then three bytes per switching time. Without
  // 28 switching times or without a target system nothing is appended. A
  // value outside its set raises E_ErrorStr.
  void Erstellen();

  TCompiler* Compiler;
  TAsmBlock* Block;
  bool fGelesen = false;
};

}  // namespace K472Compiler
