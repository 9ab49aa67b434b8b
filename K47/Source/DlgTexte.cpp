// The dialogs' own texts (German, as the program shows them), consulted
// after the program's language unit.
#include "DlgTexte.h"

#include <map>

#include "Spredit.h"

namespace K47 {
namespace {

// A function-local static, built on the first call and returned by reference afterwards.
// References into it stay valid for the rest of the program.
const std::map<int, std::string>& Tabelle() {
  // Ids are the keys, and several ids carry the same text under different numbers: 9014 and 9016,
  // 9048 and 9099, 9026, 9170 and 9237, 9074 and 9089, and 9023 and 9155. Each id is looked up on
  // its own, so changing one entry leaves its twins unchanged. An '&' marks the next letter as the
  // control's keyboard accelerator, and "\n" breaks the line in the dialog. The weekday texts 9157
  // to 9164 end in a blank. Entry 11071 is a file-type filter in "description|pattern" form.
  static const std::map<int, std::string> kTexte = {
      {9003, "Automatische Feldaktivierung"},
      {9004, "&Automatische Aktivierung"},
      {9005, "Zu aktivierendes Feld aus Zeile"},
      {9006, "Ü&bernehmen"},
      {9007, "&Hinzufügen"},
      {9008, "Abbre&chen"},
      {9009, "&Löschen"},
      {9010, "B&earbeiten"},
      {9011, "&Ok"},
      {9012, "&Hilfe"},
      {9013, "Heizungsuhr-Schaltzeiten"},
      {9014, "Bearbeiten-Modus"},
      {9015, "Steuerfunktion-Schaltzeiten"},
      {9016, "Bearbeiten-Modus"},
      {9021, "Schaltzeiten beim nächsten Download überschreiben"},
      {9023, "Betriebsmodus"},
      {9024, "Datentyp"},
      {9025, "Nr."},
      {9026, "Wert"},
      {9027, "Tag"},
      {9028, "Zeit"},
      {9032, "Data wurde nicht gespeichert."},
      {9036, "&Zurücksetzen"},
      {9048, "Fehler"},
      {9065, "Mit Gruppenadresse verbinden"},
      {9066, "Bitte neue oder existierende\nGruppenadresse eingeben:"},
      {9067, "Adresse"},
      {9068, "Name"},
      {9073, "Minuten"},
      {9074, "Optionen"},
      {9075, "Datenbank überprüfen"},
      {9076, "Automatisch Speichern alle:"},
      {9078, "Farbeinstellungen"},
      {9079, "Tabelle: Allgemeine Felder"},
      {9080, "Tabelle: 'Read Only' Felder"},
      {9081, "Tabelle: Hintergrund"},
      {9082, "Tabelle: Titelfelder"},
      {9083, "Vorschau"},
      {9084, "Standard Spaltenbreite"},
      {9085, "Automatische Spaltenbreite"},
      {9086, "Spalten"},
      {9087, "Gitternetzlinien anzeigen"},
      {9088, "Tabelle"},
      {9089, "Optionen"},
      {9099, "Fehler"},
      {9120, "Objekt nicht gefunden."},
      {9133, "%s ist keine gültige Zeitangabe!"},
      {9137, "Datei nicht gefunden."},
      {9144, "Geben Sie den Namen der Gruppenadresse ein."},
      {9145, "Gruppenadresse anlegen"},
      {9154, "&Benutzerdefiniert"},
      {9155, "Betriebsmodus"},
      {9157, "Di "},
      {9158, "Do "},
      {9159, "Freie Speicherplätze:"},
      {9160, "Fr "},
      {9161, "Mi "},
      {9162, "Mo "},
      {9163, "Sa "},
      {9164, "So "},
      {9165, "Steuerfunktion"},
      {9166, "&Täglich"},
      {9167, "Wochentage"},
      {9168, "Uhrzeit"},
      {9169, "&Werktage (Mo-Fr)"},
      {9170, "Wert"},
      {9171, "Wochen&ende"},
      {9230, "Frost-/Hitzeschutz"},
      {9231, "Komfort-Betrieb"},
      {9232, "Nacht-Betrieb"},
      {9233, "Schalten"},
      {9234, "Standby-Betrieb"},
      {9235, "Steuerfunktion 1"},
      {9236, "Steuerfunktion 2"},
      {9237, "Wert"},
      {9239, "Start"},
      {9241, "Es wurde eine ungültige Gruppenadresse eingegeben!"},
      {9250, "Gehe zu Objekt"},
      {9251, "Objektnummer:"},
      {9263, "Globale Parameter"},
      {9264, "Kennung anzeigen"},
      {11045, "Am &Gerät änderbare Szenen beibehalten"},
      {11059, "Fehler: Initialisierungsdatei"},
      {11060, "Compiler"},
      {11061, "Initialisierungsvorlage"},
      {11062, "keine"},
      {11063, "Benutzer fragen"},
      {11064, "Folgende Datei benutzen:"},
      {11065, "Hardware"},
      {11066, "Firmware-Datei"},
      {11067, "Firmware-Version"},
      {11068, "Download"},
      {11069, "Beim nächsten Download: &alles übertragen"},
      {11070, "Wiederholungen"},
      {11071, "Alle Dateien (*.*)|*.*"},
      {11072, "Initialisierungsdatei auswählen"},
      {11076, "Bei dem Import werden aus der Vorlage alle Daten inklusive der verbundenen ETS-Gruppenadressen "
               "berücksichtigt."},
      {11077, "Die projektieren Daten werden importiert, ETS-Gruppenadressen werden nicht berücksichtigt."},
      {11080, "Hinweis vor jedem &Firmware-Upgrade anzeigen"},
      {11081, "Am &Gerät änderbare Parameter beibehalten"},
      {11087, "Import &mit ETS-Gruppenadressen"},
      {11088, "&Import ohne ETS-Gruppenadressen"},
      {11089, "Vorlage importieren"},
  };
  // The same map object is returned on every call; lookups never insert into it, so it never
  // grows.
  return kTexte;
}

}  // namespace

// An empty text from the language unit counts as missing, so the own table is asked next. In that
// case the returned reference points into static storage: either the table entry or the shared
// empty string.
const std::string& DlgText(int id) {
  const std::string& programm = Spredit::Text(id);
  if (!programm.empty()) return programm;
  // One static empty string serves every unknown id, so even a failed lookup yields a reference
  // that outlives the call.
  static const std::string kLeer;
  const auto& tabelle = Tabelle();
  const auto it = tabelle.find(id);
  // An id present in neither source gives the empty string, never an exception or an inserted
  // entry.
  return it == tabelle.end() ? kLeer : it->second;
}

}  // namespace K47
