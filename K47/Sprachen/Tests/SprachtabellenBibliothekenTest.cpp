// The libraries' language units beside the program's: each library carries
// the units of the ranges it uses with the same ids and texts as the
// program, so an id never reads one text in the program and another in a
// library. The libraries load their units when they are loaded; the
// program's are started here as the program starts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DlgTexte.h"
#include "GezeigteTexte.h"
#include "SprIxarZielsystem.h"
#include "SprMavuBasicD.h"
#include "SprMavuRecoK472.h"
#include "Sprachtabellen.h"
#include "Sprcheckga.h"
#include "Spredit.h"
#include "Sprfehleranzeige.h"
#include "Sprk472compiler.h"
#include "Sprk472zielsystem.h"
#include "Sprmavuixaretsf.h"
#include "Sprmavuk472.h"
#include "Sprmavumodults.h"
#include "Sprmavurecobaseb.h"
#include "Sprmavurecok472.h"
#include "Sprmavurtrfktk472.h"
#include "Sprmavustrfktk472.h"
#include "Sprmavuszfktk472.h"

// The function libraries' units: their headers have the file names of the
// program's units, which the program's include path finds first, so the
// exported functions are declared here as their libraries define them.
namespace MavuK472::Sprmavuk472 {
const std::string& Text(int id);
}
namespace Sprmavumodults {
const std::string& Text(int id);
}
namespace Sprmavurtrfktk472 {
const std::string& Text(int id);
}
namespace Sprmavuszfktk472 {
const std::string& Text(int id);
}
namespace MavuStrFktK472::Sprmavustrfktk472 {
const std::string& Text(int id);
}

namespace {

using TTextFkt = std::string (*)(int);

struct TTextUnit {
  const char* Name;
  TTextFkt Text;
};

// Every unit of the program and of the libraries. The compiler's and the
// target system's tables are not exported by their libraries; their sources
// are compiled into this test.
const TTextUnit kAlleUnits[] = {
    {"K47 Spredit", [](int id) -> std::string { return K47::Spredit::Text(id); }},
    {"K47 Sprfehleranzeige", [](int id) -> std::string { return K47::Sprfehleranzeige::Text(id); }},
    {"K47 Sprmavuk472", [](int id) -> std::string { return K47::Sprmavuk472::Text(id); }},
    {"K47 Sprmavurecok472", [](int id) -> std::string { return K47::Sprmavurecok472::Text(id); }},
    {"K47 Sprmavumodults", [](int id) -> std::string { return K47::Sprmavumodults::Text(id); }},
    {"K47 Sprmavurtrfktk472", [](int id) -> std::string { return K47::Sprmavurtrfktk472::Text(id); }},
    {"K47 Sprmavuszfktk472", [](int id) -> std::string { return K47::Sprmavuszfktk472::Text(id); }},
    {"K47 Sprmavustrfktk472", [](int id) -> std::string { return K47::Sprmavustrfktk472::Text(id); }},
    {"K47 Sprmavuixaretsf", [](int id) -> std::string { return K47::Sprmavuixaretsf::Text(id); }},
    {"K47 Sprmavurecobaseb", [](int id) -> std::string { return K47::Sprmavurecobaseb::Text(id); }},
    {"K47 Sprcheckga", [](int id) -> std::string { return K47::Sprcheckga::Text(id); }},
    {"K47 dialog texts", [](int id) -> std::string { return K47::DlgText(id); }},
    {"MavuK472", [](int id) -> std::string { return MavuK472::Sprmavuk472::Text(id); }},
    {"MavuRecoK472", [](int id) -> std::string { return MavuRecoK472::SprMavuRecoK472::Text(id); }},
    {"MavuTsFktK472", [](int id) -> std::string { return Sprmavumodults::Text(id); }},
    {"MavuRtrFktK472", [](int id) -> std::string { return Sprmavurtrfktk472::Text(id); }},
    {"MavuSzFktK472", [](int id) -> std::string { return Sprmavuszfktk472::Text(id); }},
    {"MavuStrFktK472", [](int id) -> std::string { return MavuStrFktK472::Sprmavustrfktk472::Text(id); }},
    {"MavuBasicD", [](int id) -> std::string { return Sprmavubasicd::Text(id); }},
    {"IxarZielsystemD", [](int id) -> std::string { return IxarZielsystemD::SprIxarZielsystem(id); }},
    {"K472Compiler", [](int id) -> std::string { return K472Compiler::SprText(id); }},
    {"K472Zielsystem", [](int id) -> std::string { return K472Zielsystem::Sprk472zielsystem(id); }},
};

// The program's units are loaded for the test's duration, as at program start.
class SprachtabellenBibliotheken : public ::testing::Test {
 protected:
  void SetUp() override { K47::SprachtabellenInitialize(); }
  void TearDown() override { K47::SprachtabellenFinalize(); }
};

struct TBibliothekZeile {
  const char* Unit;
  TTextFkt Text;
  int Id;
  const char* Erwartet;
};

std::string Modults(int id) { return Sprmavumodults::Text(id); }
std::string Rtr(int id) { return Sprmavurtrfktk472::Text(id); }
std::string Sz(int id) { return Sprmavuszfktk472::Text(id); }
std::string Str(int id) { return MavuStrFktK472::Sprmavustrfktk472::Text(id); }
std::string K472(int id) { return MavuK472::Sprmavuk472::Text(id); }
std::string Reco(int id) { return MavuRecoK472::SprMavuRecoK472::Text(id); }

// Texts quoted with their ids that the libraries' units hold: the node names
// the program gives the controller's objects, the control functions and the
// scene function, and the scene questions, each at the id it is quoted with.
const TBibliothekZeile kBibliothekZeilen[] = {
    {"MavuK472", K472, 11000, "Display"},
    {"MavuK472", K472, 11003, "Raumtemperatur"},
    {"MavuRecoK472", Reco, 16700, "Bei der Rekonstruktion der 'Display'-Parameter ist ein Fehler aufgetreten."},
    {"MavuRecoK472", Reco, 14198, "Raumtemperaturregler-Funktion"},
    {"MavuRecoK472", Reco, 16225, "Steuerfunktion %d"},
    {"MavuTsFktK472", Modults, 12000, "Move-Step"},
    {"MavuTsFktK472", Modults, 12003, "Komfortbetrieb"},
    {"MavuRtrFktK472", Rtr, 14000, "Heizen"},
    {"MavuRtrFktK472", Rtr, 14004, "Stetige PI-Regelung"},
    {"MavuRtrFktK472", Rtr, 14196, "Heizungsuhr"},
    {"MavuRtrFktK472", Rtr, 14198, "Raumtemperaturregler-Funktion"},
    {"MavuRtrFktK472", Rtr, 14199, "Funktionalität"},
    {"MavuRtrFktK472", Rtr, 14200, "Raumtemperaturmessung"},
    {"MavuRtrFktK472", Rtr, 14201, "Sollwerte"},
    {"MavuRtrFktK472", Rtr, 14202, "Stellgrößen- und Status-Ausgabe"},
    {"MavuSzFktK472", Sz, 16000, "Ausgang %d"},
    {"MavuSzFktK472", Sz, 16005, "Jalousieposition"},
    {"MavuSzFktK472", Sz, 16015, "Maximale Anzahl an Lichtszenen ist erreicht."},
    {"MavuSzFktK472", Sz, 16016,
     "Die Datentypänderung des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Deaktivierung des Ausgangs "
     "zur Folge.\n\r\n\r"},
    {"MavuSzFktK472", Sz, 16017, "Soll der Datentyp geändert werden?"},
    {"MavuSzFktK472", Sz, 16018,
     "Die Änderung des Werte-Typs des Ausgangs %d hat in den folgenden\n\rLichtszenen eine Änderung der Werte zur "
     "Folge.\n\r\n\r"},
    {"MavuSzFktK472", Sz, 16019, "Soll der Werte-Typ geändert werden?"},
    {"MavuSzFktK472", Sz, 16027, "Szene"},
    {"MavuSzFktK472", Sz, 16028, "Szenen-Funktion"},
    {"MavuStrFktK472", Str, 16203, "Funktion"},
    {"MavuStrFktK472", Str, 16205, "Sperrobjekt (z.B. Sonnen Sensor)"},
    {"MavuStrFktK472", Str, 16225, "Steuerfunktion %d"},
};

}  // namespace

