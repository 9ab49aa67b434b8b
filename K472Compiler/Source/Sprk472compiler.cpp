#include "Sprk472compiler.h"

#include <map>

namespace K472Compiler {
namespace {

struct TEintrag {
  int Id;
  const char* Text;
};

// Ids of the range that the compiler never shows are loaded as empty texts.
constexpr TEintrag kTabelle[] = {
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

int& UseCount() {
  static int count = 0;
  return count;
}

std::map<int, std::string>& Texte() {
  static std::map<int, std::string> texte;
  return texte;
}

// Loads the table when the library is loaded.
struct TLader {
  TLader() { InitSprk472compiler(); }
  ~TLader() { ExitSprk472compiler(); }
} gLader;

}  // namespace

void InitSprk472compiler() {
  if (UseCount()++ > 0) return;
  for (int id = 21000; id <= 21052; ++id) Texte()[id];
  for (const TEintrag& e : kTabelle) Texte()[e.Id] = e.Text;
}

void ExitSprk472compiler() {
  if (UseCount() == 0 || --UseCount() > 0) return;
  Texte().clear();
}

const std::string& SprText(int id) {
  static const std::string leer;
  const auto it = Texte().find(id);
  return it == Texte().end() ? leer : it->second;
}

}  // namespace K472Compiler
