#pragma once
// The program's eleven language units, started together before the main
// window exists and ended together when the program ends.
namespace K47 {

void SprachtabellenInitialize();
void SprachtabellenFinalize();

}  // namespace K47
