// Two `etshost edit` sessions of a user on the demo's project, with the
// real program. The first switches device 1's controller off; while its
// change has not been handed back yet, a second edit of the same device,
// and one of the project's other device, is refused before its program
// starts (3), with one message that names the first session's process and
// device, and so is a writer of the project; the project stays as it was,
// byte for byte. The first session's saved close lasts, with the link the
// user made in ETS before it on an object the change leaves; ETS and the
// stored data agree after it, and the next open finds them so and says
// nothing. Before
// one session held the project for itself, the second read the old state
// and its close wrote it over the first one's change, with no word.
#include "StrasseAbgleich.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ZweiSitzungenTest {

using namespace StrasseTest;

class ZweiSitzungenStrasse : public TDemoProjektTest {
 protected:
  // `etshost edit PROJECT DEVICE` as the user runs it, the user's commands
  // played from the file `bedienung`.
  std::string Bearbeiten(const std::string& geraet, const fs::path& bedienung) {
    return "cd " + Q(Ordner.string()) + " && K47_HOME=" + Q(Home.string()) + " K47_BEDIENUNG=" +
           Q(bedienung.string()) + " K47_PROTOKOLL=1 QT_QPA_PLATFORM=offscreen exec " + ETSHOST_BIN + " edit " +
           Q(Projekt) + " " + geraet + " --plugin " + K47_BIN + " --device " + Q(Zustand.string());
  }
  TAbgleich Ets() {
    return EtsAbgleich(Host("objects " + Q(Projekt) + " 1").Text, Host("links " + Q(Projekt) + " 1").Text);
  }
  TAbgleich Daten() { return DatenAbgleich(Host("blob " + Q(Projekt) + " 1").Text); }
};

