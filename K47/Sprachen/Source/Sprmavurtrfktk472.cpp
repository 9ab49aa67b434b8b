/*
 * Serves the Sprmavurtrfktk472 texts from a fixed id/text table through one unit object, which is
 * built on the first call of Initialize, Finalize or Text.
 */
#include "Sprmavurtrfktk472.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavurtrfktk472 {
namespace {

// 14196 and 14198 to 14202 are filled; 14197 has no entry.
constexpr TSprachText kTexte[] = {
    {14000, "Heizen"},
    {14004, "Stetige PI-Regelung"},
    {14196, "Heizungsuhr"},
    {14198, "Raumtemperaturregler-Funktion"},
    {14199, "Funktionalität"},
    {14200, "Raumtemperaturmessung"},
    {14201, "Sollwerte"},
    {14202, "Stellgrößen- und Status-Ausgabe"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavurtrfktk472::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavurtrfktk472::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavurtrfktk472
