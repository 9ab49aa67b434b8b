// The room temperature controller and the heating clock with their options
// away from the defaults, set by a scripted user in the program's window
// (two control loops for cooling, set points at their spin bounds, other
// measurement, output and functionality, the heating clock on with its lock
// object) on a device whose module-removal alarm is switched on and linked:
// etshost downloads it to a simulated device, the program reads the device
// back and rebuilds its records, and the rebuilt records give back what was
// set.
#include "StrasseEtsProjekt.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using namespace StrasseTest;

constexpr int ReglerTyp = 6922, SollwerteTyp = 6923, FunktionalitaetTyp = 6924, MessungTyp = 6925,
              AusgabeTyp = 6926, HeizungsuhrTyp = 6932;
constexpr int AlarmObjekt = 24, HeizungsuhrSperrObjekt = 62;

// The fields of one record line; quoted fields may hold commas and "".
std::vector<std::string> ReglerFelder(const std::string& zeile) {
  std::vector<std::string> f;
  std::string feld;
  bool zitat = false;
  for (std::size_t i = 0; i < zeile.size(); ++i) {
    const char c = zeile[i];
    if (zitat && c == '"' && i + 1 < zeile.size() && zeile[i + 1] == '"') {
      feld += '"';
      ++i;
    } else if (c == '"') {
      zitat = !zitat;
    } else if (c == ',' && !zitat) {
      f.push_back(feld);
      feld.clear();
    } else {
      feld += c;
    }
  }
  f.push_back(feld);
  return f;
}

// The records of the <DB> section of a device's stored data or of a copy of
// rebuilt records, by Handle: Handle, Name, Typ, Parent, System, Next,
// Param1..19, Bool1..10, String1..5.
using TReglerSaetze = std::map<std::string, std::vector<std::string>>;
TReglerSaetze ReglerSaetze(const std::string& text) {
  TReglerSaetze saetze;
  const auto a = text.find("<DB>"), e = text.find("</DB>");
  if (a == std::string::npos || e == std::string::npos) return saetze;
  std::istringstream in(text.substr(a, e - a));
  for (std::string z; std::getline(in, z);) {
    if (!z.empty() && z.back() == '\r') z.pop_back();
    auto f = ReglerFelder(z);
    if (f.size() < 35 || f[0].empty() || f[0][0] == '<' || f[0][0] == '#') continue;
    saetze[f[0]] = std::move(f);
  }
  return saetze;
}

// A function object's chain: its main record (the record of its Typ), then
// its secondary records along Next.
std::vector<std::vector<std::string>> ReglerKette(const TReglerSaetze& saetze, int typ) {
  std::vector<std::vector<std::string>> kette;
  for (const auto& [handle, f] : saetze)
    if (f[2] == std::to_string(typ)) {
      kette.push_back(f);
      break;
    }
  while (!kette.empty() && kette.size() < 8) {
    const auto next = saetze.find(kette.back()[5]);
    if (kette.back()[5] == "0" || next == saetze.end()) break;
    kette.push_back(next->second);
  }
  return kette;
}

// A record field: the record in the object's chain (0 = main record), Param
// or Bool and its number.
struct TReglerFeld {
  int Typ, Satz;
  char Art;
  int Nr;
  bool operator<(const TReglerFeld& o) const {
    return std::tie(Typ, Satz, Art, Nr) < std::tie(o.Typ, o.Satz, o.Art, o.Nr);
  }
};
std::string ReglerFeldText(const TReglerFeld& f) {
  return std::to_string(f.Typ) + " record " + std::to_string(f.Satz) + " " + (f.Art == 'P' ? "Param" : "Bool") +
         std::to_string(f.Nr);
}
// The field's text, or "(none)" when the chain has no such record.
std::string ReglerWert(const std::vector<std::vector<std::string>>& kette, const TReglerFeld& f) {
  if (f.Satz >= static_cast<int>(kette.size())) return "(none)";
  const std::size_t i = f.Art == 'P' ? 5 + static_cast<std::size_t>(f.Nr) : 24 + static_cast<std::size_t>(f.Nr);
  const auto& satz = kette[static_cast<std::size_t>(f.Satz)];
  if (i >= satz.size()) return "(none)";
  // Booleans as 0/1, whichever way the record text writes them.
  if (f.Art == 'B') {
    if (satz[i] == "true" || satz[i] == "1" || satz[i] == "-1") return "1";
    if (satz[i] == "false" || satz[i] == "0") return "0";
  }
  return satz[i];
}

