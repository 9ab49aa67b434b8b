// Compile and reconstruct as a pair, on whole devices: records made in the
// layout the compiler reads are compiled with the project's compiler into a
// container, its user and BCU bytes become a device image file, the image is
// reconstructed, and the rebuilt records are compiled again. The second image
// must equal the first over the user parameters and the flags and type bytes
// of the object table, and the rebuilt records must equal the configured ones
// field by field, except for the fields listed in kMasken.
#include <RecoK472.h>

#include <IxarDatenbank.h>
#include <RecoErrors.h>

#include <Classes.h>
#include <DatenManager.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <FehlerAnzeige.h>
#include <HexFileData.h>
#include <K472Compiler.h>
#include <WinUser.h>
#include <ZielsystemK472.h>

#include "FakeEts.h"
#include "RecoHexAbschnitt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace MavuRecoK472;
namespace fs = std::filesystem;

namespace {

constexpr int kObjekte = 72;

// Fields that the pair does not carry, by Datentyp ("Typ:Feld"):
// - Param3 of a button (6905) and of a rocker (6915) holds the Handle of its
//   function record, which the reconstruction hands out anew; it is checked
//   to name the function record instead.
// What the image cannot carry is configured the way the rebuilders give it
// back, and so needs no mask:
// - a field that its function's mode does not use (a dimming step that a
//   one-way button never sends, the frost fields beside a window object,
//   the loop-2 fields of one loop) keeps the rebuilder's initial value;
// - the system and display records carry the values that their rebuilder
//   takes for a device without lighting switch-off or access levels, and
//   the display is on (its rebuilder reads the display from the device-type
//   bit, which every compiled image sets);
// - the controller on makes the push-button sensor count as used, so a
//   controller device carries the push-button root, a disable behaviour and
//   an actuation without buttons;
// - a pair whose first slot has no function code, no LED and no object is
//   empty, so a rocker without function shows its status on the left LED.
const std::set<std::string> kMasken = {"6905:P3", "6915:P3"};

// --- Records --------------------------------------------------------------

std::int32_t* ParamZeiger(TDatenStruktur& ds, int n) {
  std::int32_t* f[] = {&ds.Param1,  &ds.Param2,  &ds.Param3,  &ds.Param4,  &ds.Param5,  &ds.Param6,  &ds.Param7,
                       &ds.Param8,  &ds.Param9,  &ds.Param10, &ds.Param11, &ds.Param12, &ds.Param13, &ds.Param14,
                       &ds.Param15, &ds.Param16, &ds.Param17, &ds.Param18, &ds.Param19};
  return f[n - 1];
}
bool* BoolZeiger(TDatenStruktur& ds, int n) {
  bool* f[] = {&ds.Bool1, &ds.Bool2, &ds.Bool3, &ds.Bool4, &ds.Bool5,
               &ds.Bool6, &ds.Bool7, &ds.Bool8, &ds.Bool9, &ds.Bool10};
  return f[n - 1];
}

// "P3=1 B4=1": Param3 = 1, Bool4 = true.
void Felder(TDatenStruktur& ds, const std::string& text) {
  std::istringstream in(text);
  std::string t;
  while (in >> t) {
    const auto gleich = t.find('=');
    const int n = std::stoi(t.substr(1, gleich - 1));
    const int wert = std::stoi(t.substr(gleich + 1));
    if (t[0] == 'P') {
      *ParamZeiger(ds, n) = wert;
    } else {
      *BoolZeiger(ds, n) = wert != 0;
    }
  }
}

// A project as the function objects store it: records by Handle and the
// communication objects that they own.
struct TProjekt {
  std::map<std::int32_t, TDatenStruktur> Saetze;
  std::vector<std::pair<int, int>> Objekte;  // object number, owner Handle
  int Naechster = 4;

