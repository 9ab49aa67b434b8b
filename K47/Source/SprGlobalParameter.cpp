/*
 * Finds the text for a dialog id. The language unit is asked first, and any non-empty answer from
 * it wins. Otherwise the built-in table below is searched, and an id in neither source yields an
 * empty string.
 */
#include "SprGlobalParameter.h"

#include <LogFkt.h>

#include "Spredit.h"

namespace K47::SprGlobalParameter {
namespace {

// One built-in text: a text id paired with the German string shown for it.
struct TEintrag {
  int Id;
  const char* Text;
};

// Ids of these dialogs that the language unit does not carry.
constexpr TEintrag kTexte[] = {
    {9008, "Abbre&chen"},
    {9011, "&Ok"},
    {9017, "Hinweis"},
    {9037, "Gerät"},
    {9043, "Bestätigen"},
    {9099, "Fehler"},
    {9106, "Fehler: Paramater wurde nicht in der ETS-Datenbank gefunden."},
    {9107, "Fehler: Parameter konnte nicht aus der ETS-Datenbank gelesen werden."},
    {9128, "Unbekannte Version"},
    {9130, "Fehler beim Schreiben der Datei."},
    {9137, "Datei nicht gefunden."},
    {9174, "Lade ETS Daten..."},
    {9223, "Parameter Hilfe"},
    {9226, "Projekt"},
    {9243, "Version"},
    {9244, "Versions-Überprüfung"},
    {9245, "Erwartete Version"},
    {9259, "Alle Dateien"},
    {9260, "Text-Dateien"},
    {9261, "&Speichern unter..."},
    {9262, "Globale Parameter"},
    {9266, "Status"},
    {9267, "Geräte auswählen"},
    {9268, "&Weiter"},
    {9269, "&Drucken..."},
    {9270, "&Zurück"},
    {9271, "&Alle"},
    {9272, "Beschreibung"},
    {9274, "Produkt nicht kompatibel"},
    {9275, "Produkt nicht bearbeitet"},
    {9276, "Fehler"},
    {9277, "Ok"},
    {9278, "Nicht geänderte Produkte:"},
    {9279, "Erfolgreich geänderte Produkte:"},
    {9280, "Keine gleichartige Parametrierung gefunden!"},
    {9281, "Status \"Globale Parameter\""},
    {9282, "RTF-Dateien"},
    {9283, "-.-.-"},
    {9284, "Phys.Adr."},
    {9285, "Produkt"},
    {9286, "Die Parameter der ausgewählten Geräte werden global angepasst.\n\nFortfahren?"},
    {11073, "Vorschau"},
};

}  // namespace

std::string Text(int id) {
  LOG_FKT("SprGlobalParameter::Text");
  // An empty result counts as missing, so the table answers instead; for example, id 9262 gives
  // "Globale Parameter" when the language unit has no text for it.
  const std::string& text = Spredit::Text(id);
  if (!text.empty()) return text;
  // A linear scan in table order, so the first entry with a matching id is the one returned.
  for (const TEintrag& e : kTexte)
    if (e.Id == id) return e.Text;
  return std::string();
}

}  // namespace K47::SprGlobalParameter
