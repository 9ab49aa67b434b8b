/*
 * Serves the Sprmavurecok472 texts from a fixed id/text table through one unit object, which is
 * built on the first call of Initialize, Finalize or Text.
 */
#include "Sprmavurecok472.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavurecok472 {
namespace {

// A single entry, 16700.
constexpr TSprachText kTexte[] = {
    {16700, "Bei der Rekonstruktion der 'Display'-Parameter ist ein Fehler aufgetreten."},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavurecok472::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavurecok472::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavurecok472