// Every text shown by its id is held at that id by a unit of the program or
// of a library; one that none holds is named with its id.
TEST_F(SprachtabellenBibliotheken, EveryTextShownByItsIdIsHeldByAUnit) {
  for (const K47Test::TGezeigterText& g : K47Test::kGezeigteTexte) {
    const bool gehalten = std::any_of(std::begin(kAlleUnits), std::end(kAlleUnits),
                                      [&g](const TTextUnit& u) { return u.Text(g.Id) == g.Text; });
    EXPECT_TRUE(gehalten) << "id " << g.Id << " \"" << g.Text << "\" is held by no unit";
  }
}

TEST_F(SprachtabellenBibliotheken, EachLibraryHoldsTheQuotedTextsAtTheirIds) {
  for (const TBibliothekZeile& z : kBibliothekZeilen) EXPECT_EQ(z.Text(z.Id), z.Erwartet) << z.Unit << " " << z.Id;
}

// Resource ids are 16 bits wide; every id of every unit is looked up, and an
// id whose units answer different texts names each unit with its text.
TEST_F(SprachtabellenBibliotheken, NoIdCarriesTwoTextsAcrossTheProgramAndTheLibraries) {
  int belegt = 0;
  for (int id = 0; id <= 0xFFFF; ++id) {
    std::map<std::string, std::vector<const char*>> texte;
    for (const TTextUnit& u : kAlleUnits) {
      const std::string text = u.Text(id);
      if (!text.empty()) texte[text].push_back(u.Name);
    }
    if (!texte.empty()) ++belegt;
    if (texte.size() < 2) continue;
    std::string bericht;
    for (const auto& [text, units] : texte) {
      bericht += "\n  \"" + text + "\" in";
      for (const char* name : units) bericht += std::string(" ") + name;
    }
    ADD_FAILURE() << "id " << id << " carries " << texte.size() << " texts:" << bericht;
  }
  // The walk reached the units at all: the program's own and the libraries'
  // ranges together hold far more than a thousand ids.
  EXPECT_GT(belegt, 1000);
}
