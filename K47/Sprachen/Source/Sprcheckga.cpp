/*
 * Serves the Sprcheckga texts from a fixed id/text table through one unit object, which is built
 * on the first call of any of the three functions.
 */
#include "Sprcheckga.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprcheckga {
namespace {

// Only 8000, 8001 and 8004 have entries.
constexpr TSprachText kTexte[] = {
    {8000, "Ist-Adresse"},
    {8001, "Soll-Adresse"},
    {8004, "fehlt"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprcheckga::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprcheckga::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprcheckga
