/*
 * Serves the Sprmavumodults texts from a fixed id/text table through one unit object, which is
 * built on the first call of Initialize, Finalize or Text.
 */
#include "Sprmavumodults.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavumodults {
namespace {

// Only six ids are filled; 12197 to 12200 run without a gap.
constexpr TSprachText kTexte[] = {
    {12000, "Move-Step"},
    {12003, "Komfortbetrieb"},
    {12197, "Tastsensor-Funktion"},
    {12198, "Betätigung"},
    {12199, "Sperren"},
    {12200, "Status Wippe"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavumodults::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavumodults::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavumodults
