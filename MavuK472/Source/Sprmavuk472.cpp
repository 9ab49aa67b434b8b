/*
 * Holds the German texts of the device system object and its display settings as an id-to-text
 * table and serves them by id through one exported lookup. The table is handed to a language unit
 * object at static initialization, and a second object is built on that unit, so both exist before
 * any caller asks for a text.
 */
#include "Sprmavuk472.h"

#include <SprachUnit.h>

namespace MavuK472 {
namespace {
// Ids ascend with gaps (no 11008, nothing between 11039 and 11055); each id matches one constant
// in the header, and entry 11079 keeps a %d for the caller to fill with the function's number.
constexpr TSprachText kTexte[] = {
    {11000, "Display"},
    {11001, "Außentemperatur"},
    {11002, "Außen/Uhr"},
    {11003, "Raumtemperatur"},
    {11004, "Raum/Außen/Uhr"},
    {11005, "Raum/Außen"},
    {11006, "Raum/Uhr"},
    {11007, "Uhrzeit"},
    {11009, "Anzeige von"},
    {11010, "Wechsel der Anzeige (0.5..127.5) * 1 sek"},
    {11011, "Ausgeschaltet"},
    {11012, "Eingeschaltet"},
    {11013, "Tastsensor-Funktion"},
    {11014, "Raumtemperaturregler-Funktion"},
    {11015, "Alarmfunktion nach Abziehen des Anwendermoduls"},
    {11016, "Schalttelegramm, 1 Bit"},
    {11017, "Wertetelegramm, 1 Byte, EIS 6"},
    {11018, "Datenformat"},
    {11019, "Schaltwert"},
    {11020, "Wert"},
    {11021, "Wert zurücksetzen"},
    {11022, "1 s"},
    {11023, "2 s"},
    {11024, "3 s"},
    {11025, "Leuchtdauer der Betätigungsanzeige"},
    {11026, "EIN"},
    {11027, "AUS"},
    {11028, "Automatische Abschaltung"},
    {11029, "Schalten über Objekt (Objekt = 1 : AUS)"},
    {11030, "Schalten über Objekt (Objekt = 1 : EIN)"},
    {11031, "Display-Beleuchtung"},
    {11032, "0,5 s"},
    {11033, "5 s"},
    {11034, "Automatische Abschaltung Beleuchtung, Basis"},
    {11035, "Automatische Abschaltung Beleuchtung, Faktor (1..255)"},
    {11036, "Keine Bedienung"},
    {11037, "Erste Bedienebene"},
    {11038, "Alle Bedienebenen"},
    {11039, "Zugriff auf Bedienebenen"},
    {11055, "Beim Löschen des Objektes in der ETS ist ein Fehler aufgetreten."},
    {11078, "Szenen-Funktion"},
    {11079, "Steuer-Funktion %d"},
    {11083, "Solltemperatur"},
    {11084, "Soll/Uhr"},
    {11085, "Soll/Außen/Uhr"},
    {11086, "Soll/Außen"},
    {11094, "Betriebs-LED"},
    {11095, "Automatische Abschaltung Betriebs-LED, Basis"},
    {11096, "Automatische Abschaltung Betriebs-LED, Faktor (1..255)"},
};
// Defined before gUse because gUse is built from it; within one file, namespace-scope objects are
// initialized in order of definition.
TSprachUnit gUnit(kTexte);
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace Sprmavuk472 {
// Forwards straight to gUnit's lookup; no lookup work is done here.
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace Sprmavuk472
}  // namespace MavuK472
