#pragma once
// The block of one control function (UserParameterSteuerFunktion_1 or _2,
// 8 bytes): temperature dependent or time switch, or the device's own bytes.
#include "DbSteuerFunktion.h"

class TAsmBlock;

namespace K472Compiler {

class TCompiler;

class TParameterSteuerFunktionen : public TDbSteuerFunktionen {
 public:
  // `nummer`: control function 1 or 2.
  TParameterSteuerFunktionen(TCompiler* compiler, TAsmBlock* block, int nummer);

  // Reads the control functions from the compiler's project records.
  void Einlesen();
  // Appends the bytes of this control function. Nothing is appended without
  // a target system, or when the project holds a control function with a
  // number other than 1 or 2. A failed check raises E_ErrorStr.
  void Erstellen();

  TCompiler* Compiler;
  TAsmBlock* Block;
  int nNummer;
  bool fGelesen = false;
};

}  // namespace K472Compiler