  TProjekt(bool tastsensor, bool regler, bool szenen, bool steuer1, bool steuer2) {
    TDatenStruktur& sys = Saetze[1];
    sys.Handle = 1, sys.Typ = 114, sys.System = 1, sys.Next = 2, sys.Name = "Tastsensor";
    // The fields that the system rebuilder gives a device without lighting
    // switch-off and without access levels.
    Felder(sys, "P10=1 P11=10 P12=14 P13=1 P15=1 P16=10");
    sys.Bool3 = tastsensor, sys.Bool4 = regler;
    TDatenStruktur& zweiter = Saetze[2];
    zweiter.Handle = 2, zweiter.Typ = 2, zweiter.Parent = 1, zweiter.System = 1;
    zweiter.Bool1 = szenen, zweiter.Bool2 = steuer1, zweiter.Bool3 = steuer2;
    Objekt(57, 1);
    TDatenStruktur& display = Saetze[3];
    display.Handle = 3, display.Typ = 6901, display.Parent = 1, display.System = 1;
    Felder(display, "B3=1 P3=0 P4=10");
  }
  TDatenStruktur& Neu(int typ, int parent, const std::string& felder = "") {
    const int h = Naechster++;
    TDatenStruktur& ds = Saetze[h];
    ds.Handle = h, ds.Typ = static_cast<std::int16_t>(typ), ds.Parent = parent, ds.System = 1;
    ds.Name = "R" + std::to_string(h);
    Felder(ds, felder);
    return ds;
  }
  // Secondary records chained behind `haupt`.
  std::vector<TDatenStruktur*> Kette(int haupt, const std::vector<std::string>& felder) {
    std::vector<TDatenStruktur*> v;
    int vorher = haupt;
    for (const auto& f : felder) {
      TDatenStruktur& s = Neu(2, haupt, f);
      Saetze[vorher].Next = s.Handle;
      vorher = s.Handle;
      v.push_back(&s);
    }
    return v;
  }
  void Objekt(int nummer, int besitzer) { Objekte.push_back({nummer, besitzer}); }
  // The records with one 806 record per object: communication, read,
  // write and transmit set, type code 0.
  TDatenManager<TDatenStruktur>::TMap Map() const {
    TDatenManager<TDatenStruktur>::TMap m(Saetze.begin(), Saetze.end());
    int h = 5000;
    for (auto [nummer, besitzer] : Objekte) {
      TDatenStruktur o;
      o.Handle = h, o.Typ = 806, o.Parent = besitzer, o.System = 1, o.Name = "Objekt";
      o.Param4 = nummer, o.Param8 = 1;
      o.Bool4 = o.Bool5 = o.Bool6 = o.Bool7 = true;
      m[h++] = o;
    }
    return m;
  }
};

// --- Configurations -------------------------------------------------------

// Push-button root, disable behaviour and actuation; returns the actuation.
int Betaetigung(TProjekt& p, const std::string& sperren, const std::string& paare, bool sperrObjekt) {
  const int root = p.Neu(6902, 1).Handle;
  const int sperre = p.Neu(6903, root, "P1=1 " + sperren).Handle;
  if (sperrObjekt) p.Objekt(25, sperre);
  return p.Neu(6904, root, "P1=2 " + paare).Handle;
}

void Taste(TProjekt& p, int betaetigung, int k, int art, int typ, const std::string& felder, std::vector<int> objekte) {
  TDatenStruktur& t =
      p.Neu(6905, betaetigung, "P1=" + std::to_string(k) + " P5=" + std::to_string(k) + " P4=" + std::to_string(art));
  const int h = t.Handle;
  const int f = p.Neu(typ, h, felder).Handle;
  p.Saetze[h].Param3 = f;
  for (int o : objekte) p.Objekt(o, h);
}

void Wippe(TProjekt& p, int betaetigung, int n, int art, int typ, const std::string& felder, std::vector<int> objekte,
           int status) {
  TDatenStruktur& w = p.Neu(
      6915, betaetigung, "P1=" + std::to_string(2 * n - 1) + " P5=" + std::to_string(n) + " P4=" + std::to_string(art));
  const int h = w.Handle;
  const int f = p.Neu(typ, h, felder).Handle;
  p.Saetze[h].Param3 = f;
  for (int o : objekte) p.Objekt(o, h);
  const int s = p.Neu(6921, h, "P3=" + std::to_string(status)).Handle;
  if (status != 6 && status != 7) p.Objekt(2 * n - 3, s);
}

// Every button function kind, a switching rocker, scenes and both control
// functions.
TProjekt Tasten() {
  TProjekt p(true, false, true, true, true);
  const int b = Betaetigung(p, "P3=0 B3=1 B4=1 B5=0 B6=1 B7=0 B8=0 B9=1", "P3=1 P4=1 P5=1 P6=1 P7=1 P8=2", true);
  Taste(p, b, 3, 0, 6907, "P3=1", {0});
  Taste(p, b, 4, 1, 6908, "P5=3 P3=1 P4=2", {1});
  Taste(p, b, 5, 2, 6909, "P6=2 P5=2 P7=3 P8=4 P4=1 P9=1 P10=9 P3=1 P11=3", {2, 14});
  Taste(p, b, 6, 3, 6910, "P5=1 P3=1 P8=1 P9=20 P4=0 P6=2 P7=11", {3, 15});
  Taste(p, b, 7, 4, 6911, "P4=0 P3=0 B3=1 P5=12 P6=1", {4});
  Taste(p, b, 8, 5, 6912, "P5=4 P8=100 P3=1 P6=2 P7=5", {5});
  Taste(p, b, 9, 6, 6913, "P5=1 P4=0 P3=1 P6=3 P10=21 P9=1 P8=500 P7=50 P12=0 P11=3", {6});
  Taste(p, b, 10, 7, 6914, "P3=5 P4=2", {});
  Taste(p, b, 11, 8, 6929, "P3=6 P4=2", {});
  Taste(p, b, 12, 9, 6930, "P3=0 P4=1 P5=1", {});
  Wippe(p, b, 7, 1, 6917, "P3=3 B3=1", {10}, 2);

  // Scenes: outputs 1 and 3 send a value byte; scene j sends output j.
  TDatenStruktur& sf = p.Neu(6927, 1, "P1=5");
  const int sfh = sf.Handle;
  std::vector<std::string> ausgaenge;
  for (int i = 1; i <= 8; ++i) ausgaenge.push_back(i == 1 || i == 3 ? "P1=2 P2=2" : "P1=1 P2=1");
  p.Kette(sfh, ausgaenge);
  for (int i = 1; i <= 8; ++i) p.Objekt(62 + i, sfh);
  p.Objekt(71, sfh);
  for (int j = 1; j <= 8; ++j) {
    const int sz = p.Neu(6928, sfh, "P1=" + std::to_string(j)).Handle;
    std::vector<std::string> werte;
    for (int i = 1; i <= 8; ++i) {
      if (i != j) {
        werte.push_back("P4=0 P2=0 P5=1");
      } else if (i == 1 || i == 3) {
        werte.push_back("P4=1 P2=" + std::to_string(20 * j) + " P5=1");
      } else {
        werte.push_back(std::string("P4=1 P2=0 P5=") + (j % 2 ? "1" : "0"));
      }
    }
    p.Kette(sz, werte);
  }

  // Control function 1: time switch with lock; 2: temperature dependent value.
  const int s1 = p.Neu(6933, 1, "P1=6 P3=1 P4=2 P9=1 P5=10 P6=10 B3=1 P14=1").Handle;
  p.Kette(s1, {"P1=" + std::to_string(1 << 24 | 1 << 16 | 6 << 8 | 30)});
  p.Objekt(58, s1), p.Objekt(59, s1);
  const int s2 = p.Neu(6933, 1, "P1=7 P3=2 P4=1 P9=5 P5=30 P6=15 P7=2 P8=3 P10=3 P12=77").Handle;
  p.Kette(s2, {""});
  p.Objekt(60, s2);
  return p;
}

// The other variants of the button functions, disable code 1 and a
// control function 1 that is temperature dependent with switching values.
TProjekt TastenVarianten() {
  TProjekt p(true, false, false, true, false);
  const int b = Betaetigung(p, "P3=1 B3=0", "P3=1 P4=1 P5=1 P6=0 P7=0 P8=0", true);
  Taste(p, b, 3, 6, 6913, "P5=0 P4=1 P3=0 P6=1 P10=25 P9=1 P8=750 P7=50 P12=0 P11=3", {0});
  Taste(p, b, 4, 6, 6913, "P5=4 P4=2 P3=0 P6=1 P10=25 P9=1 P8=500 P7=50 P12=4660 P11=5", {1});
  Taste(p, b, 5, 4, 6911, "P4=4 P3=1 B3=0 P5=1 P6=6", {});
  Taste(p, b, 6, 3, 6910, "P5=0 P3=0 P8=0 P9=3 P4=1 P6=1 P7=200", {3, 15});
  Taste(p, b, 7, 2, 6909, "P6=1 P5=1 P7=0 P8=6 P4=0 P9=0 P10=255 P3=0 P11=1", {4, 16});
  Taste(p, b, 8, 2, 6909, "P6=3 P5=0 P7=6 P8=0 P4=1 P9=0 P10=1 P3=1 P11=6", {5, 17});
  const int s1 = p.Neu(6933, 1, "P1=6 P3=1 P4=1 P9=1 P5=255 P6=1 P7=0 P8=255 P10=2 P11=1 B3=1 P14=0").Handle;
  p.Kette(s1, {""});
  p.Objekt(58, s1), p.Objekt(59, s1);
  return p;
}

// Every rocker function kind.
TProjekt Wippen() {
  TProjekt p(true, false, false, false, false);
  const int b = Betaetigung(p, "P3=3 P4=2", "P3=2 P4=2 P5=2 P6=2 P7=2 P8=2", true);
  // Without a function the left LED alone marks the pair as used.
  Wippe(p, b, 2, 0, 6916, "", {}, 1);
  Wippe(p, b, 3, 1, 6917, "P3=5 B3=0", {2}, 0);
  Wippe(p, b, 4, 2, 6918, "P5=1 B3=1 P6=2 P7=3 P4=0 P8=1 P9=7 P3=1 P10=2", {4, 16}, 1);
  Wippe(p, b, 5, 3, 6919, "P3=1 P4=2 P5=9 P6=1 P7=1 P8=30", {6, 18}, 6);
  Wippe(p, b, 6, 5, 6931, "P3=1 P4=0 P5=7 P6=2 P7=20 P8=30 P9=10 P10=100 P11=200", {8}, 4);
  Wippe(p, b, 7, 4, 6920, "P3=0", {}, 3);
  return p;
}

// The controller in operating mode m with one or two loops, with its set
// points, heating clock, functionality, measurement and outputs.
TProjekt Regler(int m, bool zwei) {
  TProjekt p(false, true, false, false, false);
  // The controller on makes the push-button sensor count as used: its root,
  // a disable behaviour without lock and an actuation without buttons.
  Betaetigung(p, "P3=2 B3=1", "", false);
  const bool heizen = m == 0 || m == 2 || m == 3 || m == 5;
  const bool kuehlen = m == 1 || m == 2 || m == 4 || m == 5;
  const bool totzone = m == 2 || m == 5;
  const bool zusatz = m >= 3;
  const bool umschalten = totzone && !zwei;
  std::string r = "P1=4 P3=0 P4=" + std::to_string(m) + " P5=2 P6=1 P11=2 P13=30 B3=1 P15=" + (zwei ? "1" : "0");
  if (heizen) r += " P16=0 P17=5";
  if (kuehlen) r += " P18=2";
  if (umschalten) r += " P8=0 P10=1 P14=9";
  if (m == 3) r += " B5=1";
  const int h = p.Neu(6922, 1, r).Handle;
  std::string s1 = "P2=50 P3=150 P5=50 P6=240 P4=5 P8=-5 P7=5 P9=-5 P10=0 P11=2 P12=0 P13=0 P14=1";
  if (heizen) s1 += " P2=30 P3=120";
  if (kuehlen) s1 += " P7=7 P9=-8";
  if (m == 3 || m == 5) s1 += " P10=0 P12=5";
  if (m == 4 || m == 5) s1 += " P11=2";
  std::string s2 = "P2=50 P3=150 P4=5 P5=-5 P6=50 P7=240 P8=5 P9=-5";
  if (m == 3 || m == 5) s2 += " P2=35 P3=100";
  if (m == 4 || m == 5) s2 += " P8=6 P9=-7";
  std::string s3 = "P2=0 P3=0 P4=0 P5=0 P6=50 P7=150 P8=5 P9=-5 P10=50 P11=240 P12=5 P13=-5";
  if (zwei && m == 0) s3 += " P2=0 P4=5 P6=45 P7=90";
  if (zwei && m == 1) s3 += " P3=1 P5=3 P10=44 P11=80";
  p.Kette(h, {s1, s2, s3});
  for (int o : {33, 37, 44, 45, 28}) p.Objekt(o, h);
  if (heizen) p.Objekt(47, h);
  if (kuehlen) p.Objekt(49, h);
  if (zusatz && m != 4) p.Objekt(48, h);
  if (m == 4 || m == 5) p.Objekt(50, h);
  if (m == 3 || zwei) p.Objekt(46, h);
  if (umschalten) p.Objekt(40, h);
  if (zwei && m == 0) p.Objekt(51, h);
  if (zwei && m == 1) p.Objekt(53, h);

  std::string sp =
      "P1=1 P3=215 P4=1 P5=0 P6=7 P7=35 P8=0 P9=20 P10=5 P11=15 P12=4 P13=-2 P14=-20 P15=-40 "
      "P16=20 P17=40 P18=3 P19=0 B3=1 B4=1";
  if (heizen) sp += " P6=8 P14=-15 P15=-35";
  if (kuehlen) sp += " P7=33 P16=18 P17=38";
  if (totzone) sp += " P8=1 P9=25 P19=1";
  const int sph = p.Neu(6923, h, sp).Handle;
  std::string sek = "P1=2 P2=210 P3=20 P4=-20 P5=-40 P6=20 P7=40 P9=1";
  if (zusatz) sek += " P3=22";
  if (zwei) sek += " B1=1 P2=200";
  if (zwei && m == 0) sek += " P4=-12 P5=-30";
  if (zwei && m == 1) sek += " P6=14 P7=33";
  p.Kette(sph, {sek});
  p.Objekt(31, sph), p.Objekt(55, sph);
  if (zwei) p.Objekt(56, sph), p.Objekt(32, sph);

  const int uhr = p.Neu(6932, h, "P1=5 B3=1 B4=1 P3=1").Handle;
  p.Kette(uhr, {"P1=" + std::to_string(2 << 24 | 1 << 16 | 7 << 8 | 30) +
                    " P14=" + std::to_string(10 << 24 | 3 << 16 | 22 << 8 | 15),
                "P1=" + std::to_string(8 << 24 | 4 << 16 | 5 << 8 | 0)});
  p.Objekt(62, uhr);

  p.Objekt(38, p.Neu(6924, h, "P1=2 P3=2 P4=1 P5=60").Handle);
  const std::string messung =
      zwei ? "P1=3 P3=0 P4=4 P5=-3 P6=4 P7=12 P8=5 P9=20" : "P1=3 P3=2 P4=6 P5=-3 P6=4 P7=12 P8=5 P9=20";
  p.Objekt(29, p.Neu(6925, h, messung).Handle);
  std::string aus = "P1=4 P3=10 P4=12 P5=8 P6=1 P7=1 P8=2 P9=3 P10=1 P11=1 P12=1 P13=1 P14=1 P15=1 B3=1";
  if (m == 0 || m == 2) aus += " P6=0";
  if (m == 1 || m == 2) aus += " P7=0";
  if (zwei && m == 0) aus += " P10=0";
  if (zwei && m == 1) aus += " P11=0";
  if (m == 3 || m == 5) aus += " P12=0 P13=0";
  if (m == 4 || m == 5) aus += " P14=0 P15=0";
  if (heizen) aus += " B4=1";
  if (kuehlen) aus += " B5=1";
  const int a = p.Neu(6926, h, aus).Handle;
  p.Objekt(41, a);
  if (heizen) p.Objekt(42, a);
  if (kuehlen) p.Objekt(43, a);
  return p;
}

// --- The pair ------------------------------------------------------------

using RecoTest::Abschnitt;

class TBoxen : public TDetailMessageBoxDienst {
 public:
  int Zeige(const TDetailMeldung& m) override {
    Gezeigt.push_back(m);
    return IDOK;
  }
  std::vector<TDetailMeldung> Gezeigt;
};

struct TBildPaar {
  std::vector<std::uint8_t> User, Bcu;
};

class Rundlauf : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::temp_directory_path() / ("k47rundlauf" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "Firmware");
    const fs::path quelle = fs::path(K472_COMPILER_TEST_DATA_DIR) / "Firmware";
    fs::copy_file(quelle / "SynthBcuFirmware_10.s19", work / "Firmware" / "SynthBcuFirmware_10.s19");
    fs::copy_file(quelle / "SynthUserFirmware_0105.hex", work / "Firmware" / "SynthUserFirmware_0105.hex");
    {
      std::lock_guard<std::mutex> lock(ets.Mutex);
      ets.EtsWorkDir = work.string();
      ets.GeraeteParameter = {{60, 18}, {61, 14}};
      ets.ObjektAnzahl = kObjekte;
      ets.Profil = {
          {{"AppNumber", "18"}, "4660"},
          {{"VersionNr", "18"}, "5"},
          {{"Compiler", "BcuFirmwareVersion"}, "SYNTH-1.0"},
          {{"BcuFirmware", "SYNTH-1.0"}, "Firmware\\SynthBcuFirmware_10.s19"},
          {{"UserFirmware", "261"}, "Firmware\\SynthUserFirmware_0105.hex"},
      };
      for (int i = 0; i < kObjekte; ++i) {
        char b[16];
        std::snprintf(b, sizeof b, "%02X %02X", 0x40 + i, i);
        ets.Profil[{"Compiler: Objekttabelle K472 (Typ-18)", "Objekt" + std::to_string(i)}] = b;
      }
    }
    cdi = std::make_unique<TEts2Cdi>(nullptr, "K47Test", false);
    ASSERT_TRUE(cdi->IsConnected());
    param = std::make_unique<TEtsDeviceParam>(cdi.get(), 1);
    ziel = std::make_unique<K472Zielsystem::TK472Zielsystem>(cdi.get(), param.get());
    ziel->pZielsystem->System.Soll.wFirmware = 0x0105;
    ziel->pZielsystem->ProjektId.dwSoll = 0x12345678;
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
      boxen.push_back(caption + ": " + text);
      return IDOK;
    });
    SetDetailMessageBoxDienst(&details);
  }
  void TearDown() override {
    SetDetailMessageBoxDienst(nullptr);
    SetMessageBoxHandler({});
    ziel.reset();
    param.reset();
    cdi.reset();
    fs::remove_all(work);
  }

  // The user and BCU bytes of one compile run.
  bool Kompilieren(TDatenManager<TDatenStruktur>& saetze, TBildPaar& bild) {
    TMemoryStream output;
    std::map<std::int32_t, std::uint16_t> associations;
    ziel->pZielsystem->pCompilerOutput->Clear();
    if (!_K472Compiler(ziel.get(), &saetze, param.get(), &associations, &output)) return false;
    IxarZielsystemD::THexFileData user(0x000, 0x48B, 0, 0x00, 0), bcu(0x100, 0x1FF, 0, 0x00, 0);
    if (!user.ReadAdd(&output, "UserSoftwareEeprom", "", nullptr)) return false;
    if (!bcu.ReadAdd(&output, "BcuSoftware", "", nullptr)) return false;
    bild.User.resize(0x48C);
    bild.Bcu.resize(0x100);
    for (std::uint32_t a = 0; a <= 0x48B; ++a) bild.User[a] = user.GetData(a);
    for (std::uint32_t a = 0x100; a <= 0x1FF; ++a) bild.Bcu[a - 0x100] = bcu.GetData(a);
    return true;
  }

  // Records rebuilt from an image, as the records text of the driver.
  bool Rekonstruieren(const TBildPaar& bild, TMemoryStream& text, std::vector<std::string>& meldungen) {
    const fs::path datei = work / "bild.x19";
    {
      std::ofstream out(datei, std::ios::binary);
      out << Abschnitt("UserSoftware", 0, bild.User) << Abschnitt("BcuSoftware", 0x100, bild.Bcu);
    }
    TRecoK472 reco(datei.string());
    if (!reco.RecoDeviceImage(&text, false, "", "Tastsensor", "SX Version:1.01 Typ:Ixar/K472_18", 14, {})) {
      return false;
    }
    for (auto& e : reco.Fehler()->Eintraege()) meldungen.push_back(e.Teil + ": " + e.Parameter + " = " + e.Default);
    return true;
  }

  void Paar(const TProjekt& projekt) {
    TDatenManager<TDatenStruktur> konfiguriert(projekt.Map(), nullptr);
    TBildPaar erstes, zweites;
    ASSERT_TRUE(Kompilieren(konfiguriert, erstes)) << (boxen.empty() ? "" : boxen.back());
    TMemoryStream text;
    std::vector<std::string> meldungen;
    ASSERT_TRUE(Rekonstruieren(erstes, text, meldungen));
    for (const auto& m : meldungen) ADD_FAILURE() << "default taken: " << m;
    // The records of the project data's DB section.
    const std::string alles(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
    const auto von = alles.find("<DB>\r\n"), bis = alles.find("</DB>");
    ASSERT_NE(von, std::string::npos) << alles.substr(0, 300);
    ASSERT_NE(bis, std::string::npos);
    TMemoryStream db;
    db.Write(alles.data() + von + 6, static_cast<std::int64_t>(bis - von - 6));
    db.SetPosition(0);
    TDatenManager<TDatenStruktur> rekonstruiert(&db);

    ASSERT_TRUE(Kompilieren(rekonstruiert, zweites)) << (boxen.empty() ? "" : boxen.back());

    // User parameters: general block to the end of the control functions.
    for (std::uint32_t a = 0x32F; a <= 0x48B; ++a) {
      EXPECT_EQ(int(zweites.User[a]), int(erstes.User[a])) << "user parameter byte 0x" << std::hex << a;
    }
    // Object table: flags and type of every object.
    for (int n = 0; n < kObjekte; ++n) {
      for (int i : {2, 3}) {
        const std::uint32_t a = 0x007 + 4 * n + i;
        EXPECT_EQ(int(zweites.User[a]), int(erstes.User[a])) << "object " << n << (i == 2 ? " flags" : " type");
      }
    }
    Vergleichen(projekt, rekonstruiert);
  }

  // Path of a record: its parent's path, its Datentyp and its place among
  // the records of that Datentyp below the same parent.
  static std::map<std::string, const TDatenStruktur*> Pfade(const std::map<std::int32_t, TDatenStruktur>& saetze) {
    std::map<std::string, const TDatenStruktur*> pfade;
    std::function<void(int, const std::string&)> absteigen = [&](int parent, const std::string& pfad) {
      std::map<int, int> zaehler;
      for (auto& [h, ds] : saetze) {
        if (ds.Parent != parent || ds.Handle == parent || ds.Typ == 806) continue;
        const std::string p = pfad + "/" + std::to_string(ds.Typ) + "#" + std::to_string(zaehler[ds.Typ]++);
        pfade[p] = &ds;
        absteigen(ds.Handle, p);
      }
    };
    absteigen(1, "");
    return pfade;
  }

  void Vergleichen(const TProjekt& projekt, TDatenManager<TDatenStruktur>& rekonstruiert) {
    std::map<std::int32_t, TDatenStruktur> neu;
    for (TDatenStruktur* ds = rekonstruiert.GetFirst(); ds != nullptr; ds = rekonstruiert.GetNext()) {
      neu[ds->Handle] = *ds;
    }
    const auto alt = Pfade(projekt.Saetze), wieder = Pfade(neu);
    for (auto& [pfad, ds] : alt) {
      auto it = wieder.find(pfad);
      if (it == wieder.end()) {
        ADD_FAILURE() << "not rebuilt: " << pfad;
        continue;
      }
      TDatenStruktur a = *ds, b = *it->second;
      if (a.Typ == 6905 || a.Typ == 6915) {
        auto funktion = neu.find(b.Param3);
        EXPECT_TRUE(funktion != neu.end() && funktion->second.Parent == b.Handle &&
                    funktion->second.Typ == projekt.Saetze.at(a.Param3).Typ)
            << pfad << " Param3 names no function record";
      }
      for (int n = 1; n <= 19; ++n) {
        if (kMasken.count(std::to_string(a.Typ) + ":P" + std::to_string(n))) continue;
        EXPECT_EQ(*ParamZeiger(b, n), *ParamZeiger(a, n)) << pfad << " Param" << n;
      }
      for (int n = 1; n <= 10; ++n) {
        if (kMasken.count(std::to_string(a.Typ) + ":B" + std::to_string(n))) continue;
        EXPECT_EQ(*BoolZeiger(b, n), *BoolZeiger(a, n)) << pfad << " Bool" << n;
      }
    }
    for (auto& [pfad, ds] : wieder) {
      if (!alt.count(pfad)) ADD_FAILURE() << "rebuilt but not configured: " << pfad;
    }
  }

  TFakeEts ets;
  fs::path work;
  std::unique_ptr<TEts2Cdi> cdi;
  std::unique_ptr<TEtsDeviceParam> param;
  std::unique_ptr<K472Zielsystem::TK472Zielsystem> ziel;
  std::vector<std::string> boxen;
  TBoxen details;
};

TEST_F(Rundlauf, EveryButtonKindScenesAndControlFunctions) { Paar(Tasten()); }

TEST_F(Rundlauf, EveryRockerKind) { Paar(Wippen()); }

TEST_F(Rundlauf, ButtonVariantsAndATemperatureDependentControlFunction) { Paar(TastenVarianten()); }

TEST_F(Rundlauf, ControllerInEveryModeAndLoopCount) {
  for (auto [m, zwei] : std::vector<std::pair<int, bool>>{
           {0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {0, true}, {1, true}}) {
    SCOPED_TRACE(testing::Message() << "mode " << m << (zwei ? ", two loops" : ", one loop"));
    Paar(Regler(m, zwei));
  }
}

}  // namespace
