/*
 * Keeps the library's German texts in one constant table keyed by numeric id and serves them
 * through a single language unit built over that table. Initialize and Finalize are passed
 * straight to the unit, and Text asks the unit for one entry. Callers outside this file reach the
 * texts only through these three functions. The table and the unit are defined in one translation
 * unit, so the table is ready before the unit that reads it is built.
 */
#include "SprMavuRecoK472.h"

#include <SprachUnit.h>

namespace {
// Each entry pairs an id with its text, listed in ascending id order. Ids are distinct, but
// several texts repeat under different ids, so a caller must use the id it means:
// "Tastsensor-Funktion" is both 11013 and 12197, and "Szenen-Funktion" is both 11078 and 16028.
// Entries 11079, 16225 and 16717 carry a %d and 24221 a %s, which the caller fills in after
// fetching the text. Line breaks are stored exactly as the dialogs show them: "\n\r" pairs in
// 16714 and plain "\n" elsewhere.
constexpr TSprachText kTexte[] = {
    {200, "Nein"},
    {203, "Ein"},
    {11003, "Raumtemperatur"},
    {11009, "Anzeige von"},
    {11010, "Wechsel der Anzeige (0.5..127.5) * 1 sek"},
    {11011, "Ausgeschaltet"},
    {11012, "Eingeschaltet"},
    {11013, "Tastsensor-Funktion"},
    {11014, "Raumtemperaturregler-Funktion"},
    {11015, "Alarmfunktion nach Abziehen des Anwendermoduls"},
    {11016, "Schalttelegramm, 1 Bit"},
    {11018, "Datenformat"},
    {11019, "Schaltwert"},
    {11022, "1 s"},
    {11024, "3 s"},
    {11025, "Leuchtdauer der Betätigungsanzeige"},
    {11028, "Automatische Abschaltung"},
    {11031, "Display-Beleuchtung"},
    {11034, "Automatische Abschaltung Beleuchtung, Basis"},
    {11035, "Automatische Abschaltung Beleuchtung, Faktor (1..255)"},
    {11037, "Erste Bedienebene"},
    {11039, "Zugriff auf Bedienebenen"},
    {11042, "Display"},
    {11078, "Szenen-Funktion"},
    {11079, "Steuer-Funktion %d"},
    {11094, "Betriebs-LED"},
    {11095, "Automatische Abschaltung Betriebs-LED, Basis"},
    {11096, "Automatische Abschaltung Betriebs-LED, Faktor (1..255)"},
    {12197, "Tastsensor-Funktion"},
    {14198, "Raumtemperaturregler-Funktion"},
    {16028, "Szenen-Funktion"},
    {16225, "Steuerfunktion %d"},
    {16700, "Bei der Rekonstruktion der 'Display'-Parameter ist ein Fehler aufgetreten."},
    {16701, "Bei der Rekonstruktion der 'Raumtemperaturregler-Funktion'-Parameter ist ein Fehler aufgetreten."},
    {16702, "Bei der Rekonstruktion der 'Steuer-Funktion'-Parameter ist ein Fehler aufgetreten."},
    {16703, "Bei der Rekonstruktion der 'Szenen-Funktion'-Parameter ist ein Fehler aufgetreten."},
    {16704, "Bei der Rekonstruktion der 'Tastsensor-Funktion'-Parameter ist ein Fehler aufgetreten."},
    {16705, "Tastsensor 7oval Fläche für Rekonstruktion auslesen"},
    {16706, "Fehler beim Auslesen der Gruppenadress-Tabelle aus der BCU."},
    {16707, "Fehler beim Auslesen der Hardware-Info."},
    {16708, "Fehler beim Auslesen der Parameter aus dem Gerät."},
    {16709, "Speicher Bereich"},
    {16710, "Ob die Applikation des Geräts wieder läuft, ist nicht bekannt."},
    {16711, "Die Applikation des Geräts konnte nicht wieder gestartet werden und bleibt angehalten."},
    {16712, "Hardware-Info auslesen"},
    {16714, "Beim Auslesen des Tastsensor 7oval Fläche ist ein Fehler aufgetreten.\n\r\n\r Dies kann die folgenden "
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
    {24211, "Der Daten-Manager für die User-Software konnte nicht erstellt werden."},
    {24212, "Bei der Rekonstruktion der System-Parameter ist ein Fehler aufgetreten."},
    {24213, "Fehler beim Speichern der rekonstruierten Datensätze."},
    {24214, "Zielsystem identifizieren"},
    {24215, "BCU Maskenversion auslesen"},
    {24216, "Die Parameter aus dem Gerät auslesen."},
    {24217, "Fortschritt"},
    {24218, "Fehler beim Auslesen des Gerätes"},
    {24221, "Das Verzeichnis %s konnte nicht angelegt werden."},
    {24222, "Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden."},
    {24223, "Der Daten-Manager für die Objekte konnte nicht erstellt werden."},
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
    {24244, "Die Firmware des zu rekonstruierenden Gerätes wird von der Plugin-Software nicht unterstützt.\nBitte "
     "installieren Sie eine aktuelle Plugin-Software."},
    {24248, "Rekonstruktion"},
    {24256, "Beim Auslesen des Gerätes ist ein Fehler aufgetreten.\nMögliche Ursachen:\n- Kapazitätsüberlastung durch "
     "erhöhte Busbelastung\n- verringerte Ausführungsgeschwindigkeit der ETS (z.B. durch aktiviertes "
     "Protokoll-Logging, PC-Powermanagment)"},
    {24257, "Bitte überprüfen Sie die möglichen Ursachen und starten Sie den Vorgang erneut."},
    {24259, "Aktuelle ETS-Plugin-Firmware"},
    {24260, "Ermittelte Geräte-Firmware"},
};
// Built at namespace scope from the table. The table is constexpr and defined earlier in this
// file, so it is complete when this constructor reads it.
TSprachUnit gUnit(kTexte);
// Defined after gUnit in the same file, so gUnit is fully constructed before gUse is built over
// it. Both objects live until program exit.
TSprachUnitUse gUse(gUnit);
}  // namespace

namespace MavuRecoK472::SprMavuRecoK472 {
// Both calls are passed unchanged to the unit. Any loading or release of texts happens inside
// TSprachUnit.
void Initialize() { gUnit.Initialize(); }
void Finalize() { gUnit.Finalize(); }
// The header promises an empty string, not an error, for an id missing from the table.
const std::string& Text(int id) { return gUnit.Text(id); }
}  // namespace MavuRecoK472::SprMavuRecoK472
