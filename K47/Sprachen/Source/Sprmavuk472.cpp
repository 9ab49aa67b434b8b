/*
 * Serves the Sprmavuk472 texts from a fixed id/text table through one unit object, which is built
 * on the first call of Initialize, Finalize or Text.
 */
#include "Sprmavuk472.h"

#include <LogFkt.h>
#include <SprachUnit.h>

namespace K47::Sprmavuk472 {
namespace {

// The ids are sparse, with nothing between 11003 and 11040; 11071 is a file filter in the
// text|pattern form that QtDateiFilter reads.
constexpr TSprachText kTexte[] = {
    {11000, "Display"},
    {11003, "Raumtemperatur"},
    {11040, "K472_Deu.hlp"},
    {11041, "&Vorschau"},
    {11043, "Tastsensor 7oval Fläche"},
    {11044, "TOLVA Brannwik"},
    {11055, "Beim Löschen des Objektes in der ETS ist ein Fehler aufgetreten."},
    {11057, "Taste"},
    {11058, "Wippe"},
    {11071, "Alle Dateien (*.*)|*.*"},
    {11074, "K472_Deu.rtf"},
};

TSprachUnit& Unit() {
  static TSprachUnit unit(kTexte);
  return unit;
}

}  // namespace

void Initialize() {
  LOG_FKT("Sprmavuk472::Initialize");
  Unit().Initialize();
}

void Finalize() {
  LOG_FKT("Sprmavuk472::Finalize");
  Unit().Finalize();
}

const std::string& Text(int id) { return Unit().Text(id); }

}  // namespace K47::Sprmavuk472