TEST_F(ZweiSitzungenStrasse, TheSecondSessionIsRefusedAndTheFirstOnesChangeLasts) {
  ASSERT_EQ(Host("add-device " + Q(Projekt) + " 1.1.6 --type 18 --buttons 4").Rc, 0);
  // The user's link in ETS on button 3's object, taken into the stored
  // data by an open.
  const int knopf = EtsObjektId(Host("objects " + Q(Projekt) + " 1").Text, 0);
  ASSERT_GT(knopf, 0);
  ASSERT_EQ(Host("add-group " + Q(Projekt) + " 1/0/99 Neu").Rc, 0);
  ASSERT_EQ(Host("link " + Q(Projekt) + " " + std::to_string(knopf) + " 1/0/99").Rc, 0);
  const TLauf geoeffnet = Bedienen("close\n");
  ASSERT_EQ(geoeffnet.Rc, 0) << geoeffnet.Text;
  const TAbgleich vorher = Ets();
  ASSERT_EQ(AbgleichText(vorher), AbgleichText(Daten()));
  ASSERT_TRUE(Verknuepft(vorher, 0, "1/0/99", false)) << AbgleichText(vorher);

  // The first session, in the background: its user switches the
  // controller off and then pauses, before the saved close, until the test
  // lets it go on: the program holds the change ETS has taken but which has
  // not lasted yet, however slowly the test itself runs.
  const std::string weiter = (Ordner / "weiter").string();
  std::ofstream(Ordner / "erste.txt") << "select 1\nanswer yes\ncombo 1 0\nwait " << weiter << "\nclose\n";
  const std::string log = (Ordner / "erste.log").string(), pid = (Ordner / "erste.pid").string(),
                    rc = (Ordner / "erste.rc").string();
  Lauf("((" + Bearbeiten("1", Ordner / "erste.txt") + ") > " + Q(log) + " 2>&1 & echo $! > " + Q(pid) +
       "; wait $!; echo $? > " + Q(rc) + ") > /dev/null 2>&1 &");
  for (int i = 0; i < 500 && Lies(pid).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string erste = Lies(pid).substr(0, Lies(pid).find('\n'));
  ASSERT_FALSE(erste.empty());
  // A test that stops half-way leaves no session behind.
  struct TAufraeumen {
    std::string Pid, Rc;
    ~TAufraeumen() {
      if (Lies(Rc).empty()) Lauf("kill -9 " + Pid);
    }
  } aufraeumen{erste, rc};
  const std::string wartet = "K47: user wait " + weiter;
  for (int i = 0; i < 6000 && Lies(log).find(wartet) == std::string::npos && Lies(rc).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(Lies(log).find(wartet), std::string::npos) << Lies(log);
  ASSERT_NE(Lies(log).find("K47: user combo 1 0"), std::string::npos) << Lies(log);

  // The second session on the same device, and one on the other device:
  // refused before the program starts, nothing changed.
  const auto dump = [this] { return Lauf("sqlite3 " + Q(Projekt) + " .dump").Text; };
  const std::string projektVorher = dump();
  ASSERT_NE(projektVorher.find("CREATE TABLE"), std::string::npos) << projektVorher;
  std::ofstream(Ordner / "zweite.txt") << "close\n";
  for (const char* geraet : {"1", "2"}) {
    SCOPED_TRACE(geraet);
    const TLauf zweite = Lauf(Bearbeiten(geraet, Ordner / "zweite.txt"));
    EXPECT_EQ(zweite.Rc, 3) << zweite.Text;
    EXPECT_EQ(Zeilen(zweite.Text, "etshost: the project " + Projekt + " is open in another session (process " + erste +
                                      ", device 1)")
                  .size(),
              1u)
        << zweite.Text;
    EXPECT_TRUE(Zeilen(zweite.Text, "K47: ").empty()) << zweite.Text;
  }
  // Writers beside the sessions, refused the same way: a new group address,
  // and a link in ETS on another object.
  for (const std::string& befehl :
       {"add-group " + Q(Projekt) + " 1/0/97 Zweite", "link " + Q(Projekt) + " " + std::to_string(knopf) + " 1/0/2"}) {
    SCOPED_TRACE(befehl);
    const TLauf schreiber = Host(befehl);
    EXPECT_EQ(schreiber.Rc, 3) << schreiber.Text;
    EXPECT_EQ(Zeilen(schreiber.Text, "etshost: the project " + Projekt + " is open in another session (process " +
                                         erste + ", device 1)")
                  .size(),
              1u)
        << schreiber.Text;
  }
  EXPECT_EQ(AbgleichText(Ets()), AbgleichText(vorher));
  EXPECT_EQ(dump(), projektVorher);

  // The first session goes on and closes with saving: its change lasts.
  std::ofstream(weiter) << "\n";
  for (int i = 0; i < 1800 && Lies(rc).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::string t = Lies(log);
  EXPECT_EQ(Lies(rc), "0\n") << t;
  EXPECT_EQ(Zeilen(t, "plug-in returned to ETS (1)").size(), 1u) << t;
  const TAbgleich ets = Ets();
  EXPECT_NE(AbgleichText(ets), AbgleichText(vorher)) << t;
  EXPECT_LT(ets.size(), vorher.size()) << t;
  EXPECT_EQ(AbgleichText(ets), AbgleichText(Daten())) << t;
  EXPECT_TRUE(Verknuepft(ets, 0, "1/0/99", false)) << AbgleichText(ets) << t;
  // The objects the change leaves are as they were, with their links.
  for (const TAbgleichObjekt& o : ets) EXPECT_EQ(vorher.count(o), 1u) << AbgleichText(ets) << t;

  // The next open finds both in agreement, says nothing and keeps them so.
  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_EQ(offen.Text.find(Waisen), std::string::npos) << offen.Text;
  EXPECT_TRUE(Boxen(offen.Text).empty()) << offen.Text;
  EXPECT_EQ(AbgleichText(Ets()), AbgleichText(ets)) << offen.Text;
  EXPECT_EQ(AbgleichText(Daten()), AbgleichText(ets)) << offen.Text;
  EXPECT_TRUE(Verknuepft(Daten(), 0, "1/0/99", false)) << offen.Text;
}

}  // namespace ZweiSitzungenTest
