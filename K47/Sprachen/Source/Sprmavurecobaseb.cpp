/*
 * Serves the Sprmavurecobaseb texts from a fixed id/text table through one unit object, which is
 * built on the first call of Initialize, Finalize or Text.
 */
#include "Sprmavurecobaseb.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavurecobaseb {
namespace {

// 24205 is a file filter in the text|pattern form with two pairs; each text already holds its
// pattern in brackets, so QtDateiFilter keeps the texts as they stand.
constexpr TSprachText kTexte[] = {
    {24202, "Gerät &rekonstruieren..."},
    {24203, "Geräte-Image &auslesen..."},
    {24204, "&Geräte-Image rekonstruieren..."},
    {24205, "Hex-File (*.x19)|*.x19|Alle Dateien (*.*)|*.*;"},
    {24206, "Geräte-Image rekonstruieren"},
    {24210, "&Rekonstruktion"},
    {24250, "Daten der Baumstruktur in Datei &speichern..."},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavurecobaseb::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavurecobaseb::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavurecobaseb
