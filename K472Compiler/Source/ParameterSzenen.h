#pragma once
// The light-scene block (UserParameterSzenen, 73 bytes): the value outputs,
// which outputs each scene sends and the value of every output in every
// scene, or the device's own scene values.
#include "DbSzene.h"

class TAsmBlock;

namespace K472Compiler {

class TCompiler;

class TParameterSzenen : public TDbSzenenFunktion {
 public:
  TParameterSzenen(TCompiler* compiler, TAsmBlock* block);

  // Reads the light-scene function from the compiler's project records.
  void Einlesen();
  // Appends the 73 bytes. Without eight scenes or without a target system
  // nothing is appended. A value outside its set raises E_ErrorStr.
  void Erstellen();

  TCompiler* Compiler;
  TAsmBlock* Block;
  bool fGelesen = false;
};

}  // namespace K472Compiler
