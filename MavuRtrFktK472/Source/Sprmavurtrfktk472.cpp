/*
 * Keeps this library's heating-clock and presence texts in one language unit; the three exported
 * functions pass loading, unloading and lookup by id on to it.
 */
#include "Sprmavurtrfktk472.h"

#include <SprachUnit.h>

namespace {
// Each id matches an SPR_ constant of the header.
constexpr TSprachText kTexte[] = {
    {14188, "Heizungsuhr"},
    {14189, "Heizungsuhr über Bus sperren"},
    {14190, "Invertiert (Sperren = 0)"},
    {14191, "Nicht invertiert (Sperren = 1)"},
    {14192, "Polarität Sperrobjekt"},
    {14204, "Heizungsuhr nicht aktiv!"},
    {14205, "Anwesenheitserfassung nicht 'Präsenztaste'!"},
};
TSprachUnit gUnit(kTexte);
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace Sprmavurtrfktk472 {
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace Sprmavurtrfktk472