// One setting the scripted user makes: the tree node, the row tag, the
// value, and the record field it must land in.
struct TReglerEinstellung {
  const char* Knoten;
  int Tag;
  int Wert;
  bool Spin;
  TReglerFeld Feld;
};
constexpr const char* KnotenRegler = "Raumtemperaturregler-Funktion";
constexpr const char* KnotenSollwerte = "Sollwerte";
constexpr const char* KnotenFunktionalitaet = "Funktionalität";
constexpr const char* KnotenMessung = "Raumtemperaturmessung";
constexpr const char* KnotenAusgabe = "Stellgrößen- und Status-Ausgabe";
constexpr const char* KnotenHeizungsuhr = "Heizungsuhr";
constexpr bool ReglerSpin = true, ReglerCombo = false;

// In this order: the loop count and the mode first, since they preset the
// control parameters; the kinds of control before their parameters.
const TReglerEinstellung ReglerEinstellungen[] = {
    {KnotenRegler, 0, 1, ReglerCombo, {ReglerTyp, 0, 'P', 3}},     // mode switch-over by switching
    {KnotenRegler, 1, 1, ReglerCombo, {ReglerTyp, 0, 'P', 15}},    // two control loops
    {KnotenRegler, 55, 1, ReglerCombo, {ReglerTyp, 0, 'P', 4}},    // both loops cooling
    {KnotenRegler, 9, 1, ReglerCombo, {ReglerTyp, 0, 'P', 18}},    // loop 1 PWM
    {KnotenRegler, 10, 3, ReglerCombo, {ReglerTyp, 0, 'P', 19}},   // by control parameters
    {KnotenRegler, 11, 127, ReglerSpin, {ReglerTyp, 1, 'P', 5}},   // proportional band
    {KnotenRegler, 12, 0, ReglerSpin, {ReglerTyp, 1, 'P', 6}},     // reset time inactive
    {KnotenRegler, 66, 2, ReglerCombo, {ReglerTyp, 3, 'P', 3}},    // loop 2 two-point
    {KnotenRegler, 70, 127, ReglerSpin, {ReglerTyp, 3, 'P', 12}},  // its upper hysteresis
    {KnotenRegler, 71, -128, ReglerSpin, {ReglerTyp, 3, 'P', 13}}, // its lower hysteresis
    {KnotenRegler, 37, 2, ReglerCombo, {ReglerTyp, 0, 'P', 5}},    // operation locked over the bus
    {KnotenRegler, 38, 1, ReglerCombo, {ReglerTyp, 0, 'P', 6}},    // switched off over the bus
    {KnotenRegler, 72, 1, ReglerCombo, {ReglerTyp, 1, 'P', 14}},   // frost-protection automatic
    {KnotenRegler, 39, 5, ReglerCombo, {ReglerTyp, 0, 'P', 11}},   // at 0.6 K/min
    {KnotenRegler, 40, 255, ReglerSpin, {ReglerTyp, 0, 'P', 13}},  // for 255 min
    {KnotenRegler, 46, 1, ReglerCombo, {ReglerTyp, 0, 'B', 3}},    // valve protection
    {KnotenSollwerte, 20, 1, ReglerCombo, {SollwerteTyp, 1, 'B', 1}},  // loop 2 with set points of its own
    {KnotenSollwerte, 0, 400, ReglerSpin, {SollwerteTyp, 0, 'P', 3}},  // base 40.0 degrees
    {KnotenSollwerte, 21, 70, ReglerSpin, {SollwerteTyp, 1, 'P', 2}},  // loop 2 base 7.0 degrees
    {KnotenSollwerte, 1, 1, ReglerCombo, {SollwerteTyp, 0, 'B', 4}},
    {KnotenSollwerte, 2, 3, ReglerCombo, {SollwerteTyp, 0, 'P', 18}},
    {KnotenSollwerte, 22, 2, ReglerCombo, {SollwerteTyp, 1, 'P', 1}},
    {KnotenSollwerte, 3, 1, ReglerCombo, {SollwerteTyp, 0, 'B', 3}},
    {KnotenSollwerte, 4, 1, ReglerCombo, {SollwerteTyp, 0, 'P', 5}},
    {KnotenSollwerte, 5, 1, ReglerCombo, {SollwerteTyp, 0, 'P', 4}},
    {KnotenSollwerte, 7, 45, ReglerSpin, {SollwerteTyp, 0, 'P', 7}},     // heat protection
    {KnotenSollwerte, 12, 255, ReglerSpin, {SollwerteTyp, 0, 'P', 10}},
    {KnotenSollwerte, 13, 255, ReglerSpin, {SollwerteTyp, 0, 'P', 11}},
    {KnotenSollwerte, 14, 10, ReglerSpin, {SollwerteTyp, 0, 'P', 12}},
    {KnotenSollwerte, 15, -10, ReglerSpin, {SollwerteTyp, 0, 'P', 13}},
    {KnotenSollwerte, 18, 127, ReglerSpin, {SollwerteTyp, 0, 'P', 16}},  // standby raise
    {KnotenSollwerte, 19, 127, ReglerSpin, {SollwerteTyp, 0, 'P', 17}},  // night raise
    {KnotenSollwerte, 26, 127, ReglerSpin, {SollwerteTyp, 1, 'P', 6}},   // loop 2 standby raise
    {KnotenSollwerte, 27, 0, ReglerSpin, {SollwerteTyp, 1, 'P', 7}},     // loop 2 night raise
    {KnotenFunktionalitaet, 0, 4, ReglerCombo, {FunktionalitaetTyp, 0, 'P', 3}},  // frost/heat protection after reset
    {KnotenFunktionalitaet, 1, 1, ReglerCombo, {FunktionalitaetTyp, 0, 'P', 4}},  // presence button
    {KnotenFunktionalitaet, 2, 255, ReglerSpin, {FunktionalitaetTyp, 0, 'P', 5}},
    {KnotenMessung, 2, -128, ReglerSpin, {MessungTyp, 0, 'P', 5}},
    {KnotenMessung, 3, 127, ReglerSpin, {MessungTyp, 0, 'P', 6}},
    {KnotenMessung, 4, 255, ReglerSpin, {MessungTyp, 0, 'P', 7}},
    {KnotenMessung, 5, 0, ReglerSpin, {MessungTyp, 0, 'P', 8}},
    {KnotenMessung, 6, 255, ReglerSpin, {MessungTyp, 0, 'P', 9}},
    {KnotenAusgabe, 1, 1, ReglerSpin, {AusgabeTyp, 0, 'P', 4}},
    {KnotenAusgabe, 2, 255, ReglerSpin, {AusgabeTyp, 0, 'P', 5}},
    {KnotenAusgabe, 5, 0, ReglerCombo, {AusgabeTyp, 0, 'P', 7}},   // cooling output inverted
    {KnotenAusgabe, 12, 0, ReglerCombo, {AusgabeTyp, 0, 'P', 11}}, // loop 2 cooling output inverted
    {KnotenAusgabe, 8, 1, ReglerCombo, {AusgabeTyp, 0, 'B', 5}},   // cooling message
    {KnotenAusgabe, 9, 2, ReglerCombo, {AusgabeTyp, 0, 'P', 8}},   // single status
    {KnotenAusgabe, 10, 7, ReglerCombo, {AusgabeTyp, 0, 'P', 9}},
    {KnotenHeizungsuhr, 0, 1, ReglerCombo, {HeizungsuhrTyp, 0, 'B', 3}},
    {KnotenHeizungsuhr, 1, 1, ReglerCombo, {HeizungsuhrTyp, 0, 'B', 4}},  // lock object
    {KnotenHeizungsuhr, 2, 0, ReglerCombo, {HeizungsuhrTyp, 0, 'P', 3}},  // lock inverted
};

