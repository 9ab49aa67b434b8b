#include "Sprmavuszfktk472.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavuszfktk472 {
namespace {

constexpr TSprachText kTexte[] = {
    {16000, "Ausgang %d"},
    {16005, "Jalousieposition"},
    {16027, "Szene"},
    {16028, "Szenen-Funktion"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavuszfktk472::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavuszfktk472::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavuszfktk472
