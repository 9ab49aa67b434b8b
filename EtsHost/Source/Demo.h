#pragma once
// etshost demo: the whole road on one simulated device, from a new project
// to the rebuilt records.
#include "Produkt.h"
#include "ProjektDb.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace EtsHost {

struct TDemoLauf {
  // Runs one plug-in session on the project with the script's callbacks and
  // the simulated device of that state file on the bus; answers the exit code.
  std::function<int(TProjektDb&, const std::vector<std::vector<std::string>>&, const std::filesystem::path&)> Sitzung;
  // etshost's own folder: the demo's firmware files lie beside the program.
  std::filesystem::path ProgrammOrdner;
  TProdukt Produkt;
  // Never open a window (also when a display is there).
  bool Headless = false;
};

// Makes the project in `ordner` and runs the road; 0 when every step
// succeeded and the rebuilt records equal the configured ones.
int DemoStrasse(const std::filesystem::path& ordner, const TDemoLauf& lauf);

}  // namespace EtsHost