// Record fields the rebuilt records do not give back, though the program
// stored them: field -> why.
const std::map<TReglerFeld, const char*> ReglerNichtImBild = {
    {{ReglerTyp, 0, 'P', 9},
     "the mode after a reset: the rebuild reads it only with heating and cooling in one loop switched over by "
     "object, where the grid offers it; a cooling mode presets it to cooling and the rebuild leaves heating"},
};

class EinstellungenReglerStrasse : public TEtsProjektTest {};

TEST_F(EinstellungenReglerStrasse, ControllerAndHeatingClockComeBackFromTheDevice) {
  ASSERT_EQ(Host("add-group " + Q(Projekt) + " 1/0/2 Heizungsuhr").Rc, 0);
  // The program keeps the rebuilt records in a copy file.
  std::ofstream(Home / "K47.ini") << "[Options]\nEnableReconstruction=1\n[Reconstruction]\nSaveRecoDataInFile=1\n";

  // The user: full access; the module-removal alarm on; then each setting
  // in its object's grid.
  std::string bedienung = "action AVollzugriff\nselect-text Tastsensor K472\ncombo-tag 5 1\n";
  const char* knoten = nullptr;
  for (const auto& e : ReglerEinstellungen) {
    if (knoten != e.Knoten) bedienung += std::string("select-text ") + e.Knoten + "\n";
    knoten = e.Knoten;
    bedienung += std::string(e.Spin ? "spin-tag " : "combo-tag ") + std::to_string(e.Tag) + " " +
                 std::to_string(e.Wert) + "\n";
  }
  bedienung += "close\n";
  std::ofstream(Ordner / "bedienung.txt") << bedienung;
  const std::string mitBedienung = "export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; ";
  TLauf l = Lauf(mitBedienung + SitzungsBefehl("create-device 1\nedit-parameters 1\nlink 1 " +
                                               std::to_string(AlarmObjekt) + " 1/0/1\nlink 1 " +
                                               std::to_string(HeizungsuhrSperrObjekt) +
                                               " 1/0/2\ndownload 1 3\nwait-end 60\n"));
  ASSERT_EQ(l.Rc, 0) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "user command not understood").size(), 0u) << l.Text;
  ASSERT_EQ(Zeilen(l.Text, "K47: download result=1").size(), 1u) << l.Text;
  const std::string gespeichert = Host("blob " + Q(Projekt) + " 1").Text;

  // The device: the alarm's linked address in the bus coupler, the set
  // points of the project (not the device's own).
  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(st.BcuByte(0x1C0), 0x08);
  EXPECT_EQ(st.BcuByte(0x1C7), 0x01);
  EXPECT_EQ(st.Eeprom[0x3AE], 0x0F);  // 40.0 degrees
  EXPECT_EQ(st.Eeprom[0x3AF], 0xD0);

  // Read back over the bus, rebuilt and imported.
  std::ofstream(Ordner / "bedienung.txt") << "read-device-image\nclose\n";
  l = Lauf(mitBedienung + SitzungsBefehl("edit-parameters 1\nstop\n"));
  ASSERT_EQ(l.Rc, 0) << l.Text;
  const fs::path bild = Datei(".x19");
  ASSERT_FALSE(bild.empty()) << l.Text;
  l = Sitzung("reconstruct 2 6162 1 " + bild.string() + "\nstop\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "reconstruct: result=1").size(), 1u) << l.Text;
  const fs::path kopie = Datei(".qkr");
  ASSERT_FALSE(kopie.empty()) << l.Text;

  const TReglerSaetze soll = ReglerSaetze(gespeichert), wieder = ReglerSaetze(Lies(kopie));
  std::map<int, std::vector<std::vector<std::string>>> sollKetten, wiederKetten;
  for (int typ : {ReglerTyp, SollwerteTyp, FunktionalitaetTyp, MessungTyp, AusgabeTyp, HeizungsuhrTyp}) {
    sollKetten[typ] = ReglerKette(soll, typ);
    wiederKetten[typ] = ReglerKette(wieder, typ);
    ASSERT_FALSE(sollKetten[typ].empty()) << typ << "\n" << gespeichert;
    ASSERT_EQ(wiederKetten[typ].size(), sollKetten[typ].size()) << typ;
  }
  // What was set is in the stored records and comes back.
  for (const auto& e : ReglerEinstellungen) {
    SCOPED_TRACE(std::string(e.Knoten) + " row " + std::to_string(e.Tag) + " = " + std::to_string(e.Wert));
    EXPECT_EQ(ReglerWert(sollKetten[e.Feld.Typ], e.Feld), std::to_string(e.Wert)) << ReglerFeldText(e.Feld);
    if (!ReglerNichtImBild.count(e.Feld)) {
      EXPECT_EQ(ReglerWert(wiederKetten[e.Feld.Typ], e.Feld), std::to_string(e.Wert)) << ReglerFeldText(e.Feld);
    }
  }
  // Every other field of these records comes back as well, unless it is
  // listed above.
  for (const auto& [typ, kette] : sollKetten)
    for (int satz = 0; satz < static_cast<int>(kette.size()); ++satz)
      for (char art : {'P', 'B'})
        for (int nr = 1; nr <= (art == 'P' ? 19 : 10); ++nr) {
          const TReglerFeld f{typ, satz, art, nr};
          if (ReglerNichtImBild.count(f)) continue;
          EXPECT_EQ(ReglerWert(wiederKetten[typ], f), ReglerWert(kette, f)) << ReglerFeldText(f);
        }
}

}  // namespace
