#pragma once
// What the road tests of a configured device compare: ETS's communication
// objects with their links (`etshost objects`, `links`) against the
// communication objects' records (806) of the device's stored data
// (`etshost blob`), by object number, ETS device-object id and linked
// group addresses; the listings of ETS with its row ids left out; the
// message boxes of a scripted run. And the fixture they start from: the
// demo project (`etshost demo --headless`) in a new folder, its device
// opened once.
#include "StrasseEtsProjekt.h"

#include <K472Felder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <unistd.h>
#include <utility>

namespace StrasseTest {

constexpr int TypSystem = 114, TypFolgesatz = 2, TypObjektEts = 806;

// A group address an object is linked to, as three-level text (what ETS
// printed, where it is no group address), and whether the object sends on
// it.
struct TAbgleichAdresse {
  std::string Text;
  bool Sendend = false;
  auto operator<=>(const TAbgleichAdresse&) const = default;
};

// One communication object as one side holds it; not Gelistet where a
// link of ETS names an object (number and id) that ETS does not list.
struct TAbgleichObjekt {
  int Nummer = 0, Id = 0;
  std::multiset<TAbgleichAdresse> Adressen;
  bool Gelistet = true;
  auto operator<=>(const TAbgleichObjekt&) const = default;
};

using TAbgleich = std::multiset<TAbgleichObjekt>;

inline std::string AbgleichAdresse(std::uint16_t adresse) { return EtsHost::GruppenAdresseText(adresse, true); }

// ETS's side: the objects of `etshost objects` with the links of `etshost
// links` (one device's).
inline TAbgleich EtsAbgleich(const std::string& objekte, const std::string& links) {
  static const std::regex objekt(R"(^object (\d+) +id (\d+) )");
  static const std::regex link(R"(^link \d+ +device \d+ object (\d+) \(id (\d+)\) -> (\S+)( +sending)?)");
  std::map<std::pair<int, int>, TAbgleichObjekt> v;
  std::istringstream o(objekte);
  for (std::string z; std::getline(o, z);)
    if (std::smatch m; std::regex_search(z, m, objekt)) {
      TAbgleichObjekt& e = v[{std::stoi(m[1]), std::stoi(m[2])}];
      e.Nummer = std::stoi(m[1]);
      e.Id = std::stoi(m[2]);
    }
  std::istringstream l(links);
  for (std::string z; std::getline(l, z);) {
    std::smatch m;
    if (!std::regex_search(z, m, link)) continue;
    const std::pair<int, int> k{std::stoi(m[1]), std::stoi(m[2])};
    if (!v.count(k)) v[k] = {k.first, k.second, {}, false};
    const auto adresse = EtsHost::ParseGruppenAdresse(m[3]);
    v[k].Adressen.insert({adresse ? AbgleichAdresse(*adresse) : m[3].str(), m[4].matched});
  }
  TAbgleich s;
  for (const auto& [k, e] : v) s.insert(e);
  return s;
}

// The stored data's side: each communication object's record (806); the
// address of the record itself is the sending one, the further ones follow
// in its chain of secondary records.
inline TAbgleich DatenAbgleich(const std::string& blob) {
  namespace F = K472Felder::ObjektEts;
  const auto saetze = DbSaetzeNachHandle(blob);
  TAbgleich s;
  for (const auto& [h, ds] : saetze) {
    if (ds.Typ != TypObjektEts) continue;
    TAbgleichObjekt e{ds.*F::ObjektNummer, ds.*F::DeviceObjectId, {}, true};
    if (ds.*F::SubGroupId != 0)
      e.Adressen.insert({AbgleichAdresse(static_cast<std::uint16_t>(ds.*F::GruppenAdresse & 0xFFFF)), true});
    int next = ds.Next;
    for (int schritt = 0; next > 0 && schritt < 1000; ++schritt) {
      const auto f = saetze.find(next);
      if (f == saetze.end() || f->second.Typ != TypFolgesatz) break;
      if (f->second.*F::SubGroupId != 0)
        e.Adressen.insert({AbgleichAdresse(static_cast<std::uint16_t>(f->second.*F::GruppenAdresse & 0xFFFF)), false});
      next = f->second.Next;
    }
    s.insert(e);
  }
  return s;
}

// One line per object, "object N id I: A* B C" (the sending address first
// with a star, the others in order), sorted.
inline std::vector<std::string> AbgleichZeilen(const TAbgleich& s) {
  std::vector<std::string> v;
  for (const TAbgleichObjekt& e : s) {
    std::string z = std::string(e.Gelistet ? "" : "link of an object ETS does not list: ") + "object " +
                    std::to_string(e.Nummer) + " id " + std::to_string(e.Id) + ":";
    for (bool sendend : {true, false})
      for (const TAbgleichAdresse& a : e.Adressen)
        if (a.Sendend == sendend) z += " " + a.Text + (sendend ? "*" : "");
    v.push_back(z);
  }
  std::sort(v.begin(), v.end());
  return v;
}

// Those lines as one text.
inline std::string AbgleichText(const TAbgleich& s) {
  std::string t;
  for (const std::string& z : AbgleichZeilen(s)) t += z + "\n";
  return t;
}

// The lines one list lacks ("- ") and the lines it has more ("+ ") than
// the other; empty when both hold the same lines.
inline std::string Differenz(const std::vector<std::string>& vorher, const std::vector<std::string>& nachher) {
  std::multiset<std::string> a(vorher.begin(), vorher.end()), b(nachher.begin(), nachher.end());
  std::string d;
  for (const std::string& z : a)
    if (a.count(z) > b.count(z) && d.find("- " + z + "\n") == std::string::npos) d += "- " + z + "\n";
  for (const std::string& z : b)
    if (b.count(z) > a.count(z) && d.find("+ " + z + "\n") == std::string::npos) d += "+ " + z + "\n";
  return d;
}

// The objects one side lacks and has more than the other.
inline std::string Differenz(const TAbgleich& vorher, const TAbgleich& nachher) {
  return Differenz(AbgleichZeilen(vorher), AbgleichZeilen(nachher));
}

// The lines of an etshost listing with the ids ETS gives its rows left out
// ("id N", a link's number), sorted: an object made again gets new ids, and
// is the same object for the user.
inline std::vector<std::string> OhneIds(const std::string& text, const std::string& anfang) {
  static const std::regex id(R"( +id \d+| \(id \d+\)|^link \d+ +)");
  std::vector<std::string> z;
  for (const std::string& zeile : Zeilen(text, anfang)) z.push_back(std::regex_replace(zeile, id, ""));
  std::sort(z.begin(), z.end());
  return z;
}

// ETS's device object id -> "display order/object number", from `etshost objects`.
inline std::map<int, std::string> EtsObjektNamen(const std::string& objekte) {
  static const std::regex zeile(R"(^object (\d+) +id (\d+) .* order (\d+)=)");
  std::map<int, std::string> namen;
  std::istringstream in(objekte);
  for (std::string z; std::getline(in, z);)
    if (std::smatch m; std::regex_search(z, m, zeile)) namen[std::stoi(m[2])] = m[3].str() + "/" + m[1].str();
  return namen;
}

// The stored records, one line each in sorted order, as they must stay
// when a change is refused. The program writes a secondary record anew
// under a new Handle at every save (and names it after the Handle it
// follows), so a secondary record is named by its owner and its place in
// the owner's chain; a communication object's record names its ETS object
// by display order and number instead of ETS's id.
inline std::vector<std::string> Kanonisch(const std::string& blob, const std::map<int, std::string>& etsNamen) {
  std::vector<TDatenStruktur> saetze = DbSaetze(blob);
  std::map<std::int32_t, std::size_t> nachHandle;
  for (std::size_t i = 0; i < saetze.size(); ++i) nachHandle[saetze[i].Handle] = i;
  std::map<std::int32_t, std::int32_t> neu;
  for (const TDatenStruktur& ds : saetze) {
    if (ds.Typ == TypFolgesatz) continue;
    std::int32_t h = ds.Next;
    for (int platz = 1; h > 0 && nachHandle.count(h) && platz < 100; ++platz) {
      const TDatenStruktur& folge = saetze[nachHandle[h]];
      if (folge.Typ != TypFolgesatz || neu.count(h)) break;
      neu[h] = -(ds.Handle * 100 + platz);
      h = folge.Next;
    }
  }
  std::vector<std::string> v;
  for (TDatenStruktur ds : saetze) {
    if (neu.count(ds.Handle)) {
      ds.Handle = neu[ds.Handle];
      ds.Name.clear();
    }
    if (neu.count(ds.Next)) ds.Next = neu[ds.Next];
    std::string ets;
    if (ds.Typ == TypObjektEts) {
      const auto n = etsNamen.find(ds.*K472Felder::ObjektEts::DeviceObjectId);
      ets = " ETS " + (n == etsNamen.end() ? "?" : n->second);
      ds.*K472Felder::ObjektEts::DeviceObjectId = 0;
    }
    v.push_back(ds.GetDatensatz() + ets);
  }
  std::sort(v.begin(), v.end());
  return v;
}

// The message boxes a scripted run showed from the line that starts with
// `von` to the line that starts with `bis` (empty: from the start, to the
// end): each is printed as "caption: text", its text going on over the
// lines after, the program's and Qt's log lines left out. A box is told by
// the captions the program gives its messages; a yes/no question counts as
// one.
inline std::vector<std::string> Boxen(const std::string& text, const std::string& von = "",
                                      const std::string& bis = "") {
  static const char* const Titel[] = {"Fehler: ",      "Hinweis: ",    "Warnung: ",        "Achtung: ",
                                      "Information: ", "Bestätigen: ", "Gerät erzeugen: "};
  std::vector<std::string> boxen;
  bool drin = von.empty();
  std::istringstream in(text);
  for (std::string z; std::getline(in, z);) {
    if (!von.empty() && z.rfind(von, 0) == 0) {
      drin = true;
      continue;
    }
    if (!drin) continue;
    if (!bis.empty() && z.rfind(bis, 0) == 0) break;
    if (z.rfind("K47: ", 0) == 0 || z.rfind("Qt: ", 0) == 0) continue;
    if (std::any_of(std::begin(Titel), std::end(Titel), [&z](const char* t) { return z.rfind(t, 0) == 0; }))
      boxen.push_back(z);
    else if (!boxen.empty())
      boxen.back() += "\n" + z;
  }
  return boxen;
}

constexpr const char* Waisen = "Datensätze ohne übergeordneten Datensatz";

// What ETS and the stored device show: the listings without ETS's row ids,
// the stored records named canonically, and both sides of the agreement.
struct TStand {
  std::string Blob, EtsObjekte, EtsLinks;
  std::vector<std::string> Objekte, Parameter, Links, Records;
  TAbgleich Ets() const { return EtsAbgleich(EtsObjekte, EtsLinks); }
  TAbgleich Daten() const { return DatenAbgleich(Blob); }
};

// The demo project made anew (device 1, a configured K472, linked) and its
// device opened once by the scripted user with `ErsteBedienung`; then ETS
// and the stored data agree. The folder stays when a test failed.
class TDemoProjektTest : public TEtsProjektTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
    char muster[] = "/tmp/k47demo-XXXXXX";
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
    const TLauf l = Bedienen(ErsteBedienung());
    ASSERT_EQ(l.Rc, 0) << l.Text;
    ASSERT_TRUE(Zeilen(l.Text, "user command not understood").empty()) << l.Text;
    if (const std::size_t fragen = ErsteFragen()) {
      const std::vector<std::string> boxen = Boxen(l.Text, "", "K47: user close");
      ASSERT_EQ(boxen.size(), fragen) << l.Text;
      for (const std::string& b : boxen) ASSERT_EQ(b.rfind("Bestätigen: ", 0), 0u) << l.Text;
      ASSERT_TRUE(Boxen(l.Text, "K47: user close").empty()) << l.Text;
    } else {
      ASSERT_TRUE(Boxen(l.Text).empty()) << l.Text;
    }
    // The control: the demo's stored data and ETS agree, and it is linked.
    const TStand s = Stand();
    ASSERT_EQ(Differenz(s.Ets(), s.Daten()), "");
    ASSERT_FALSE(s.Links.empty());
  }
  // The scripted user's commands at the first open.
  virtual std::string ErsteBedienung() { return "close\n"; }
  // How many questions those commands are asked; nothing else is shown.
  virtual std::size_t ErsteFragen() { return 0; }

  // An edit of device 1 by the scripted user.
  TLauf Bedienen(const std::string& bedienung, const std::string& skript = "edit-parameters 1\nstop\n") {
    std::ofstream(Ordner / "bedienung.txt") << bedienung;
    return Lauf("export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; " + SitzungsBefehl(skript));
  }
  // ETS's download of the application to the device at its address; the
  // device's state after it.
  DeviceSim::TDeviceState Herunterladen(bool gelingt = true, TLauf* lauf = nullptr) {
    const TLauf l = Sitzung("download 1 2\nwait-end 60\n");
    if (gelingt) {
      EXPECT_EQ(l.Rc, 0) << l.Text;
    }
    EXPECT_EQ(Zeilen(l.Text, gelingt ? "K47: download result=1" : "K47: download result=0").size(), 1u) << l.Text;
    if (lauf) *lauf = l;
    return DeviceSim::LoadDeviceState(Zustand);
  }
  TStand Stand() {
    TStand s;
    s.Blob = Host("blob " + Q(Projekt) + " 1").Text;
    s.EtsObjekte = Host("objects " + Q(Projekt) + " 1").Text;
    s.EtsLinks = Host("links " + Q(Projekt) + " 1").Text;
    s.Objekte = OhneIds(s.EtsObjekte, "object ");
    s.Links = OhneIds(s.EtsLinks, "link ");
    s.Parameter = OhneIds(Host("params " + Q(Projekt) + " 1").Text, "param ");
    s.Records = Kanonisch(s.Blob, EtsObjektNamen(s.EtsObjekte));
    return s;
  }
  // The stored data of device 1 with only the records `behalten` keeps,
  // written behind etshost's back.
  void DatenBehalten(const std::function<bool(const TDatenStruktur&)>& behalten) {
    const fs::path datei = Ordner / "blob.bin";
    ASSERT_TRUE(Sql("SELECT writefile('" + datei.string() + "', blob) FROM device WHERE id = 1"));
    const std::string roh = Lies(datei);
    const auto von = roh.find("<DB>"), bis = roh.find("</DB>");
    ASSERT_NE(von, std::string::npos);
    ASSERT_NE(bis, std::string::npos);
    std::istringstream in(roh.substr(von, bis - von));
    std::vector<std::string> zeilen;
    for (std::string z; std::getline(in, z);) zeilen.push_back(z);
    ASSERT_GT(zeilen.size(), 1u);
    std::string db = zeilen[0] + "\n";
    for (std::size_t i = 1; i < zeilen.size(); ++i) {
      const std::vector<TDatenStruktur> satz = DbSaetze("<DB>\n" + zeilen[i] + "\n</DB>");
      ASSERT_EQ(satz.size(), 1u) << zeilen[i];
      if (behalten(satz[0])) db += zeilen[i] + "\n";
    }
    std::ofstream(datei, std::ios::binary) << roh.substr(0, von) + db + roh.substr(bis);
    ASSERT_TRUE(Sql("UPDATE device SET blob = readfile('" + datei.string() + "') WHERE id = 1"));
  }

  // An SQL statement on the project's database behind etshost's back.
  bool Sql(const std::string& anweisung) {
    const TLauf l = Lauf("sqlite3 " + Q(Projekt) + " \"" + anweisung + "\"");
    EXPECT_EQ(l.Rc, 0) << anweisung << "\n" << l.Text;
    return l.Rc == 0;
  }
};

}  // namespace StrasseTest

namespace StrasseTest {

// ETS's device-object id of an object number, from `etshost objects`; 0
// where ETS lists no such object.
inline int EtsObjektId(const std::string& objekte, int nummer) {
  const std::regex zeile("^object " + std::to_string(nummer) + R"( +id (\d+) )");
  std::istringstream in(objekte);
  for (std::string z; std::getline(in, z);)
    if (std::smatch m; std::regex_search(z, m, zeile)) return std::stoi(m[1]);
  return 0;
}

// Those lines with ETS's ids left out: an object ETS made anew under a new
// id is the same object for the user, with the same links.
inline std::string AbgleichTextOhneIds(const TAbgleich& s) {
  TAbgleich o;
  for (TAbgleichObjekt e : s) {
    e.Id = 0;
    o.insert(e);
  }
  return AbgleichText(o);
}

// Whether the object of that number is linked to the address (three-level
// text), sending on it or not.
inline bool Verknuepft(const TAbgleich& s, int nummer, const std::string& adresse, bool sendend) {
  return std::any_of(s.begin(), s.end(), [&](const TAbgleichObjekt& e) {
    return e.Nummer == nummer && e.Gelistet && e.Adressen.count({adresse, sendend}) > 0;
  });
}

}  // namespace StrasseTest
