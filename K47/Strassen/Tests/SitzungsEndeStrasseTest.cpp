// However an edit session ends, the next open finds ETS and the stored
// data in agreement: every communication object's record (806) names an
// object ETS holds by its number and ETS id, with ETS's link, and ETS holds
// no object without a record. The change: ETS refuses the controller's
// switch-off at display order 3160 (a device parameter deleted), and the
// give-back makes the controller's linked objects anew in ETS under new
// ids. What the session wrote lasts where the program stored the device's
// data or handed it back with success; every other end leaves ETS as it
// was at the last such point, which is where the stored data are.
// Before the session the user linked two objects in ETS to group addresses
// of their own: button 3's (0), which the change leaves, and the
// setpoint's (31), which the switch-off removes and the give-back makes
// anew; the setpoint once more after the last open, so that the stored
// data lack that link when the session opens the device. Whatever the end,
// ETS keeps the links, and after the next open the stored records name
// them too. Where ETS takes the switch-off, the
// program is killed while the change is open: ETS goes back to the last
// lasting point with every object and link.
#include "StrasseAbgleich.h"

#include <K472Felder.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace SitzungsEndeTest {

using namespace StrasseTest;

struct TEndeFall {
  const char* Name;
  const char* Bedienung;  // the scripted user's commands in the edit
  const char* Skript;     // etshost's callbacks
  const char* Toeten;     // killed once the window shows the change: "K47", "etshost" or nobody
  int Rc;                 // etshost's exit code (-1: killed)
  bool Bleibt;            // ETS is as it was before the session
  bool Verweigert = true; // ETS refuses the switch-off
};
void PrintTo(const TEndeFall& f, std::ostream* os) { *os << f.Name; }

constexpr const char* Aenderung = "select 1\nanswer yes\ncombo 1 0\nshow-window\n";

const TEndeFall EndeFaelle[] = {
    {"SavedClose", "select 1\nanswer yes\ncombo 1 0\nclose\n", "edit-parameters 1\nstop\n", "", 0, false},
    {"Discarded", "select 1\nanswer yes\ncombo 1 0\ndiscard\n", "edit-parameters 1\nstop\n", "", 0, true},
    // The import of the device's own export switches the controller off
    // on its way, which ETS refuses: the import gives the device back and
    // answers failure.
    {"CallbackAnsweredFailure", "import-choice with-ga\n", "export 1\nimport 1\nstop\n", "", 0, true},
    // The give-back's first new object damages device 1's row (a trigger):
    // the session is refused where the program next reads it, and the
    // program ended at once; nothing lasts, the saved close neither; the
    // damage goes with the rest.
    {"Refused", "select 1\nanswer yes\ncombo 1 0\nclose\n", "edit-parameters 1\nstop\n", "", 3, true},
    {"K47KilledAfterTheGiveBack", Aenderung, "edit-parameters 1\nstop\n", "K47", 4, true},
    {"EtshostKilledAfterTheGiveBack", Aenderung, "edit-parameters 1\nstop\n", "etshost", -1, true},
    // ETS took the switch-off: its objects and links are gone in ETS, and
    // nothing is stored or handed back yet.
    {"K47KilledWhileTheChangeIsOpen", Aenderung, "edit-parameters 1\nstop\n", "K47", 4, true, false},
    {"EtshostKilledWhileTheChangeIsOpen", Aenderung, "edit-parameters 1\nstop\n", "etshost", -1, true, false},
};

