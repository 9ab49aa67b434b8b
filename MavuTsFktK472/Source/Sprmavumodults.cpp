#include "Sprmavumodults.h"

#include <SprachUnit.h>

namespace {
constexpr TSprachText kTexte[] = {
    {12069, "Anzeige Tastenfunktion aktiv"},
    {12070, "Anzeige Tastenfunktion inaktiv"},
    {12075, "Betätigungsanzeige"},
    {12076, "Immer AUS"},
    {12077, "Immer EIN"},
    {12078, "Statusanzeige (Schaltobjekt)"},
    {12079, "Invertierte Statusanzeige (Schaltobjekt)"},
};
TSprachUnit gUnit(kTexte);
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace Sprmavumodults {
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace Sprmavumodults
