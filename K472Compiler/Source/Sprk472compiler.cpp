/*
 * Holds the compiler's text table and the one TSprachUnit that serves it. SprText looks ids up in
 * that unit. Init and Exit forward to its Initialize and Finalize. A file-scope TSprachUnitUse
 * ties the unit's loading to the lifetime of the library.
 */
#include "Sprk472compiler.h"

#include <SprachUnit.h>

namespace K472Compiler {
namespace {

// Ids are not contiguous: 21010, 21014, 21015, 21017, 21021, 21033, 21034 and 21038 to 21044 have
// no entry. Adding a text means adding its id and string as one pair here.
constexpr TSprachText kTabelle[] = {
    {21001, "Compiler"},
    {21002, "Linker"},
    {21003, "BCU Firmware einlesen"},
    {21004, "Ergebnis speichern"},
    {21005, "fertig"},
    {21006, "Fehler: Datei lesen"},
    {21007, "User Firmware einlesen"},
    {21008, "Fehler: keine BCU Firmware-Version vorhanden"},
    {21009, "Fehler: kein BCU Firmware-Pfad vorhanden"},
    {21011, "Fehler: kein USER Firmware-Pfad vorhanden"},
    {21012, "'NewData' in Datei schreiben"},
    {21013, "Schreibfehler: New-Data"},
    {21016, "Compiler initialisieren"},
    {21018, "Geräteparameter einlesen"},
    {21019, "Tastenparameter einlesen"},
    {21020, "Objekttabelle einlesen"},
    {21022, "Geräteparameter compilieren"},
    {21023, "Tastenparameter compilieren"},
    {21024, "Objekttabelle erstellen"},
    {21025, "Compilerdaten auffüllen"},
    {21026, "Gruppenadresstabelle einlesen"},
    {21027, "Gruppenadresstabelle erstellen"},
    {21028, "Verbindungstabelle einlesen"},
    {21029, "Verbindungstabelle erstellen"},
    {21030, "ETS Datenbank vorbereiten"},
    {21031, "Fehler: keine Applikation-Nummer"},
    {21032, "Fehler: keine Versions-Nummer"},
    {21035, "Regler-Parameter einlesen"},
    {21036, "Regler-Parameter erstellen"},
    {21037, "Abzugsalarm einlesen"},
    {21045, "Szenen-Parameter einlesen"},
    {21046, "Heizungsuhr-Parameter einlesen"},
    {21047, "Steuerfunktion-Parameter einlesen"},
    {21048, "Steuerfunktion-Parameter erstellen"},
    {21049, "Heizungsuhr-Parameter erstellen"},
    {21050, "Szenen-Parameter erstellen"},
    {21051, "Projekt-ID einlesen"},
    {21052, "Projekt-ID erstellen"},
};

// Must stay declared before gUse, which takes it by reference. Namespace-scope objects in one file
// are constructed in declaration order and destroyed in reverse, so gUnit exists before gUse and
// outlives it.
TSprachUnit gUnit(kTabelle);
// Loaded with the library, released when it is unloaded.
TSprachUnitUse gUse(gUnit);

}  // namespace

// Forwarded as-is; any counting of repeated calls happens inside TSprachUnit.
void InitSprk472compiler() { gUnit.Initialize(); }
void ExitSprk472compiler() { gUnit.Finalize(); }
// Returns a reference owned by gUnit, so callers must not keep it past ExitSprk472compiler or
// library unload.
const std::string& SprText(int id) { return gUnit.Text(id); }

}  // namespace K472Compiler
