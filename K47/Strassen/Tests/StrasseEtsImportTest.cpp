// The three roads that bring stored data into a device, run by etshost with
// the real program on a simulated K472: ETS's import of an exported device,
// the restore of the saved copy from the window, a new device's init file.
// Data whose DB section holds no device system record, but the display's
// record typed as one, are refused with one message before the device
// changes: its records, and the image the download compiles from them,
// stay those of the device as it was (for the new device, those it has
// without an init file).
#include "StrasseEtsProjekt.h"

#include <K472Datentypen.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

namespace {

using namespace StrasseTest;

const char* const kRefused = "Die Daten enthalten keinen vollständigen Abschnitt DB.";

// The data with the device system's record taken out of the DB section and
// the display's record typed as the device system in its place.
std::string DisplayAlsSystem(const std::string& daten) {
  const auto von = daten.find("<DB>"), bis = daten.find("</DB>");
  if (von == std::string::npos || bis == std::string::npos) return daten;
  const auto anfang = daten.find('\n', von) + 1;
  std::string db;
  for (auto p = anfang; p < bis;) {
    const auto ende = daten.find('\n', p) + 1;
    std::string zeile = daten.substr(p, ende - p);
    p = ende;
    TDatenStruktur r;
    if (zeile[0] != '#') {
      r.Fill(zeile.substr(0, zeile.find_last_not_of("\r\n") + 1));
      if (r.Typ == ncK472System) continue;
      if (r.Typ == ncK472Display) {
        r.Typ = ncK472System;
        zeile = r.GetDatensatz() + "\r\n";
      }
    }
    db += zeile;
  }
  return daten.substr(0, anfang) + db + daten.substr(bis);
}

class StrasseEtsImport : public TEtsProjektTest {
 protected:
  // The record lines of device 1's DB section in ETS. The device system's
  // secondary record is written anew, under a new Handle, whenever the
  // device is opened in the window or downloaded: that Handle, and the Next
  // of the device system that names it, are left out.
  std::vector<std::string> Saetze() {
    std::vector<TDatenStruktur> saetze = DbSaetze(Host("blob " + Q(Projekt) + " 1").Text);
    std::set<std::int32_t> folgen;
    for (TDatenStruktur& r : saetze)
      if (r.Typ == ncK472System) folgen.insert(std::exchange(r.Next, 0));
    std::vector<std::string> zeilen;
    for (TDatenStruktur& r : saetze) {
      if (folgen.count(r.Handle)) r.Handle = 0;
      zeilen.push_back(r.GetDatensatz());
    }
    return zeilen;
  }
  // The user EEPROM that a download of device 1 in that mode compiles
  // (empty when nothing was compiled); the settings file then holds the
  // debug copy alone.
  std::vector<std::uint8_t> Bild(int modus) {
    MitKompilatKopie();
    const TLauf l = Sitzung("download 1 " + std::to_string(modus) + "\nwait-end 60\n");
    EXPECT_EQ(Zeilen(l.Text, "K47: download result=1").size(), 1u) << l.Text;
    return HexAbschnitt(Lies(Kopie), "UserSoftwareEeprom", 0x48C);
  }
};

// The device a road must leave: the new device of the init file built as
// without it, like device 1 of a twin project created without one; the
// device that ETS's import and the restore find kept as it was. ETS's
// import answers failure (0); the restore and the init file are roads
// inside a callback that itself succeeds: the opened device is handed back,
// the new device is built.
TEST_F(StrasseEtsImport, TheDisplayRecordTypedAsTheDeviceSystemIsRefusedOnEveryRoad) {
  // The twin, with a per-user folder of its own: its device 1 created,
  // exported and downloaded (the simulated device then holds the address
  // 1.1.5 that both projects give it).
  const std::string projekt = Projekt, zwilling = (Ordner / "zwilling.etsprj").string();
  const fs::path home = Home;
  ProjektAnlegen(zwilling, DeviceSim::LoadDeviceState(Zustand));
  ASSERT_FALSE(HasFatalFailure());
  Projekt = zwilling;
  Home = Ordner / "home-zwilling";
  fs::create_directories(Home);
  ASSERT_EQ(Sitzung("create-device 1\nexport 1\n").Rc, 0);
  const std::vector<std::string> neu = Saetze();
  const std::vector<std::uint8_t> bild = Bild(3);
  Projekt = projekt;
  Home = home;
  ASSERT_GT(neu.size(), 3u);
  ASSERT_EQ(bild.size(), 0x48Cu);
  const std::string daten = Lies(Ordner / "zwilling-ets" / "1.qkp");
  const std::string falsch = DisplayAlsSystem(daten);
  ASSERT_NE(falsch, daten);

  const fs::path initDatei = Ordner / "init.qk18";
  const struct {
    const char* Strasse;
    std::function<fs::path()> Datei;  // where the road reads its data, made ready for it
    std::string Einstellungen, Skript, Bedienung, Ergebnis, Folge;
    bool NeuesGeraet;
  } faelle[] = {
      {"init file", [&] { return initDatei; },
       "[Initialisierung]\nModus_qk18=2\nCreateIniFile_qk18=" + initDatei.string() + "\n", "create-device 1\n",
       "import-choice with-ga\n", "create-device: result=1", "Die Initialisierung erfolgt ohne weitere Daten.", true},
      {"ETS import", [&] { return Ordner / "p-ets" / "1.qkp"; }, "", "import 1\n", "", "import: result=0",
       "Folgendes Gerät konnte nicht wiederhergestellt werden.", false},
      // The copy is saved when the device is handed back from the window.
      {"restore of the saved copy",
       [&] {
         EXPECT_EQ(Sitzung("edit-parameters 1\n", "close\n").Rc, 0);
         return Datei(".qks");
       },
       "", "edit-parameters 1\n", "answer yes\naction ARestoreSaveCopy\nclose\n", "edit-parameters: result=1",
       "K47: user close", false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Strasse);
    const fs::path datei = f.Datei();
    ASSERT_FALSE(datei.empty());
    const std::vector<std::string> soll = f.NeuesGeraet ? neu : Saetze();
    MitKompilatKopie(f.Einstellungen);
    std::ofstream(datei, std::ios::binary) << falsch;
    const TLauf l = Sitzung(f.Skript, f.Bedienung);
    EXPECT_EQ(l.Rc, 0) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, f.Ergebnis).size(), 1u) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, kRefused).size(), 1u) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, f.Folge).size(), 1u) << l.Text;
    EXPECT_EQ(Saetze(), soll);
    EXPECT_EQ(Bild(2), bild);
  }
}

}  // namespace
