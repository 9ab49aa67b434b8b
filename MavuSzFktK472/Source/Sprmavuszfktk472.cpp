/*
 * Keeps the scene unit's texts by id in a constant table and hands them out through a language
 * unit. Initialize and Finalize forward to that unit, and Text reads a text by id from it,
 * returning a reference held by the unit.
 */
#include "Sprmavuszfktk472.h"

#include <SprachUnit.h>

namespace {
// Each id appears once; Text looks texts up by these ids.
constexpr TSprachText kTexte[] = {
    {16000, "Ausgang %d"},
    {16001, "Datentyp"},
    {16002, "Schalten"},
    {16003, "Wert"},
    {16004, "Jalousie"},
    {16005, "Jalousieposition"},
    {16006, "0..100 %"},
    {16007, "0..255"},
    {16008,
     "Durch das Ausschalten der Lichtszenen-Funktion werden alle\n\rvorhandenen Lichtszenen gelöscht.\n\r\n\r"
     "Soll die Lichtszenen-Funktion ausgeschaltet werden?"},
    {16009, "Achtung"},
    {16010, "Werte-Typ"},
    {16011, "Ausgang senden"},
    {16012, "Hinweis"},
    {16013, "Allgemein"},
    {16014, "Bezeichnung"},
    // The program's notice and questions about the scenes, at the ids it
    // shows them by.
    {16015, "Maximale Anzahl an Lichtszenen ist erreicht."},
    {16016,
     "Die Datentypänderung des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Deaktivierung des Ausgangs "
     "zur Folge.\n\r\n\r"},
    {16017, "Soll der Datentyp geändert werden?"},
    {16018,
     "Die Änderung des Werte-Typs des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Änderung der Werte zur "
     "Folge.\n\r\n\r"},
    {16019, "Soll der Werte-Typ geändert werden?"},
    {16020, "Ab"},
    {16021, "Auf"},
    {16022, "Handle: %d; Index: %d"},
    {16023, "Wert (0..100) * 1 %"},
    {16024, "Wert (0..255)"},
    {16027, "Szene"},
    {16028, "Szenen-Funktion"},
};
TSprachUnit gUnit(kTexte);
// Built after gUnit, as both are defined in this order in one file.
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace Sprmavuszfktk472 {
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace Sprmavuszfktk472
