// The rows each of the program's language units must hold, read after the
// program has started all units together.
#include <gtest/gtest.h>

#include <string>

#include "Sprachtabellen.h"
#include "Sprcheckga.h"
#include "Spredit.h"
#include "Sprfehleranzeige.h"
#include "Sprmavuixaretsf.h"
#include "Sprmavuk472.h"
#include "Sprmavumodults.h"
#include "Sprmavurecobaseb.h"
#include "Sprmavurecok472.h"
#include "Sprmavurtrfktk472.h"
#include "Sprmavustrfktk472.h"
#include "Sprmavuszfktk472.h"

namespace {

// One expected row: the unit's name, used only in failure messages, that unit's lookup function,
// an id, and the text the lookup must give for it.
struct TZeile {
  const char* Unit;
  // Each unit's Text function takes an id and returns a reference to its string, so one pointer
  // type serves every unit listed below.
  const std::string& (*Text)(int);
  int Id;
  const char* Erwartet;
};

// A sample of rows from every unit, not whole tables. Texts with %d, %s or \n\r are compared
// literally, so Text must return them unformatted, exactly as stored.
const TZeile kZeilen[] = {
    {"Spredit", K47::Spredit::Text, 9038, "DisplayOrder"},
    {"Spredit", K47::Spredit::Text, 9044, "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"},
    {"Spredit", K47::Spredit::Text, 9051, "ETS-Datenbank überprüfen."},
    {"Spredit", K47::Spredit::Text, 9175, "Lade Gruppenadressen..."},
    {"Spredit", K47::Spredit::Text, 9185, "Funktion der Tasten/Wippen anpassen?"},
    {"Spredit", K47::Spredit::Text, 9186, "Werte der Parameter der Tasten/Wippenfunktionen anpassen?"},
    {"Sprfehleranzeige", K47::Sprfehleranzeige::Text, 1, "&Ok"},
    {"Sprfehleranzeige", K47::Sprfehleranzeige::Text, 2, "&Details >>"},
    {"Sprfehleranzeige", K47::Sprfehleranzeige::Text, 3, "<< &Details"},
    {"Sprfehleranzeige", K47::Sprfehleranzeige::Text, 6, "Zeile"},
    {"Sprmavuk472", K47::Sprmavuk472::Text, 11000, "Display"},
    {"Sprmavuk472", K47::Sprmavuk472::Text, 11003, "Raumtemperatur"},
    {"Sprmavuk472", K47::Sprmavuk472::Text, 11044, "TOLVA Brannwik"},
    {"Sprmavurecok472", K47::Sprmavurecok472::Text, 16700,
     "Bei der Rekonstruktion der 'Display'-Parameter ist ein Fehler aufgetreten."},
    {"Sprmavumodults", K47::Sprmavumodults::Text, 12000, "Move-Step"},
    {"Sprmavumodults", K47::Sprmavumodults::Text, 12003, "Komfortbetrieb"},
    {"Sprmavurtrfktk472", K47::Sprmavurtrfktk472::Text, 14000, "Heizen"},
    {"Sprmavurtrfktk472", K47::Sprmavurtrfktk472::Text, 14004, "Stetige PI-Regelung"},
    {"Sprmavuszfktk472", K47::Sprmavuszfktk472::Text, 16000, "Ausgang %d"},
    {"Sprmavuszfktk472", K47::Sprmavuszfktk472::Text, 16005, "Jalousieposition"},
    {"Sprmavuszfktk472", K47::Sprmavuszfktk472::Text, 16015, "Maximale Anzahl an Lichtszenen ist erreicht."},
    {"Sprmavuszfktk472", K47::Sprmavuszfktk472::Text, 16016,
     "Die Datentypänderung des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Deaktivierung des Ausgangs zur "
     "Folge.\n\r\n\r"},
    {"Sprmavuszfktk472", K47::Sprmavuszfktk472::Text, 16017, "Soll der Datentyp geändert werden?"},
    {"Sprmavuszfktk472", K47::Sprmavuszfktk472::Text, 16018,
     "Die Änderung des Werte-Typs des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Änderung der Werte zur "
     "Folge.\n\r\n\r"},
    {"Sprmavuszfktk472", K47::Sprmavuszfktk472::Text, 16019, "Soll der Werte-Typ geändert werden?"},
    {"Sprmavustrfktk472", K47::Sprmavustrfktk472::Text, 16203, "Funktion"},
    {"Sprmavustrfktk472", K47::Sprmavustrfktk472::Text, 16205, "Sperrobjekt (z.B. Sonnen Sensor)"},
    {"Sprmavuixaretsf", K47::Sprmavuixaretsf::Text, 1000, "unsichtbar"},
    {"Sprmavuixaretsf", K47::Sprmavuixaretsf::Text, 1001, "1 Bit"},
    {"Sprmavuixaretsf", K47::Sprmavuixaretsf::Text, 1022, "Sendende Gruppenadresse"},
    {"Sprmavuixaretsf", K47::Sprmavuixaretsf::Text, 1047, "%s [%s]"},
    {"Sprmavurecobaseb", K47::Sprmavurecobaseb::Text, 24205, "Hex-File (*.x19)|*.x19|Alle Dateien (*.*)|*.*;"},
    {"Sprmavurecobaseb", K47::Sprmavurecobaseb::Text, 24206, "Geräte-Image rekonstruieren"},
    {"Sprcheckga", K47::Sprcheckga::Text, 8000, "Ist-Adresse"},
    {"Sprcheckga", K47::Sprcheckga::Text, 8001, "Soll-Adresse"},
    {"Sprcheckga", K47::Sprcheckga::Text, 8004, "fehlt"},
};

}  // namespace

// Starts all units through the one shared entry point, not each unit's own Initialize. The second
// loop holds only if no other start of any of these units is still open, because Spredit's own
// test shows that a unit keeps its texts until its last Finalize.
TEST(Sprachtabellen, EveryUnitHoldsItsRowsOnceTheProgramHasStartedThem) {
  K47::SprachtabellenInitialize();
  // The unit name and id are streamed into the failure message, so a failing row names itself, for
  // example "Spredit 9044".
  for (const TZeile& z : kZeilen) EXPECT_EQ(z.Text(z.Id), z.Erwartet) << z.Unit << " " << z.Id;
  K47::SprachtabellenFinalize();
  // After the shared Finalize, every sampled id must give the empty string again; a unit left
  // loaded fails here.
  for (const TZeile& z : kZeilen) EXPECT_EQ(z.Text(z.Id), "") << z.Unit << " " << z.Id;
}
