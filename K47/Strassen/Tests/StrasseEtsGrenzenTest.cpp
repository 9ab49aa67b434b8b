// The ETS download at the edges of what the project and the link carry:
// etshost starts the real program for a project whose device is a
// simulated K472. A group address out of range in the project database, a
// stored device record larger than the link's messages, and an ETS that is
// killed in the middle of a download each end in a clear failure, never in
// a wrong image reported as success or in a program that waits for ever.
#include "StrasseEtsProjekt.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace StrasseTest;

class StrasseEtsGrenzen : public TEtsProjektTest {
 protected:
  bool Sql(const std::string& anweisung) { return Lauf("sqlite3 " + Q(Projekt) + " \"" + anweisung + "\"").Rc == 0; }
};

// A sub-group number of 99999 (or a main or middle number beyond its bits)
// in the project database is no address: etshost calls the project damaged
// when the program reads it, and the download fails instead of sending the
// number cut to 16 bits (1/0/99999 became 17/6/159) to the device. So is a
// number stored as a text or a fraction (read as 0: 1/0/0) or beyond 32
// bits (read cut: 1/0/1). etshost refuses the session at that read, names
// the damage and ends the program at once (3), as every command on a
// damaged project fails.
TEST_F(StrasseEtsGrenzen, GroupAddressOutOfRangeFailsTheDownload) {
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  ASSERT_EQ(Sitzung("create-device 1\nlink 1 57 1/0/1\nstop\n").Rc, 0);
  struct TFall {
    const char* Anweisung;
    const char* Meldung;
  } faelle[] = {
      {"UPDATE subgroup SET number = 'abc'", "is damaged: it has the group address 1/0/'abc'"},
      {"UPDATE subgroup SET number = 1.5", "is damaged: it has the group address 1/0/'1.5'"},
      {"UPDATE subgroup SET number = 4294967297", "is damaged: it has the group address 1/0/4294967297"},
      {"UPDATE subgroup SET number = 99999", "is damaged: it has the group address 1/0/99999"},
      {"UPDATE subgroup SET number = 1; UPDATE middlegroup SET number = 8", "is damaged: it has the group address 1/8/1"},
      {"UPDATE middlegroup SET number = 0; UPDATE maingroup SET number = 16",
       "is damaged: a main group has the number 16"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Anweisung);
    ASSERT_TRUE(Sql(f.Anweisung));
    const TLauf l = Sitzung("download 1 3\nwait-end 60\n");
    EXPECT_EQ(l.Rc, 3) << l.Text;
    EXPECT_TRUE(Zeilen(l.Text, "K47: download result=").empty()) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, std::string("etshost: the session was refused: project file ") + Projekt + " " +
                                 f.Meldung)
                  .size(),
              1u)
        << l.Text;
    EXPECT_EQ(Anzahl(l.Text, "so the plug-in was ended"), 1u) << l.Text;
    // Nothing of the application reached the device.
    const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
    EXPECT_TRUE(std::all_of(st.Eeprom.begin(), st.Eeprom.end(), [](std::uint8_t b) { return b == 0xFF; }));
  }
  // The project commands refuse the damaged project as well.
  const TLauf gruppen = Host("groups " + Q(Projekt));
  EXPECT_EQ(gruppen.Rc, 3) << gruppen.Text;
  EXPECT_NE(gruppen.Text.find("is damaged: it has the group address 16/0/1"), std::string::npos) << gruppen.Text;
}

