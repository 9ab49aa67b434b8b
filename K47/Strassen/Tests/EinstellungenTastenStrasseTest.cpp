// The push-button family end to end: etshost starts the real program on
// an eight-button K472, a scripted user sets buttons and rockers away from
// their defaults in the project window (dimming and blinds on buttons, a
// universal value transmitter and blinds on rockers, a rocker's status
// LEDs, the disable behaviour) and switches the module-removal alarm on;
// ETS links the alarm object, the device is downloaded to the simulated
// device, read back and rebuilt, and the rebuilt push-button records are
// compared with those the user made.
#include <DatenStruktur.h>

#include <cstdlib>
#include <map>

#include "StrasseEtsProjekt.h"

namespace {

using namespace StrasseTest;

const TDatenStruktur* TastenErster(const std::map<std::int32_t, TDatenStruktur>& saetze, int typ, int parent = -1,
                                   int nummer = -1) {
  for (const auto& [handle, ds] : saetze)
    if (ds.Typ == typ && (parent < 0 || ds.Parent == parent) && (nummer < 0 || ds.Param5 == nummer)) return &ds;
  return nullptr;
}

std::vector<std::int32_t> TastenFelder(const TDatenStruktur& ds) {
  return {ds.Param3,  ds.Param4,  ds.Param5,  ds.Param6,  ds.Param7,  ds.Param8,  ds.Param9,
          ds.Param10, ds.Param11, ds.Param12, ds.Bool3,   ds.Bool4,   ds.Bool5,   ds.Bool6,
          ds.Bool7,   ds.Bool8,   ds.Bool9};
}
// The names of those fields, for the messages.
const char* const kTastenFeldNamen[] = {"Param3",  "Param4", "Param5", "Param6", "Param7", "Param8",
                                        "Param9",  "Param10", "Param11", "Param12", "Bool3", "Bool4",
                                        "Bool5",   "Bool6",  "Bool7",  "Bool8",  "Bool9"};

class EinstellungenTastenStrasse : public TEtsProjektTest {
 protected:
  // One session of the program with a scripted user.
  TLauf MitBedienung(const std::string& skript, const std::string& bedienung) {
    const fs::path datei = Ordner / "bedienung.txt";
    std::ofstream(datei) << bedienung;
    ::setenv("K47_BEDIENUNG", datei.string().c_str(), 1);
    ::setenv("K47_UHR_SCHRITT", "20000", 1);
    TLauf l = Sitzung(skript);
    ::unsetenv("K47_BEDIENUNG");
    ::unsetenv("K47_UHR_SCHRITT");
    return l;
  }
};

// The user's settings, row by row as the project window shows them: the
// rows of a button or rocker are its name (0), its function (1) and then
// the function's rows; a combo is chosen by the entry's position.
const char* const kTastenBedienung =
    "action AExpandAll\n"
    // The module-removal alarm on.
    "select-text Tastsensor K472\n"
    "combo 5 1\n"
    // Pairs 3 and 4 become rockers.
    "select-text Betätigung\n"
    "combo 1 2\n"
    "combo 2 2\n"
    "action AExpandAll\n"
    // Button 3: dimming brighter by 12.5 %, LED always on, no stop
    // telegram, 200 ms x 200, repeated every 2 s.
    "select-text Taste 3 [Schalten/Tasten]\n"
    "combo 1 2\n"
    "combo 2 1\n"
    "combo 3 1\n"
    "combo 4 3\n"
    "combo 5 0\n"
    "combo 6 1\n"
    "spin 7 200\n"
    "combo 8 1\n"
    "combo 9 6\n"
    // Button 4: blinds move-step, down, LED always off, slats 500 ms x 0.
    "select-text Taste 4 [Schalten/Tasten]\n"
    "combo 1 3\n"
    "combo 2 0\n"
    "combo 3 0\n"
    "combo 4 0\n"
    "combo 5 2\n"
    "spin 6 0\n"
    "cell 1 2\n"
    // Rocker 3: universal value transmitter, every value away from its
    // default.
    "select-text Wippe 3 [Schalten]\n"
    "combo 1 4\n"
    "combo 2 1\n"
    "combo 3 1\n"
    "spin 4 15\n"
    "combo 5 4\n"
    "spin 6 255\n"
    "spin 7 1\n"
    "spin 8 3\n"
    "spin 9 100\n"
    "spin 10 200\n"
    "cell 1 2\n"
    "action AExpandAll\n"
    // Its status: inverted left LED.
    "select-text Status Wippe 3\n"
    "combo 0 4\n"
    // Rocker 4: blinds move-step, left down, slats 200 ms x 255.
    "select-text Wippe 4 [Schalten]\n"
    "combo 1 3\n"
    "combo 2 0\n"
    "combo 3 1\n"
    "combo 4 1\n"
    "spin 5 255\n"
    "cell 1 2\n"
    // Disable behaviour: single rockers, not inverted, rocker 3 locked.
    "select-text Sperren\n"
    "combo 0 0\n"
    "combo 1 1\n"
    "combo 3 1\n"
    "close\n";

// What the image cannot carry of these settings: fields the device keeps
// no bytes for in the state the user left them, by record type.
struct TTastenOhneBild {
  int Typ;
  const char* Feld;
  const char* Grund;
};
const TTastenOhneBild kTastenOhneBild[] = {
    {6909, "Param8", "the darker step of a button that only dims brighter is not read back"},
    {6910, "Param8", "the short/long time base of move-step blinds is not read back"},
    {6910, "Param9", "the short/long time factor of move-step blinds is not read back"},
    {6919, "Param4", "the short/long time base of move-step blinds is not read back"},
    {6919, "Param5", "the short/long time factor of move-step blinds is not read back"},
};
bool TastenOhneBild(int typ, const std::string& feld) {
  for (const auto& o : kTastenOhneBild)
    if (o.Typ == typ && feld == o.Feld) return true;
  return false;
}

TEST_F(EinstellungenTastenStrasse, ButtonsAndRockersAwayFromTheirDefaultsComeBackFromTheDevice) {
  ASSERT_EQ(Host("add-device " + Q(Projekt) + " 1.1.6 --type 18 --buttons 8").Rc, 0);
  ASSERT_EQ(Host("add-group " + Q(Projekt) + " 1/2/3 Alarm").Rc, 0);
  std::ofstream(Home / "K47.ini") << "[Options]\nEnableReconstruction=1\n[Reconstruction]\nSaveRecoDataInFile=1\n";

  // The user's settings, the alarm object (24) linked, the download.
  const TLauf lauf = MitBedienung("create-device 2\nedit-parameters 2\nlink 2 24 1/2/3\ndownload 2 3\nwait-end 60\n",
                                  kTastenBedienung);
  EXPECT_EQ(lauf.Text.find("not understood"), std::string::npos) << lauf.Text;
  // The compiler finds the alarm object the program makes for the switched
  // on module-removal alarm; missing it, the compile fails the download.
  EXPECT_EQ(lauf.Text.find("oiAlarmAbzug"), std::string::npos) << lauf.Text;
  ASSERT_EQ(Zeilen(lauf.Text, "K47: download result=1").size(), 1u) << lauf.Text;
  const auto vorher = DbSaetzeNachHandle(Host("blob " + Q(Projekt) + " 2").Text);
  const TDatenStruktur* system = TastenErster(vorher, 114);
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->Bool5) << "the alarm is on";

