/*
 * Keeps the base library's texts in one table-backed language unit; Initialize, Finalize and Text
 * each pass straight to that unit.
 */
#include "SprMavuBasicD.h"

#include <SprachUnit.h>

namespace {
// Ids run from 200 to 214, one for each SPR_ constant of the header, in the same order.
constexpr TSprachText kTexte[] = {
    {200, "Nein"},
    {201, "Ja"},
    {202, "Aus"},
    {203, "Ein"},
    {204, "Gesperrt"},
    {205, "Freigegeben"},
    {206, "1-Telegramm"},
    {207, "0-Telegramm"},
    {208, "Datenquelle für den Import wurde nicht gefunden."},
    {209, "Es wurden keine gültigen Daten gefunden."},
    {210, "Gesuchter Datensatz nicht gefunden.\nHandle:"},
    {211, "Nicht ändern"},
    {212, "Ändern"},
    {213, ""},
    {214, "* "},
};
TSprachUnit gUnit(kTexte);
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace Sprmavubasicd {
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace Sprmavubasicd
