/*
 * Holds the id/text pairs of the control-function language unit and registers them with one
 * TSprachUnit at static initialization. Initialize, Finalize and Text forward to that unit, so
 * every text lookup of the control function goes through gUnit.
 */
#include "Sprmavustrfktk472.h"

#include <SprachUnit.h>

namespace MavuStrFktK472 {
namespace {
// Ids run without gaps from 16200 to 16226 in ascending order; each SPR_STR_ id used by
// TSteuerFunktion must have an entry here.
constexpr TSprachText kTexte[] = {
    {16200, "Basistemperatur Wert überschreiten (1..255) * 0.1 K"},
    {16201, "Basistemperatur Wert unterschreiten (1..255) * 0.1 K"},
    {16202, "Datentyp"},
    {16203, "Funktion"},
    {16204, "Polarität Sperrobjekt"},
    {16205, "Sperrobjekt (z.B. Sonnen Sensor)"},
    {16206, "Telegrammverzögerung überschreiten (0..255) *  1 min; 0 = inaktiv"},
    {16207, "Telegrammverzögerung unterschreiten (0..255) *  1 min; 0 = inaktiv"},
    {16208, "Hinweis"},
    {16209, "Datentyp nicht gleich!"},
    {16210, "Wert bei Überschreiten"},
    {16211, "Wert bei Unterschreiten"},
    {16212, "Wert (0..255)"},
    {16213, "Wert (0..255)"},
    {16214,
     "Durch das Ändern des Datentyps müssen die dazugehoerigen Wertebereiche angepasst werden!\r\n"
     "Desweitern werden evtl. vorhandene Verbindungen vom Objekt getrennt!\r\n\r\nFortfahren?"},
    {16215, "0"},
    {16216, "Schalten"},
    {16217, "Wert"},
    {16218, "1"},
    {16219, "Invertiert (Sperren = 0)"},
    {16220, "Kein Wert versenden"},
    {16221, "Nicht Invertiert (Sperren = 1)"},
    {16222, "Schaltuhr"},
    {16223, "Temperaturabhängig"},
    {16224, "Wert"},
    {16225, "Steuerfunktion %d"},
    {16226, "Funktion nicht 'Temperaturabhängig'!"},
};
// Namespace-scope objects in one file are built in the order they are defined, so gUnit exists
// before gUse is constructed with it.
TSprachUnit gUnit(kTexte);
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace Sprmavustrfktk472 {
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
// Forwards to the unit, so the result only has meaning while gUnit exists, that is, for the
// lifetime of the library.
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace Sprmavustrfktk472
}  // namespace MavuStrFktK472
