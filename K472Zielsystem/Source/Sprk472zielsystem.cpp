/*
 * Looks up a fixed table of user-facing texts by resource id, built once on first use; an id with
 * no entry gives an empty string.
 */
#include "Sprk472zielsystem.h"

#include <map>

namespace K472Zielsystem {

namespace {
// A function-local static is built on the first call, with initialization the language makes
// thread-safe, and every later call returns that same map, even from another file's static
// initializer.
const std::map<int, std::string>& Tabelle() {
  // Some texts hold one or two "%X.%X" markers, which callers replace in order with version
  // strings. For example, the word 0x0123 becomes "1.2": high byte 1, then the high nibble of the
  // low byte, 2.
  static const std::map<int, std::string> t = {
      {23001, "Die Applikation des Geräts konnte nicht wieder gestartet werden und bleibt angehalten."},
      {23002, "Applikation wird gestartet"},
      {23003, "Applikation anhalten"},
      {23004, "Ob die Applikation des Geräts wieder läuft, ist nicht bekannt."},
      {23014, "Download wurde durch den Benutzer abgebrochen!"},
      {23015, "Tastsensor 7oval Fläche"},
      {23016, "Daten einlesen"},
      {23017, "Daten speichern"},
      {23018, "Download"},
      {23032, "Speicher aufräumen"},
      {23033, "Exception"},
      {23035, "falsche Bootloader-Version"},
      {23037, "Unbekanntes Zielsystem"},
      {23042, "Istwert"},
      {23048, "Projekt-ID lesen"},
      {23055, "Sollwert"},
      {23057, "System-Info lesen"},
      {23060, "nicht spezifizierter Abbruch"},
      {23072, "Zielsystem"},
      {23074, "Hardware-Info lesen"},
      {23076, "Das aufgesteckte Geraet ist kein Tastsensor 7oval Fläche!"},
      {23077, "Das aufgesteckte Tastsensormodul ist\nnicht mit dem projektierten identisch!"},
      {23078, "Firmwareupdate mit diesem Tastsensor nicht möglich!"},
      {23079,
       "Um den projektierten Tastsensor programmieren zu koennen,\nmuss eine neuere Firmware (Version: %X.%X) in das "
       "Geraet\nprogrammiert werden!"},
      {23080, "Dieser Vorgang kann einige Minuten dauern!"},
      {23081, "Fortfahren?"},
      {23082,
       "Um den projektierten Tastsensor programmieren zu können,\nmuss die im Gerät vorhandene Firmware (Version: "
       "%X.%X)\ndurch eine neuere Firmware (Version: %X.%X) ausgetauscht werden!"},
      {23083,
       "Um den projektierten Tastsensor programmieren zu können,\nmuss die im Gerät vorhandene Firmware (Version: "
       "%X.%X)\ndurch eine ältere Firmware (Version: %X.%X) ausgetauscht werden!"},
      {23084, "Diesen Hinweis vor jedem &Firmware-Upgrade anzeigen"},
      {23085,
       "Tastsensormodul kann nicht angesprochen werden!\n\nPrüfen Sie bitte, ob das Tastsensormodul\nauf den "
       "Busankoppler gesteckt ist!"},
      {23087, "Anwender-Parameter zur Szenen-Funktion lesen"},
      {23094, "Anwender-Parameter zur Regler-Funktion lesen"},
      {23095, "Anwender-Parameter zur Heizungsuhr lesen"},
      {23096, "Anwender-Parameter zur Steuerfunktion 1 lesen"},
      {23097, "Anwender-Parameter zur Steuerfunktion 2 lesen"},
      {23100, "Die im Gerät vorhandene Firmware (Version: %X.%X)\nstimmt mit der zu programmierenden überein!"},
      {23101, "Überschreiben?"},
      {23103, "Das angeschlossenen Gerät kann von\ndieser Inbetriebnahme-Software nicht programmiert werden!"},
  };
  // Returned by const reference, so lookups never copy the map.
  return t;
}
}  // namespace

std::string Sprk472zielsystem(int id) {
  const auto it = Tabelle().find(id);
  // Both calls to Tabelle() return the same object, so comparing `it` against its end() is valid.
  // An unused id such as 23005 gives an empty string.
  return it == Tabelle().end() ? std::string() : it->second;
}

}  // namespace K472Zielsystem