// The demo's project, opened once; the user links two objects in ETS and
// opens the device again, links the setpoint once more, then ETS loses the
// device parameter of the controller's heating output; each case starts
// from a copy of it.
class SitzungsEndeStrasse : public TDemoProjektTest, public ::testing::WithParamInterface<TEndeFall> {
 protected:
  void SetUp() override {
    TDemoProjektTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string objekte = Host("objects " + Q(Projekt) + " 1").Text;
    const auto verknuepfen = [&](const TUserLink& u) {
      const int id = EtsObjektId(objekte, u.Nummer);
      ASSERT_GT(id, 0) << objekte;
      ASSERT_EQ(Host("add-group " + Q(Projekt) + " " + u.Adresse + " Neu").Rc, 0);
      const TLauf l = Host("link " + Q(Projekt) + " " + std::to_string(id) + " " + u.Adresse);
      ASSERT_EQ(l.Rc, 0) << l.Text;
    };
    for (const TUserLink& u : UserLinks)
      if (!u.NachDemOeffnen) verknuepfen(u);
    const TLauf offen = Bedienen("close\n");
    ASSERT_EQ(offen.Rc, 0) << offen.Text;
    DatenVorher = Daten();
    for (const TUserLink& u : UserLinks) {
      if (u.NachDemOeffnen) verknuepfen(u);
      ASSERT_EQ(Verknuepft(DatenVorher, u.Nummer, u.Adresse, false), !u.NachDemOeffnen)
          << u.Nummer << " " << offen.Text;
    }
    if (GetParam().Verweigert) {
      ASSERT_TRUE(Sql("DELETE FROM device_param WHERE device_id = 1 AND parameter_id IN "
                      "(SELECT id FROM parameter WHERE display_order = 3160)"));
    }
    Vorher = Ets();
    ASSERT_EQ(Differenz(DatenVorher, Vorher), "- object 31 id " + std::to_string(EtsObjektId(objekte, 31)) +
                                                  ": 1/0/10* 1/0/98\n+ object 31 id " +
                                                  std::to_string(EtsObjektId(objekte, 31)) +
                                                  ": 1/0/10* 1/0/97 1/0/98\n");
    ASSERT_GT(Vorher.size(), 20u);
  }
  // Both sides of the agreement as they are now.
  TAbgleich Ets() {
    return EtsAbgleich(Host("objects " + Q(Projekt) + " 1").Text, Host("links " + Q(Projekt) + " 1").Text);
  }
  TAbgleich Daten() { return DatenAbgleich(Host("blob " + Q(Projekt) + " 1").Text); }
  TAbgleich Vorher, DatenVorher;
  // The user's links in ETS: object number, group address, made after the
  // last open before the session.
  struct TUserLink {
    int Nummer;
    std::string Adresse;
    bool NachDemOeffnen;
  };
  inline static const TUserLink UserLinks[] = {{0, "1/0/99", false}, {31, "1/0/98", false}, {31, "1/0/97", true}};
  // Every one of them, on that side.
  void UserLinksDa(const TAbgleich& s, const std::string& text) {
    for (const TUserLink& u : UserLinks)
      EXPECT_TRUE(Verknuepft(s, u.Nummer, u.Adresse, false)) << u.Nummer << " -> " << u.Adresse << "\n"
                                                              << AbgleichText(s) << text;
  }
};