// A link to 0/0/0, which is no group address (the address dialogs refuse
// it, and so does etshost's add-group; a project of an older etshost can
// still hold it): the program names the linked object before anything is
// sent, and the download fails; neither the physical address nor the
// application reaches the device, the device's data in ETS stay as they
// were, and the program ends at once as after any download instead of
// waiting hidden for its close time-out (half an hour).
TEST_F(StrasseEtsGrenzen, LinkToGroupAddressZeroIsNamedBeforeTheDownload) {
  const TLauf refused = Host("add-group " + Q(Projekt) + " 0/0/0 Null");
  EXPECT_EQ(refused.Rc, 2) << refused.Text;
  EXPECT_NE(refused.Text.find("0/0/0 is no group address"), std::string::npos) << refused.Text;
  {
    auto db = EtsHost::TProjektDb::Oeffnen(Projekt);
    db.GruppenAdresseAnlegen(0, "Null");
  }
  ASSERT_EQ(Sitzung("create-device 1\nlink 1 57 0/0/0\nstop\n").Rc, 0);
  const std::string vorher = Host("blob " + Q(Projekt) + " 1").Text;
  const TLauf l = Sitzung("download 1 3\nwait-end 30\n");
  EXPECT_EQ(l.Rc, 0) << l.Text;
  EXPECT_NE(l.Text.find("Ungültige Gruppenadresse 0/0/0 verbunden mit den Objekten:\n57 Systemobjekt"),
            std::string::npos)
      << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "K47: download result=0").size(), 1u) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "wait-end: the plug-in ended").size(), 1u) << l.Text;
  EXPECT_EQ(Host("blob " + Q(Projekt) + " 1").Text, vorher);
  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_TRUE(std::all_of(st.Eeprom.begin(), st.Eeprom.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

// A stored device record larger than a message of the ETS link (9 MB and
// 20 MB against 8 MiB): etshost refuses the program's read instead of
// dropping the answer, and with it the session, as one whose project is
// damaged (3): it says why and ends the program at once, which neither
// waits for the answer nor downloads anything.
TEST_F(StrasseEtsGrenzen, OversizedDeviceRecordRefusesTheSessionAndEndsTheProgram) {
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  for (const char* groesse : {"9000000", "20000000"}) {
    SCOPED_TRACE(groesse);
    ASSERT_TRUE(Sql(std::string("UPDATE device SET blob = randomblob(") + groesse + ") WHERE id = 1"));
    const TLauf l = Sitzung("download 1 2\nwait-end 60\n");
    // The session ended by itself (timeout would answer 124).
    EXPECT_EQ(l.Rc, 3) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, VerweigertZeile(std::string("the stored data (BLOB) of device 1 have ") + groesse +
                                                 " bytes, more than the ETS link carries (8388544 bytes)"))
                  .size(),
              1u)
        << l.Text;
    EXPECT_TRUE(Zeilen(l.Text, "K47: download result=").empty()) << l.Text;
    const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
    EXPECT_TRUE(std::all_of(st.Eeprom.begin(), st.Eeprom.end(), [](std::uint8_t b) { return b == 0xFF; }));
  }
}

// The DB section of device 1's stored data, as etshost prints them.
std::string DbAbschnitt(const std::string& blob) {
  const auto a = blob.find("<DB>"), e = blob.find("</DB>");
  return a == std::string::npos || e == std::string::npos ? std::string() : blob.substr(a, e - a);
}

