/*
 * Supplies this library's German user texts by numeric id. The table holds the status steps, meter
 * captions and error messages, and is registered with a language unit when the library loads.
 * SprIxarZielsystem looks each text up there. The ids form one contiguous block from 2200 to 2265
 * with one entry per id, so a text that appears twice still has two ids.
 */
#include "SprIxarZielsystem.h"

#include <SprachUnit.h>

namespace IxarZielsystemD {

namespace {
// The library's texts, ids 2200 to 2265. Texts that occur twice are separate entries.
constexpr TSprachText kTexte[] = {
    {2200, "Adresse"},
    {2201, "Alles"},
    {2202, "Aufbereitung"},
    {2203, "BCU beschreiben"},
    {2204, "BCU ConfigDes lesen"},
    {2205, "BCU ConfigDes schreiben"},
    {2206, "Daten für BCU zusammenstellen"},
    {2207, "Abbruch durch Benutzer"},
    {2208, "Hersteller überprüfen"},
    {2209, "BCU Maskenversion überprüfen"},
    {2210, "Checksumme überprüfen"},
    {2211, "Daten-Cluster erstellen"},
    {2212, "Daten"},
    {2213, "Daten erfassen"},
    {2214, "Anwendung starten"},
    {2215, "Anwendung anhalten"},
    {2216, "Bootloader-Mode starten"},
    {2217, "Bootloader-Mode verlassen"},
    {2218, "Device wählen"},
    {2219, "Speicher auswählen"},
    {2220, "Download"},
    {2221, "Download-EIB"},
    {2222, "Download-RS232"},
    {2223, "EIB"},
    {2224, "falsche Bootloader-ID"},
    {2225, "Fehler bei der Kommunikation über den EIB!"},
    {2226, "unerwarteter Fehler"},
    {2227, "falsche Hardware-ID"},
    {2228, "Fehler im Treiber: THexFileData"},
    {2229, "BCU nicht zu erreichen, bitte prüfen Sie die physikalische Adresse."},
    {2230, "Falscher Hersteller-Code!"},
    {2231, "Die physikalische Adresse konnte nicht geschrieben werden!"},
    {2232, "falsche BCU Maskenversion"},
    {2233, "Fast"},
    {2234, "Fehler in der Zielsystem-Kommunikation"},
    {2235, "Gerät"},
    {2236, "System-Info einlesen"},
    {2237, "Ist"},
    {2238, "Download konnte nicht korrekt beendet werden!"},
    {2239, "Das Medium ist nicht definiert!"},
    {2240, "e2i wird nicht unterstützt!"},
    {2241, "EIB wird nicht unterstützt!"},
    {2242, "LON wird nicht unterstützt!"},
    {2243, "RS232 wird nicht unterstützt!"},
    {2244, "Das gewählte Medium ist nicht bekannt!"},
    {2245, "%u. Versuch"},
    {2246, "Module einlesen"},
    {2247, "Normal"},
    {2248, "alte Daten lesen"},
    {2249, "pysikalische Adresse programmieren"},
    {2250, "Projekt-ID entwerten"},
    {2251, "Projekt-ID schreiben"},
    {2252, "BCU ConfigDes lesen"},
    {2253, "BCU SyncRate lesen"},
    {2254, "BCU wird neu gestartet"},
    {2255, "Programmierung der physikalischen Adresse über RS232 ist nicht möglich!"},
    {2256, "Soll"},
    {2257, "speichern"},
    {2258, "Übertragung"},
    {2259, "BCU ConfigDes schreiben"},
    {2260, "BCU SyncRate schreiben"},
    {2261, "Zielsystem"},
    {2262, "Zielsystem-BCU auslesen"},
    {2263, "mit Zielsystem verbinden"},
    {2264, "EIB-Zielsystem"},
    {2265, "RS232-Zielsystem"},
};
// The unit is built over the constant table. gUse refers to gUnit, so gUnit must stay declared
// above it: namespace-scope objects in one file are initialized in declaration order.
TSprachUnit gUnit(kTexte);
// Loaded when the library is loaded, released when it is unloaded.
TSprachUnitUse gUse(gUnit);
}  // namespace

// Looks the id up in gUnit and hands back the unit's text by reference. Callers in this library
// pass symbolic ids, such as SPR_ZIELSYSTEM for the meter's first line.
const std::string& SprIxarZielsystem(int id) { return gUnit.Text(id); }

}  // namespace IxarZielsystemD
