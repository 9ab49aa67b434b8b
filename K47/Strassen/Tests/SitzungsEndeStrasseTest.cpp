// However an edit session ends, the next open finds ETS and the stored
// data in agreement: every communication object's record (806) names an
// object ETS holds by its number and ETS id, with ETS's link, and ETS holds
// no object without a record. The change: ETS refuses the controller's
// switch-off at display order 3160 (a device parameter deleted), and the
// give-back makes the controller's linked objects anew in ETS under new
// ids. What the session wrote lasts where the program stored the device's
// data or handed it back with success; every other end leaves ETS as it
// was at the last such point, which is where the stored data are.
#include "StrasseEtsProjekt.h"

#include <K472Felder.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <set>
#include <thread>
#include <tuple>

namespace SitzungsEndeTest {

using namespace StrasseTest;

constexpr int TypObjektEts = 806;

// One object as a side holds it: number, ETS device-object id, linked
// group addresses.
using TObjekt = std::tuple<int, int, std::set<std::uint16_t>>;

// ETS's objects of device 1 with their links (`etshost objects`, `links`).
std::set<TObjekt> EtsObjekte(const std::string& objekte, const std::string& links) {
  static const std::regex objekt(R"(^object (\d+) +id (\d+) )");
  static const std::regex link(R"(^link \d+ +device \d+ object (\d+) \(id (\d+)\) -> (\S+))");
  std::map<std::pair<int, int>, std::set<std::uint16_t>> v;
  std::istringstream o(objekte);
  for (std::string z; std::getline(o, z);)
    if (std::smatch m; std::regex_search(z, m, objekt)) v[{std::stoi(m[1]), std::stoi(m[2])}];
  std::istringstream l(links);
  for (std::string z; std::getline(l, z);)
    if (std::smatch m; std::regex_search(z, m, link))
      v[{std::stoi(m[1]), std::stoi(m[2])}].insert(EtsHost::ParseGruppenAdresse(m[3]).value_or(0));
  std::set<TObjekt> s;
  for (const auto& [k, a] : v) s.insert({k.first, k.second, a});
  return s;
}

// The stored data's object records (806): number, the ETS id they name and
// the group address they link (the demo links each object once).
std::set<TObjekt> SatzObjekte(const std::string& blob) {
  namespace F = K472Felder::ObjektEts;
  std::set<TObjekt> s;
  for (const TDatenStruktur& ds : DbSaetze(blob)) {
    if (ds.Typ != TypObjektEts) continue;
    std::set<std::uint16_t> a;
    if (ds.*F::SubGroupId != 0) a.insert(static_cast<std::uint16_t>(ds.*F::GruppenAdresse & 0xFFFF));
    s.insert({int(ds.*F::ObjektNummer), int(ds.*F::DeviceObjectId), a});
  }
  return s;
}

std::string Text(const std::set<TObjekt>& s) {
  std::string t;
  for (const auto& [nr, id, a] : s) {
    t += std::to_string(nr) + "/" + std::to_string(id) + ":";
    for (auto x : a) t += " " + EtsHost::GruppenAdresseText(x, true);
    t += "\n";
  }
  return t;
}

struct TEndeFall {
  const char* Name;
  const char* Bedienung;  // the scripted user's commands in the edit
  const char* Skript;     // etshost's callbacks
  const char* Toeten;     // killed once the window shows the change: "K47", "etshost" or nobody
  int Rc;                 // etshost's exit code (-1: killed)
  bool Bleibt;            // ETS is as it was before the session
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
    // the session is refused where the program next reads it, and nothing
    // lasts, the saved close neither; the damage goes with the rest.
    {"Refused", "select 1\nanswer yes\ncombo 1 0\nclose\n", "edit-parameters 1\nstop\n", "", 3, true},
    {"K47KilledAfterTheGiveBack", Aenderung, "edit-parameters 1\nstop\n", "K47", 4, true},
    {"EtshostKilledAfterTheGiveBack", Aenderung, "edit-parameters 1\nstop\n", "etshost", -1, true},
};

// The demo's project, opened once, then ETS loses the device parameter of
// the controller's heating output; each case starts from a copy of it.
class SitzungsEndeStrasse : public TEtsProjektTest, public ::testing::WithParamInterface<TEndeFall> {
 protected:
  void SetUp() override {
    ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
    char muster[] = "/tmp/k47sitzungsende-XXXXXX";
    ASSERT_TRUE(::mkdtemp(muster));
    Ordner = muster;
    const fs::path demo = Ordner / "demo";
    const TLauf d = Lauf("cd " + Q(Ordner.string()) + " && env -u DISPLAY -u K47_PROTOKOLL -u K47_BEDIENUNG " +
                         "timeout 600 " + ETSHOST_BIN + " demo " + Q(demo.string()) + " --headless --plugin " +
                         K47_BIN);
    ASSERT_EQ(d.Rc, 0) << d.Text;
    Projekt = (demo / "demo.etsprj").string();
    Zustand = demo / "k472sim" / "geraet.k472";
    Home = demo / "home";
    // The first open writes the device's address into its record.
    const TLauf l = Bedienen("close\n");
    ASSERT_EQ(l.Rc, 0) << l.Text;
    ASSERT_EQ(Lauf("sqlite3 " + Q(Projekt) +
                   " \"DELETE FROM device_param WHERE device_id = 1 AND parameter_id IN "
                   "(SELECT id FROM parameter WHERE display_order = 3160)\"")
                  .Rc,
              0);
    Vorher = Ets();
    ASSERT_EQ(Vorher, SatzObjekte(Host("blob " + Q(Projekt) + " 1").Text));
    ASSERT_GT(Vorher.size(), 20u);
  }
  std::set<TObjekt> Ets() {
    return EtsObjekte(Host("objects " + Q(Projekt) + " 1").Text, Host("links " + Q(Projekt) + " 1").Text);
  }
  // An edit of device 1 by the scripted user.
  TLauf Bedienen(const std::string& bedienung, const std::string& skript = "edit-parameters 1\nstop\n") {
    std::ofstream(Ordner / "bedienung.txt") << bedienung;
    return Lauf("export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; " + SitzungsBefehl(skript));
  }
  std::set<TObjekt> Vorher;
};

TEST_P(SitzungsEndeStrasse, LeavesEtsAndTheStoredDataAgreeingAtTheNextOpen) {
  const TEndeFall& f = GetParam();
  if (f.Rc == 3)
    ASSERT_EQ(Lauf("sqlite3 " + Q(Projekt) +
                   " \"CREATE TRIGGER schaden AFTER INSERT ON device_object BEGIN "
                   "UPDATE device SET address = 'x5' WHERE id = 1; END\"")
                  .Rc,
              0);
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
    // ETS holds the give-back's new objects, which the stored data lack;
    // a reader sees what last lasted.
    EXPECT_EQ(Ets(), Vorher);
    std::string k47 = Lauf("pgrep -P " + etshost).Text;
    k47 = k47.substr(0, k47.find('\n'));
    ASSERT_FALSE(k47.empty());
    Lauf("kill -9 " + (std::string(f.Toeten) == "K47" ? k47 : etshost));
    // Both end: the program once ETS is gone.
    for (const std::string& pid : {etshost, k47})
      for (int i = 0; i < 300 && Lauf("kill -0 " + pid + " 2>/dev/null").Rc == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    t = Lies(log);
    if (f.Rc >= 0) EXPECT_TRUE(Zeilen(t, "the plug-in was ended by signal 9").size() == 1) << t;
  }
  if (f.Rc == 3) {
    EXPECT_FALSE(Zeilen(t, "the project is left as it was at the session's last lasting point before the refusal")
                     .empty())
        << t;
    ASSERT_EQ(Lauf("sqlite3 " + Q(Projekt) + " \"DROP TRIGGER schaden\"").Rc, 0);
  }
  // ETS refused the switch-off, and the change was given back.
  EXPECT_EQ(Zeilen(t, "Objekt nicht gefunden").size(), 1u) << t;
  if (std::string(f.Skript).find("import") != std::string::npos) {
    EXPECT_EQ(Zeilen(t, "import: result=0").size(), 1u) << t;
  }
  const std::set<TObjekt> ets = Ets();
  const std::set<TObjekt> saetze = SatzObjekte(Host("blob " + Q(Projekt) + " 1").Text);
  EXPECT_EQ(Text(ets), Text(saetze)) << t;
  // Kept or not, as a whole: the saved close keeps the give-back's new ids
  // with the stored data that name them.
  if (f.Bleibt) {
    EXPECT_EQ(Text(ets), Text(Vorher)) << t;
  } else {
    EXPECT_NE(Text(ets), Text(Vorher)) << t;
  }
  // The next open finds them in agreement and leaves them so.
  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_EQ(offen.Text.find("Datensätze ohne übergeordneten Datensatz"), std::string::npos) << offen.Text;
  const std::set<TObjekt> danach = Ets();
  EXPECT_EQ(Text(danach), Text(SatzObjekte(Host("blob " + Q(Projekt) + " 1").Text))) << offen.Text;
  EXPECT_EQ(Text(danach), Text(ets)) << offen.Text;
}

INSTANTIATE_TEST_SUITE_P(Faelle, SitzungsEndeStrasse, ::testing::ValuesIn(EndeFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace SitzungsEndeTest