// Device data larger than the link carries, opened for editing after an
// earlier editing left an auto-save file, and copied: etshost refuses the
// session at the program's read of the data, says how large they are and
// ends the program at once (3), before it tries a new data area, offers
// the auto-save file or copies anything; the stored data stay.
TEST_F(StrasseEtsGrenzen, OversizedDeviceDataAreSaidToBeTooLarge) {
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  ASSERT_EQ(Host("add-device " + Q(Projekt) + " 1.1.6 --type 18 --buttons 4").Rc, 0);
  std::ofstream(Ordner / "bedienung.txt") << "close\n";
  const std::string bedienung = "export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; ";
  TLauf l = Lauf(bedienung + SitzungsBefehl("create-device 1\nedit-parameters 1\nstop\n"));
  ASSERT_EQ(Zeilen(l.Text, "K47: user close").size(), 1u) << l.Text;
  ASSERT_TRUE(Sql("UPDATE device SET blob = randomblob(9000000) WHERE id = 1"));
  const std::string zweites = Host("blob " + Q(Projekt) + " 2").Text;
  for (const char* skript : {"edit-parameters 1\nstop\n", "copy 2 1\nstop\n"}) {
    SCOPED_TRACE(skript);
    l = Lauf(bedienung + SitzungsBefehl(skript));
    EXPECT_EQ(l.Rc, 3) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, VerweigertZeile("the stored data (BLOB) of device 1 have 9000000 bytes, more than the ETS "
                                             "link carries (8388544 bytes)"))
                  .size(),
              1u)
        << l.Text;
    for (const char* nie : {"sind zu groß", "Das Gerät", "Es wird versucht einen neuen Datenbereich anzulegen", "Datei nicht gefunden",
                            "Letzte Datensicherung", "Import beendet", "K47: user close", ": result="})
      EXPECT_EQ(l.Text.find(nie), std::string::npos) << nie << "\n" << l.Text;
    const TLauf groesse = Lauf("sqlite3 " + Q(Projekt) + " \"SELECT length(blob) FROM device WHERE id = 1\"");
    EXPECT_EQ(groesse.Text, "9000000\n");
    EXPECT_EQ(Host("blob " + Q(Projekt) + " 2").Text, zweites);
  }
}