  // Read back and rebuilt.
  const TLauf lesen = MitBedienung("edit-parameters 2\nstop\n", "read-device-image\nclose\n");
  const fs::path bild = Datei(".x19");
  ASSERT_FALSE(bild.empty()) << lesen.Text;
  const TLauf reko = Sitzung("reconstruct 2 6162 2 " + bild.string() + "\nstop\n");
  const fs::path kopie = Datei(".qkr");
  ASSERT_FALSE(kopie.empty()) << reko.Text;
  const auto nachher = DbSaetzeNachHandle(Lies(kopie));

  // Pairs: what the user set, then the push-button records compared field
  // by field.
  const auto vergleiche = [&](const TDatenStruktur* soll, const TDatenStruktur* ist, const std::string& was) {
    ASSERT_NE(soll, nullptr) << was;
    ASSERT_NE(ist, nullptr) << was << " was not rebuilt";
    EXPECT_EQ(ist->Typ, soll->Typ) << was;
    const auto a = TastenFelder(*soll), b = TastenFelder(*ist);
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!TastenOhneBild(soll->Typ, kTastenFeldNamen[i])) {
        EXPECT_EQ(b[i], a[i]) << was << " (" << soll->Typ << ") " << kTastenFeldNamen[i];
      }
    }
  };
  const TDatenStruktur* betaetigung = TastenErster(vorher, 6904);
  ASSERT_NE(betaetigung, nullptr);
  EXPECT_EQ(betaetigung->Param4, 2);
  EXPECT_EQ(betaetigung->Param5, 2);
  const TDatenStruktur* betaetigungNeu = TastenErster(nachher, 6904);
  ASSERT_NE(betaetigungNeu, nullptr);
  for (auto [soll, ist] : {std::pair{betaetigung->Param3, betaetigungNeu->Param3},
                           std::pair{betaetigung->Param4, betaetigungNeu->Param4},
                           std::pair{betaetigung->Param5, betaetigungNeu->Param5}})
    EXPECT_EQ(ist, soll) << "actuation";
  vergleiche(TastenErster(vorher, 6903), TastenErster(nachher, 6903), "disable behaviour");
  EXPECT_TRUE(TastenErster(vorher, 6903)->Bool5) << "rocker 3 locked";
  for (int k : {3, 4}) {
    const TDatenStruktur* t = TastenErster(vorher, 6905, -1, k);
    const TDatenStruktur* tNeu = TastenErster(nachher, 6905, -1, k);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(tNeu, nullptr) << "button " << k;
    EXPECT_EQ(tNeu->Param4, t->Param4) << "function of button " << k;
    vergleiche(&vorher.at(t->Param3), nachher.count(tNeu->Param3) ? &nachher.at(tNeu->Param3) : nullptr,
               "button " + std::to_string(k));
  }
  EXPECT_EQ(vorher.at(TastenErster(vorher, 6905, -1, 3)->Param3).Typ, 6909);
  EXPECT_EQ(vorher.at(TastenErster(vorher, 6905, -1, 4)->Param3).Typ, 6910);
  for (int n : {3, 4}) {
    const TDatenStruktur* w = TastenErster(vorher, 6915, -1, n);
    const TDatenStruktur* wNeu = TastenErster(nachher, 6915, -1, n);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(wNeu, nullptr) << "rocker " << n;
    EXPECT_EQ(wNeu->Param4, w->Param4) << "function of rocker " << n;
    vergleiche(&vorher.at(w->Param3), nachher.count(wNeu->Param3) ? &nachher.at(wNeu->Param3) : nullptr,
               "rocker " + std::to_string(n));
    vergleiche(TastenErster(vorher, 6921, w->Handle), TastenErster(nachher, 6921, wNeu->Handle),
               "status of rocker " + std::to_string(n));
  }
  EXPECT_EQ(vorher.at(TastenErster(vorher, 6915, -1, 3)->Param3).Typ, 6931);
  EXPECT_EQ(vorher.at(TastenErster(vorher, 6915, -1, 4)->Param3).Typ, 6919);
  EXPECT_EQ(TastenErster(vorher, 6921, TastenErster(vorher, 6915, -1, 3)->Handle)->Param3, 4);
}

}  // namespace
