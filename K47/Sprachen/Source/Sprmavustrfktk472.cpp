/*
 * Serves the Sprmavustrfktk472 texts from a fixed id/text table through one unit object, which is
 * built on the first call of Initialize, Finalize or Text.
 */
#include "Sprmavustrfktk472.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavustrfktk472 {
namespace {

// 16225 is a format with one %d placeholder.
constexpr TSprachText kTexte[] = {
    {16203, "Funktion"},
    {16205, "Sperrobjekt (z.B. Sonnen Sensor)"},
    {16225, "Steuerfunktion %d"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavustrfktk472::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavustrfktk472::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavustrfktk472