// A value of the project, of ETS's profile, of the program's settings or
// of the scripted user that the program cannot use is refused where it is
// read, with a message that names it; the device's stored data stay as
// they were, and a session in which etshost refused a damaged row of the
// project fails (3). Each case damages one value, runs a session and
// repairs it.
TEST_F(StrasseEtsGrenzen, DamagedValuesAreRefusedWhereTheyAreRead) {
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  ASSERT_EQ(Sitzung("create-device 1\nstop\n").Rc, 0);
  std::string vorher = DbAbschnitt(Host("blob " + Q(Projekt) + " 1").Text);
  ASSERT_NE(vorher.find("\"Tastsensor K472\",114,"), std::string::npos) << vorher;
  const auto sql = [this](const std::string& anweisung) { return "sqlite3 " + Q(Projekt) + " \"" + anweisung + "\""; };
  const auto profil = [this](const std::string& wert) {
    return std::string(ETSHOST_BIN) + " set-profile " + Q(Projekt) + " AppNumber 18 " + wert;
  };
  const fs::path ini = Home / "K47.ini", bild = Ordner / "fehlt" / "bild.png";
  const std::string taste61 = "WHERE device_id = 1 AND parameter_id IN (SELECT id FROM parameter WHERE display_order = 61)";
  struct TFall {
    std::string Name, Stoeren, Heilen, Skript, Bedienung, Meldung;
    bool Geoeffnet;  // the device is loaded all the same
    int Rc;          // etshost's exit code
  };
  const std::string bearbeiten = "edit-parameters 1\nstop\n";
  const TFall faelle[] = {
      {"device address 1.1.300", sql("UPDATE device SET address = 300 WHERE id = 1"),
       sql("UPDATE device SET address = 5 WHERE id = 1"), bearbeiten, "close\n",
       "is damaged: device 1 has the physical address 1.1.300 (area 0..15, line 0..15, device 0..255)", false, 3},
      {"area 16", sql("UPDATE area SET number = 16"), sql("UPDATE area SET number = 1"), bearbeiten, "close\n",
       "is damaged: device 1 has the physical address 16.1.5", false, 3},
      {"device address as text", sql("UPDATE device SET address = 'x5' WHERE id = 1"),
       sql("UPDATE device SET address = 5 WHERE id = 1"), bearbeiten, "close\n",
       "is damaged: device 1 has the physical address '1.1.x5', which is no number", false, 3},
      {"no such application", sql("PRAGMA foreign_keys = OFF; UPDATE device SET application_id = 99 WHERE id = 1"),
       sql("UPDATE device SET application_id = (SELECT MIN(id) FROM application) WHERE id = 1"), bearbeiten,
       "close\n", "is damaged: device 1 names the application 99, which the project does not hold", false, 3},
      {"no such line", sql("PRAGMA foreign_keys = OFF; UPDATE device SET line_id = 77 WHERE id = 1"),
       sql("UPDATE device SET line_id = (SELECT MIN(id) FROM line) WHERE id = 1"), bearbeiten, "close\n",
       "is damaged: device 1 lies in the line 77, which the project does not hold", false, 3},
      {"no such area", sql("PRAGMA foreign_keys = OFF; UPDATE line SET area_id = 9"),
       sql("UPDATE line SET area_id = (SELECT MIN(id) FROM area)"), bearbeiten, "close\n",
       "is damaged: device 1 lies in the line 1 of the area 9, which the project does not hold", false, 3},
      {"group levels 7", sql("UPDATE ets_info SET group_levels = 7"), sql("UPDATE ets_info SET group_levels = 3"),
       bearbeiten, "close\n", "is damaged: its group-address level count (group_levels) is '7' (2 or 3)", false, 3},
      {"255 buttons", sql("UPDATE device_param SET value = 255 " + taste61),
       sql("UPDATE device_param SET value = 4 " + taste61), bearbeiten, "close\n",
       "Ungültige Tastenanzahl in ETS-Parameter 61: 255 (1 bis 14)", false, 0},
      {"application number abc", profil("abc"), profil("6162"), "download 1 3\nwait-end 60\n", "",
       "Fehler: Applikation-Nummer 'abc' ist keine Zahl (ETS-Profil [AppNumber] 18)", true, 0},
      {"grid options no numbers",
       "printf '[Options]\\nGitternetzlinien=abc\\nGridColDefSize=breit\\nColorGridCell=rot\\n' > " +
           Q(ini.string()),
       "rm " + Q(ini.string()), bearbeiten, "close\n",
       "Gitternetzlinien=abc ist keine Zahl, es wird 1 verwendet.\nGridColDefSize=breit ist keine Zahl, es wird "
       "150 verwendet.",
       true, 0},
       {"grid options out of range",
        "printf '[Options]\\nGridAutoSize=maybe\\nGridColDefSize=-99999\\n' > " + Q(ini.string()),
        "rm " + Q(ini.string()), bearbeiten, "close\n",
        "GridAutoSize=maybe ist weder 0 (nein) noch eine andere Zahl (ja), es wird 1 verwendet.\nGridColDefSize=-99999 "
        "liegt außerhalb von 1 bis 1048575, es wird 150 verwendet.",
        true, 0},
      {"screenshot nowhere", "true", "true", bearbeiten, "screenshot " + bild.string() + "\nclose\n",
       "Das Bildschirmfoto kann nicht gespeichert werden:\n" + bild.string(), true, 0},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    ASSERT_EQ(Lauf(f.Stoeren).Rc, 0) << f.Stoeren;
    std::ofstream(Ordner / "bedienung.txt") << f.Bedienung;
    const TLauf l = Lauf("export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; " +
                         SitzungsBefehl(f.Skript));
    EXPECT_EQ(l.Rc, f.Rc) << l.Text;
    EXPECT_NE(l.Text.find(f.Meldung), std::string::npos) << l.Text;
    const bool bearbeitet = f.Geoeffnet && f.Skript.rfind("edit-parameters", 0) == 0;
    EXPECT_EQ(Zeilen(l.Text, "edit-parameters: result=1").size(), bearbeitet ? 1u : 0u) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, "download: result=1").size(), 0u) << l.Text;
    if (f.Name == "grid options no numbers") {
      // The defaults, not the damaged texts read as 0, are written back.
      const std::string geschrieben = Lies(ini);
      for (const char* zeile : {"\nGitternetzlinien=1\n", "\nColorGridCell=-2147483624\n"})
        EXPECT_NE(geschrieben.find(zeile), std::string::npos) << zeile << geschrieben;
    }
    ASSERT_EQ(Lauf(f.Heilen).Rc, 0) << f.Heilen;
    // A refused device is neither loaded nor written back; one that opened
    // is written back when it is handed back.
    const std::string nachher = DbAbschnitt(Host("blob " + Q(Projekt) + " 1").Text);
    if (!f.Geoeffnet) {
      EXPECT_EQ(nachher, vorher);
    }
    vorher = nachher;
  }
  // Nothing of the application reached the device.
  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_TRUE(std::all_of(st.Eeprom.begin(), st.Eeprom.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

// etshost killed in the middle of a download: the program treats the lost
// link as ETS closing it. The device it works on goes to its auto-save file
// and the program ends at once, not at its close time-out (30 minutes after
// a callback). The device, waiting in programming mode for its address, does
// not answer at the device's address, and the download tries to reach it
// 7500 times (some 15 minutes) where it would try 5 times: the download is
// there, waiting for the device, when the kill comes, however late.
TEST_F(StrasseEtsGrenzen, KilledEtsEndsTheProgramWithItsDataSaved) {
  ASSERT_EQ(Sitzung("create-device 1\nstop\n").Rc, 0);
  ASSERT_EQ(Host("set-profile " + Q(Projekt) + " ZielsystemEib MaxRepeatLayerUmschaltung 7500").Rc, 0);
  const fs::path autoSave = Home / "K472" / "AutoSave";
  fs::remove_all(autoSave);

  // The killed host's children come to this process, which waits for them.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  const std::string befehl = SitzungsBefehl("download 1 2\nwait-end 60\n", false);
  const pid_t host = ::fork();
  ASSERT_GE(host, 0);
  if (host == 0) {
    ::dup2(rohr[1], 1);
    ::dup2(rohr[1], 2);
    ::close(rohr[0]);
    ::close(rohr[1]);
    ::execl("/bin/sh", "sh", "-c", befehl.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(rohr[1]);
  std::string ausgabe;
  // Reads what arrives within `ms`; false at the end of the output.
  const auto lesen = [&](int ms) {
    pollfd p{rohr[0], POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return true;
    char puffer[4096];
    const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
    if (n <= 0) return false;
    ausgabe.append(puffer, static_cast<std::size_t>(n));
    return true;
  };
  // The download tries to reach the device once ETS's progress meter shows.
  bool offen = true;
  for (int i = 0; i < 1200 && offen && ausgabe.find("% ") == std::string::npos; ++i) offen = lesen(100);
  ASSERT_TRUE(offen) << ausgabe;
  ASSERT_EQ(ausgabe.find("K47: download result="), std::string::npos) << ausgabe;
  ASSERT_EQ(::kill(host, SIGKILL), 0);

  // The program's output ends when it ends; a generous upper bound far
  // below the close time-out.
  for (int i = 0; i < 900 && offen; ++i) offen = lesen(100);
  ::close(rohr[0]);
  EXPECT_FALSE(offen) << "the program still runs after 90 s\n" << ausgabe;
  // Every process of the session has ended; none is left behind.
  for (int i = 0; i < 300; ++i) {
    const pid_t r = ::waitpid(-1, nullptr, WNOHANG);
    if (r < 0 && errno == ECHILD) break;
    if (r == 0) ::poll(nullptr, 0, 100);
  }
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);

  EXPECT_NE(ausgabe.find("K47: ETS gone"), std::string::npos) << ausgabe;
  EXPECT_NE(ausgabe.find("K47: ends"), std::string::npos) << ausgabe;
  bool gesichert = false;
  std::error_code ec;
  // Each project keeps its auto-save files in a folder of its own.
  for (const auto& e : fs::recursive_directory_iterator(autoSave, ec))
    gesichert = gesichert || e.path().extension() == ".qks";
  EXPECT_TRUE(gesichert) << ausgabe;
}

}  // namespace