TEST_P(SitzungsEndeStrasse, LeavesEtsAndTheStoredDataAgreeingAtTheNextOpen) {
  const TEndeFall& f = GetParam();
  if (f.Rc == 3) {
    ASSERT_TRUE(Sql("CREATE TRIGGER schaden AFTER INSERT ON device_object BEGIN "
                    "UPDATE device SET address = 'x5' WHERE id = 1; END"));
  }
  std::string t;
  if (!*f.Toeten) {
    const TLauf l = Bedienen(f.Bedienung, f.Skript);
    t = l.Text;
    EXPECT_EQ(l.Rc, f.Rc) << t;
  } else {
    // etshost in the background; the kill comes once the window has shown
    // the device after the give-back.
    std::ofstream(Ordner / "bedienung.txt") << f.Bedienung;
    const std::string log = (Ordner / "sitzung.log").string();
    const TLauf start = Lauf("export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; (" +
                             SitzungsBefehl(f.Skript, false) + ") > " + Q(log) + " 2>&1 & echo $!");
    const std::string etshost = start.Text.substr(0, start.Text.find('\n'));
    const auto gezeigt = [&] {
      const std::string s = Lies(log);
      const auto p = s.find("K47: user show-window");
      return p != std::string::npos && s.find("K47: window roots", p) != std::string::npos;
    };
    for (int i = 0; i < 1200 && !gezeigt(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(gezeigt()) << Lies(log);
    // The window shows the controller off where ETS took the change, and
    // on again where it was given back.
    EXPECT_EQ(Zeilen(Lies(log), std::string("K47: window grid [Raumtemperaturregler-Funktion] = ") +
                                    (f.Verweigert ? "1|" : "0|"))
                  .size(),
              1u)
        << Lies(log);
    // ETS holds the give-back's new objects, which the stored data lack;
    // a reader sees what last lasted.
    EXPECT_EQ(AbgleichText(Ets()), AbgleichText(Vorher));
    std::string k47 = Lauf("pgrep -P " + etshost).Text;
    k47 = k47.substr(0, k47.find('\n'));
    ASSERT_FALSE(k47.empty());
    Lauf("kill -9 " + (std::string(f.Toeten) == "K47" ? k47 : etshost));
    // Both end: the program once ETS is gone.
    for (const std::string& pid : {etshost, k47})
      for (int i = 0; i < 300 && Lauf("kill -0 " + pid + " 2>/dev/null").Rc == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    t = Lies(log);
    if (f.Rc >= 0) {
      EXPECT_TRUE(Zeilen(t, "the plug-in was ended by signal 9").size() == 1) << t;
    }
  }
  if (f.Rc == 3) {
    EXPECT_FALSE(Zeilen(t, "the project is left as it was at the session's last lasting point before the refusal")
                     .empty())
        << t;
    EXPECT_EQ(Zeilen(t, VerweigertZeile("project file " + Projekt +
                                        " is damaged: device 1 has the physical address '1.1.x5', which is no number"))
                  .size(),
              1u)
        << t;
    ASSERT_TRUE(Sql("DROP TRIGGER schaden"));
  }
  // ETS refused the switch-off, and the change was given back.
  EXPECT_EQ(Zeilen(t, "Objekt nicht gefunden").size(), f.Verweigert ? 1u : 0u) << t;
  if (std::string(f.Skript).find("import") != std::string::npos) {
    EXPECT_EQ(Zeilen(t, "import: result=0").size(), 1u) << t;
  }
  const TAbgleich ets = Ets();
  // The stored data are those of the last lasting point: the session's
  // where it lasted, else those from before it, which lack the link made
  // after the last open.
  EXPECT_EQ(AbgleichText(f.Bleibt ? DatenVorher : ets), AbgleichText(Daten())) << t;
  // Kept or not, as a whole: the saved close keeps the give-back's new ids
  // with the stored data that name them.
  if (f.Bleibt) {
    EXPECT_EQ(AbgleichText(ets), AbgleichText(Vorher)) << t;
  } else {
    EXPECT_NE(AbgleichText(ets), AbgleichText(Vorher)) << t;
  }
  // Nothing the user made is gone: every object with its links, the
  // user's own among them; at most an id is new.
  EXPECT_EQ(AbgleichTextOhneIds(ets), AbgleichTextOhneIds(Vorher)) << t;
  UserLinksDa(ets, t);
  // The next open finds them in agreement and leaves them so.
  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_EQ(offen.Text.find(Waisen), std::string::npos) << offen.Text;
  const TAbgleich danach = Ets();
  EXPECT_EQ(AbgleichText(danach), AbgleichText(Daten())) << offen.Text;
  EXPECT_EQ(AbgleichText(danach), AbgleichText(ets)) << offen.Text;
  UserLinksDa(Daten(), offen.Text);
}

INSTANTIATE_TEST_SUITE_P(Faelle, SitzungsEndeStrasse, ::testing::ValuesIn(EndeFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// The program's mark of a device left open ("not closed") after a session
// etshost ends itself once it has set the project back: Ctrl-C, and a
// refusal part-way. Nothing of the session was lost, so the device's next
// open asks nothing; its last auto-save (that of the last saved close, which
// may be older than what lasted since) is not offered. Where the program
// ended any other way (killed, terminated from outside, ETS itself gone),
// the next open still offers the restore, and so it does after a Ctrl-C
// whose session began with the question of an earlier crash (answered
// no): that crash's mark stays as the session found it. The user switches
// the controller off, which ETS takes, and pauses before the saved close;
// the session is ended there, at that state, however slowly the test runs.
struct TRuecknahmeFall {
  const char* Name;
  const char* Signal;  // sent once the user pauses; "" for the refusal, which comes by itself
  const char* An;      // "etshost" or "K47"
  int Rc;              // etshost's exit code (137: killed)
  bool Frage;          // the next open offers the restore
  bool NachAbsturz = false;  // the program was killed in the session before
};
void PrintTo(const TRuecknahmeFall& f, std::ostream* os) { *os << f.Name; }

const TRuecknahmeFall RuecknahmeFaelle[] = {
    {"CtrlC", "INT", "etshost", 4, false},
    // The switch-off's removal of objects damages device 1's row (a
    // trigger): etshost refuses the session where the program next reads it.
    {"RefusedPartWay", "", "", 3, false},
    {"CtrlCAfterACrash", "INT", "etshost", 4, true, true},
    {"K47Killed", "KILL", "K47", 4, true},
    {"K47TerminatedFromOutside", "TERM", "K47", 4, true},
    {"EtshostKilled", "KILL", "etshost", 137, true},
};

class RuecknahmeOhneFrageStrasse : public TDemoProjektTest, public ::testing::WithParamInterface<TRuecknahmeFall> {
 protected:
  std::string Dump() { return Lauf("sqlite3 " + Q(Projekt) + " .dump").Text; }
  // An edit of device 1 in the background whose user switches the
  // controller off and, with `signal`, pauses before the saved close, where
  // the signal is sent to `an`; else it closes. Answers etshost's output;
  // its exit code in `rc`.
  std::string Sitzung(const std::string& signal, const std::string& an, std::string& rc) {
    const std::string weiter = (Ordner / "weiter").string();
    std::ofstream(Ordner / "bedienung.txt") << "select 1\nanswer yes\ncombo 1 0\n"
                                            << (signal.empty() ? "" : "wait " + weiter + "\n") << "close\n";
    const std::string log = (Ordner / "sitzung.log").string(), pid = (Ordner / "sitzung.pid").string(),
                      rcDatei = (Ordner / "sitzung.rc").string();
    for (const std::string& d : {log, pid, rcDatei}) fs::remove(d);
    Lauf("((export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; " +
         SitzungsBefehl("edit-parameters 1\nstop\n", false) + ") > " + Q(log) + " 2>&1 & echo $! > " + Q(pid) +
         "; wait $!; echo $? > " + Q(rcDatei) + ") > /dev/null 2>&1 &");
    for (int i = 0; i < 500 && Lies(pid).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string etshost = Lies(pid).substr(0, Lies(pid).find('\n'));
    EXPECT_FALSE(etshost.empty());
    if (etshost.empty()) return "";
    struct TAufraeumen {
      std::string Pid, Rc;
      ~TAufraeumen() {
        if (Lies(Rc).empty()) Lauf("kill -9 " + Pid);
      }
    } aufraeumen{etshost, rcDatei};
    std::string k47;
    if (!signal.empty()) {
      // The user pauses with the switch-off taken by ETS and not lasted yet.
      const std::string wartet = "K47: user wait " + weiter;
      for (int i = 0; i < 6000 && Lies(log).find(wartet) == std::string::npos && Lies(rcDatei).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_NE(Lies(log).find(wartet), std::string::npos) << Lies(log);
      k47 = Lauf("pgrep -P " + etshost).Text;
      k47 = k47.substr(0, k47.find('\n'));
      EXPECT_FALSE(k47.empty());
      Lauf("kill -" + signal + " " + (an == "K47" ? k47 : etshost));
    }
    for (int i = 0; i < 1800 && Lies(rcDatei).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!k47.empty())
      for (int i = 0; i < 300 && Lauf("kill -0 " + k47 + " 2>/dev/null").Rc == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rc = Lies(rcDatei);
    return Lies(log);
  }
};

constexpr const char* WiederherstellenFrage =
    "Bestätigen: Das Programm wurde nicht ordentlich geschlossen.\n"
    "Sollen die Daten der letzten automatischen Sicherung wiederhergestellt werden?";

TEST_P(RuecknahmeOhneFrageStrasse, TheNextOpenAsksNoRestoreAfterASessionEtshostSetBack) {
  const TRuecknahmeFall& f = GetParam();
  // The first open's saved close left the device's auto-save: a mark left
  // behind would offer it.
  ASSERT_FALSE(Datei(".qks").empty());
  std::string rc;
  if (f.NachAbsturz) {
    const std::string t = Sitzung("KILL", "K47", rc);
    ASSERT_EQ(rc, "4\n") << t;
  }
  const std::string vorher = Dump();
  ASSERT_NE(vorher.find("CREATE TABLE"), std::string::npos) << vorher;
  const TAbgleich datenVorher = DatenAbgleich(Host("blob " + Q(Projekt) + " 1").Text);
  if (!*f.Signal) {
    ASSERT_TRUE(Sql("CREATE TRIGGER schaden AFTER DELETE ON device_object BEGIN "
                    "UPDATE device SET address = 'x5' WHERE id = 1; END"));
  }
  const std::string t = Sitzung(f.Signal, f.An, rc);
  ASSERT_EQ(rc, std::to_string(f.Rc) + "\n") << t;
  if (!*f.Signal) {
    ASSERT_TRUE(Sql("DROP TRIGGER schaden"));
    EXPECT_EQ(Zeilen(t, VerweigertZeile("project file " + Projekt +
                                        " is damaged: device 1 has the physical address '1.1.x5', which is no number"))
                  .size(),
              1u)
        << t;
  }
  if (std::string(f.Signal) == "INT") {
    EXPECT_EQ(Zeilen(t, "etshost: interrupted").size(), 1u) << t;
  }
  // The session began with the earlier crash's question, and only then.
  EXPECT_EQ(Boxen(t, "", "K47: user select").size(), f.NachAbsturz ? 1u : 0u) << t;
  // Set back by etshost, the program heard of it and ended by itself.
  EXPECT_EQ(Zeilen(t, "K47: ETS set the session back").size(), f.Signal == std::string("INT") || !*f.Signal ? 1u : 0u)
      << t;
  EXPECT_TRUE(Zeilen(t, "killing it").empty()) << t;
  // The session lasted nothing: the project is as before it, byte for byte.
  EXPECT_EQ(Dump(), vorher) << t;

  // The next open: the restore is offered only after a real crash.
  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << t << offen.Text;
  const std::vector<std::string> boxen = Boxen(offen.Text);
  if (f.Frage) {
    ASSERT_EQ(boxen.size(), 1u) << t << offen.Text;
    EXPECT_EQ(boxen[0].rfind(WiederherstellenFrage, 0), 0u) << t << offen.Text;
  } else {
    EXPECT_TRUE(boxen.empty()) << t << offen.Text;
  }
  // Answered no (the scripted default) or not asked: the stored data stay
  // those of the last lasting point.
  EXPECT_EQ(AbgleichText(DatenAbgleich(Host("blob " + Q(Projekt) + " 1").Text)), AbgleichText(datenVorher))
      << offen.Text;
  // Closed in order, the device is no longer marked: the open after asks nothing.
  const TLauf wieder = Bedienen("close\n");
  ASSERT_EQ(wieder.Rc, 0) << wieder.Text;
  EXPECT_TRUE(Boxen(wieder.Text).empty()) << wieder.Text;
}

INSTANTIATE_TEST_SUITE_P(Faelle, RuecknahmeOhneFrageStrasse, ::testing::ValuesIn(RuecknahmeFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace SitzungsEndeTest
