/*
 * Keeps the library's texts as a constant table of id and German text pairs, wraps that table in
 * one language unit object at namespace scope, and passes the three exported calls straight on to
 * that object. Text returns the reference the unit gives, with no copy.
 */
#include "Sprmavumodults.h"

#include <SprachUnit.h>

namespace {
// Each entry pairs an id from the header constants with its German text. The entries are not in id
// order. A %d marks where the caller formats in a rocker's number.
constexpr TSprachText kTexte[] = {
    {12069, "Anzeige Tastenfunktion aktiv"},
    {12070, "Anzeige Tastenfunktion inaktiv"},
    {12075, "Betätigungsanzeige"},
    {12076, "Immer AUS"},
    {12077, "Immer EIN"},
    {12078, "Statusanzeige (Schaltobjekt)"},
    {12079, "Invertierte Statusanzeige (Schaltobjekt)"},
    // Containers and setting objects
    {12028, "Polarität Sperrobjekt"},
    {12036, "Statusobjekt anzeigen über"},
    {12043, "Sperrverhalten"},
    {12044, "Verhalten wie Wippe"},
    {12052, "Wippe %d gesperrt?"},
    {12053, "Wippe %d: Wippen- oder Tastenfunktion"},
    {12066, "Einzelne Wippe gesperrt"},
    {12084, "Invertiert (Sperren = 0)"},
    {12085, "Invertierte linke und rechte Status-LED"},
    {12086, "Invertierte linke Status-LED"},
    {12087, "Invertierte rechte Status-LED"},
    {12088, "Linke und rechte LED immer AUS"},
    {12089, "Linke und rechte LED immer EIN"},
    {12090, "Linke und rechte Status-LED"},
    {12091, "Linke Status-LED"},
    {12099, "Nicht invertiert (Sperren = 1)"},
    {12103, "Ohne Funktion"},
    {12111, "Rechte Status-LED"},
    {12125, "Tasten"},
    {12126, "Tastsensor gesperrt"},
    {12127, "Tastsensor nicht gesperrt"},
    {12158, "Analogwertgeber"},
    {12159, "Dimmen"},
    {12160, "Jalousie"},
    {12161, "Keine Funktion"},
    {12162, "Lichtszenennebenstelle / -abruf"},
    {12163, "Raumtemperaturregler-Bedienung"},
    {12164, "Schalten"},
    {12165, "Schalten/Tasten"},
    {12166, "Wertgeber"},
    {12167, "Verhalten aller Wippen wie Wippe 2..%d?"},
    {12168, "Wippe"},
    {12169, "Wippe %d"},
    {12174, "Funktion der Taste"},
    {12175, "Funktion der Wippe"},
    {12176, "Universalwertgeber"},
    {12186, "Steuerfunktion-Bedienung"},
    {12187, "Heizungsuhr-Bedienung"},
    // End of containers and setting objects
};
// gUse is built from gUnit during static initialization. C++ builds namespace-scope objects of one
// file in declaration order, so gUnit must stay declared first.
TSprachUnit gUnit(kTexte);
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace Sprmavumodults {
// None of these calls adds checks of its own. Each does only what the unit's matching call does.
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace Sprmavumodults
