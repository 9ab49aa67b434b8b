#include "Sprmavuszfktk472.h"

#include <SprachUnit.h>

namespace {
constexpr TSprachText kTexte[] = {
    {16000, "Ausgang %d"},
    {16001, "Datentyp"},
    {16002, "Schalten"},
    {16003, "Wert"},
    {16004, "Jalousie"},
    {16005, "Werte-Typ"},
    {16006, "0..100 %"},
    {16007, "0..255"},
    {16008,
     "Durch das Ausschalten der Lichtszenen-Funktion werden alle\n\rvorhandenen Lichtszenen gelöscht.\n\r\n\r"
     "Soll die Lichtszenen-Funktion ausgeschaltet werden?"},
    {16009, "Achtung"},
    {16010, "Szenen-Funktion"},
    {16011, "Maximale Anzahl an Lichtszenen ist erreicht."},
    {16012, "Hinweis"},
    {16013, "Allgemein"},
    {16014, "Bezeichnung"},
    {16015, "Ausgang senden"},
    {16016, "Wert (0..100) * 1 %"},
    {16017, "Wert (0..255)"},
    {16018, "Jalousieposition"},
    {16019, "Auf"},
    {16020, "Ab"},
    {16021, "Szene"},
    {16022, "Handle: %d; Index: %d"},
};
TSprachUnit gUnit(kTexte);
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace Sprmavuszfktk472 {
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace Sprmavuszfktk472
