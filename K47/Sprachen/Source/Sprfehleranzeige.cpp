/*
 * Serves the Sprfehleranzeige texts from a fixed id/text table through one unit object, which is
 * built on the first call of Initialize, Finalize or Text.
 */
#include "Sprfehleranzeige.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprfehleranzeige {
namespace {

// Ids 4 and 5 have no entry; an & marks the following letter as a button's keyboard shortcut.
constexpr TSprachText kTexte[] = {
    {1, "&Ok"},
    {2, "&Details >>"},
    {3, "<< &Details"},
    {6, "Zeile"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprfehleranzeige::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprfehleranzeige::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprfehleranzeige
