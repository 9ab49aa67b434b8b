#include "SprMavuRecoK472.h"

#include <SprachUnit.h>

namespace {
constexpr TSprachText kTexte[] = {
    {16705, "Tastsensor 7oval Fläche für Rekonstruktion auslesen"},
    {16706, "Fehler beim Auslesen der Gruppenadress-Tabelle aus der BCU."},
    {16707, "Fehler beim Auslesen der Hardware-Info."},
    {16708, "Fehler beim Auslesen der Parameter aus dem Gerät."},
    {16709, "Speicher Bereich"},
    {16712, "Hardware-Info auslesen"},
    {16714,
     "Beim Auslesen des Tastsensor 7oval Fläche ist ein Fehler aufgetreten.\n\r\n\r Dies kann die folgenden "
     "Ursachen haben:\n\r- Das Plug-In wurde nicht in der Inbetriebnahme gestartet (nur ETS2).\n\r- Die "
     "Verbindung zum EIB ist gestört.\n\r- Das Gerät ist am EIB nicht vorhanden.\n\r- Physikalische Adresse "
     "stimmt nicht überein."},
    {16715, "Tastsensor 7oval Fläche"},
    {16716, "Das aufgesteckte Tastsensormodul ist\nnicht mit dem projektierten identisch!"},
    {16717, "Tastsensor 7oval %dfach Fläche"},
    {16718, "Unbekannter Versionstyp."},
    {16719, "Version"},
    {16720, "Falscher Versionstyp"},
    {16721, "Fehler"},
    {24214, "Zielsystem identifizieren"},
    {24215, "BCU Maskenversion auslesen"},
    {24216, "Die Parameter aus dem Gerät auslesen."},
    {24217, "Fortschritt"},
    {24218, "Fehler beim Auslesen des Gerätes"},
    {24221, "Das Verzeichnis %s konnte nicht angelegt werden."},
    {24228, "ETS"},
    {24229, "Gerät"},
    {24231, "Falscher Gerätetyp."},
    {24233, "Die Gruppenadress-Tabelle aus der BCU auslesen."},
    {24234, "Die BCU hat die falsche Maskenversion."},
    {24235, "SyncRate auslesen"},
    {24236, "Das Gerät hat die falsche SyncRate."},
    {24237, "ConfigDes auslesen"},
    {24238, "Das Gerät hat die falsche ConfigDes."},
    {24239, "Bootloader-ID auslesen"},
    {24240, "Das Gerät hat die falsche Bootloader-ID"},
    {24242, "Falsche Geräte-Version"},
    {24244,
     "Die Firmware des zu rekonstruierenden Gerätes wird von der Plugin-Software nicht unterstützt.\nBitte "
     "installieren Sie eine aktuelle Plugin-Software."},
    {24248, "Rekonstruktion"},
    {24256,
     "Beim Auslesen des Gerätes ist ein Fehler aufgetreten.\nMögliche Ursachen:\n- Kapazitätsüberlastung durch "
     "erhöhte Busbelastung\n- verringerte Ausführungsgeschwindigkeit der ETS (z.B. durch aktiviertes "
     "Protokoll-Logging, PC-Powermanagment)"},
    {24257, "Bitte überprüfen Sie die möglichen Ursachen und starten Sie den Vorgang erneut."},
    {24259, "Aktuelle ETS-Plugin-Firmware"},
    {24260, "Ermittelte Geräte-Firmware"},
};
TSprachUnit gUnit(kTexte);
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace MavuRecoK472::SprMavuRecoK472 {
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace MavuRecoK472::SprMavuRecoK472
