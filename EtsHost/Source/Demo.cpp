// etshost demo: the project's main road on one simulated K472.
//
//  1. a project with one K472 (1.1.5, 8 buttons) whose device is a k472sim
//     state file on etshost's bus, the ETS profile the target system and
//     the compiler read, the demo firmware files in ETS's work folder;
//  2. the program creates the device and a scripted user fills the demo
//     configuration through the device's object model ("demo"), then
//     hands the device back to ETS;
//  3. every communication object gets a group address of its own, linked
//     the way ETS links (database first, then the link callback);
//  4. the ETS download (mode 3): address, read-out, compile, download;
//  5. the program reads the device back over the bus into its image file
//     (scripted "read-device-image"), then ETS's reconstruct callback has
//     it rebuild the device's records from the image and import them;
//  6. the comparison: the device holds the compiled image, the read-out
//     image equals it on the user memory, and the rebuilt records (their
//     copy file) and the imported project data hold every configured
//     function, and every group-address link is back.
#include "Demo.h"
#include "ProjektSperre.h"

#include <DeviceProfile.h>
#include <DeviceState.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace EtsHost {

namespace fs = std::filesystem;

namespace {

constexpr int kTyp = 18;
constexpr int kTasten = 8;
constexpr std::size_t kUserGroesse = 0x48C;  // user memory 0x000-0x48B

std::string Lies(const fs::path& datei) {
  std::ifstream in(datei, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Schritt(int n, const std::string& text) { std::cout << "\n== " << n << ". " << text << std::endl; }

unsigned Hex(const std::string& z, std::size_t i) { return static_cast<unsigned>(std::stoul(z.substr(i, 2), nullptr, 16)); }

// The lines between <name> and </name>.
std::vector<std::string> Abschnitt(const std::string& text, const std::string& name) {
  std::vector<std::string> z;
  const auto a = text.find("<" + name + ">");
  const auto e = text.find("</" + name + ">");
  if (a == std::string::npos || e == std::string::npos || e < a) return z;
  std::istringstream in(text.substr(a, e - a));
  for (std::string zeile; std::getline(in, zeile);) {
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    z.push_back(zeile);
  }
  return z;
}

// The user memory of the compiler's container (Intel hex); empty when the
// section is missing.
std::vector<std::uint8_t> ContainerBild(const std::string& container) {
  const auto zeilen = Abschnitt(container, "UserSoftwareEeprom");
  if (zeilen.empty()) return {};
  std::vector<std::uint8_t> bild(kUserGroesse, 0xFF);
  for (const auto& z : zeilen) {
    if (z.size() < 11 || z[0] != ':' || Hex(z, 7) != 0) continue;
    const unsigned n = Hex(z, 1), adresse = Hex(z, 3) << 8 | Hex(z, 5);
    for (unsigned k = 0; k < n && adresse + k < bild.size() && 9 + 2 * k + 2 <= z.size(); ++k)
      bild[adresse + k] = static_cast<std::uint8_t>(Hex(z, 9 + 2 * k));
  }
  return bild;
}

// The user memory of a read-out image (S-records of <UserSoftware>).
std::vector<std::uint8_t> ImageBild(const std::string& image) {
  const auto zeilen = Abschnitt(image, "UserSoftware");
  if (zeilen.empty()) return {};
  std::vector<std::uint8_t> bild(kUserGroesse, 0xFF);
  for (const auto& z : zeilen) {
    if (z.size() < 10 || z[0] != 'S' || z[1] != '1') continue;
    const unsigned n = Hex(z, 2), adresse = Hex(z, 4) << 8 | Hex(z, 6);
    for (unsigned k = 0; k + 3 < n && adresse + k < bild.size() && 8 + 2 * k + 2 <= z.size(); ++k)
      bild[adresse + k] = static_cast<std::uint8_t>(Hex(z, 8 + 2 * k));
  }
  return bild;
}

// The fields of one record line; quoted fields may hold commas and "".
std::vector<std::string> Felder(const std::string& zeile) {
  std::vector<std::string> f;
  std::string feld;
  bool zitat = false;
  for (std::size_t i = 0; i < zeile.size(); ++i) {
    const char c = zeile[i];
    if (zitat) {
      if (c == '"' && i + 1 < zeile.size() && zeile[i + 1] == '"') {
        feld += '"';
        ++i;
      } else if (c == '"') {
        zitat = false;
      } else {
        feld += c;
      }
    } else if (c == '"') {
      zitat = true;
    } else if (c == ',') {
      f.push_back(feld);
      feld.clear();
    } else {
      feld += c;
    }
  }
  f.push_back(feld);
  return f;
}

// The functions of the device's project data: "parent > name (type)" of
// every record that is an object of the device's tree, without the
// communication objects (compared by their links) and secondary records.
std::multiset<std::string> Funktionen(const std::string& blob) {
  std::map<std::string, std::vector<std::string>> nachHandle;
  for (const auto& z : Abschnitt(blob, "DB")) {
    auto f = Felder(z);
    if (f.size() < 4 || f[0].empty() || f[0][0] == '<') continue;
    nachHandle[f[0]] = f;
  }
  std::multiset<std::string> s;
  for (const auto& [handle, f] : nachHandle) {
    if (f[2] == "806" || f[2] == "2") continue;
    const auto p = nachHandle.find(f[3]);
    const std::string eltern = p == nachHandle.end() ? std::string("-") : p->second[1];
    s.insert(eltern + " > " + f[1] + " (" + f[2] + ")");
  }
  return s;
}

std::set<std::string> Verbindungen(const TProjektDb& db, int dev) {
  std::set<std::string> s;
  for (const auto& l : db.Links(dev))
    s.insert("object " + std::to_string(l.ObjektNummer) + " -> " + GruppenAdresseText(l.Adresse, true));
  return s;
}

template <class C>
std::vector<std::string> Fehlend(const C& soll, const C& ist) {
  std::vector<std::string> v;
  for (const auto& e : soll)
    if (ist.count(e) < soll.count(e)) v.push_back(e);
  return v;
}

std::string BlobText(const TProjektDb& db, int dev) {
  auto b = db.BlobLesen(dev);
  return b ? std::string(b->begin(), b->end()) : std::string();
}

// Sets a variable of the environment that the program inherits.
void Umgebung(const char* name, const std::string& wert) {
  if (wert.empty())
    ::unsetenv(name);
  else
    ::setenv(name, wert.c_str(), 1);
}

}  // namespace

int DemoStrasse(const fs::path& ordner, const TDemoLauf& lauf) {
  const fs::path projektDatei = ordner / "demo.etsprj";
  const fs::path zustand = ordner / "k472sim" / "geraet.k472";
  const fs::path home = ordner / "home";
  const fs::path kopie = ordner / "CompilerOutput.txt";
  const fs::path bedienung = ordner / "bedienung.txt";
  // The demo holds its project for its whole road, as a session does
  // (the lock outlives the database). A project already there is taken
  // first, so that a session on it refuses the demo; the project is made
  // new, else.
  std::optional<TProjektSperre> sperre;
  if (fs::exists(projektDatei)) sperre.emplace(projektDatei);
  fs::create_directories(zustand.parent_path());
  fs::create_directories(home);

  // ---- 1.
  Schritt(1, "project with one K472 on the bus of a simulated device");
  auto db = TProjektDb::Anlegen(projektDatei, "Demo-Projekt");
  if (!sperre) sperre.emplace(projektDatei);
  sperre->Nennen("the demo on device 1");
  const int dev = db.GeraetAnlegen(lauf.Produkt, 1, 1, 5, kTyp, kTasten, "");
  std::cout << "project " << projektDatei.string() << "\nadded device " << dev << ": " << lauf.Produkt.Name << " type "
            << kTyp << ", " << kTasten << " buttons, address 1.1.5\n";
  DeviceSim::TDeviceState geraet = DeviceSim::TDeviceState::Fresh(kTyp);
  geraet.ProgMode = true;  // fresh from the factory, waiting for its address
  DeviceSim::SaveDeviceState(geraet, zustand);
  std::cout << "simulated device (k472sim state): " << zustand.string() << "\n";
  auto profil = DeviceSim::HappyPathProfile(geraet);
  const std::string typ = std::to_string(kTyp);
  profil.push_back({"AppNumber", typ, "6162"});
  profil.push_back({"VersionNr", typ, "1"});
  profil.push_back({"Compiler", "BcuFirmwareVersion", "SYNTH-1.0"});
  profil.push_back({"BcuFirmware", "SYNTH-1.0", "Firmware\\SynthBcuFirmware_10.s19"});
  profil.push_back({"UserFirmware", std::to_string(geraet.Firmware), "Firmware\\SynthUserFirmware_0105.hex"});
  int hoechstes = 0;
  for (const auto& o : lauf.Produkt.Objekte) hoechstes = std::max(hoechstes, o.Nummer);
  for (int i = 0; i <= hoechstes; ++i) {
    char wert[16];
    std::snprintf(wert, sizeof wert, "%02X %02X", (0x60 + i) & 0xFF, 0);
    profil.push_back({"Compiler: Objekttabelle K472 (Typ-" + typ + ")", "Objekt" + std::to_string(i), wert});
  }
  {
    TProjektDb::TGruppe gruppe(db);  // one commit
    for (const auto& e : profil) db.ProfilSchreiben(e.Section, e.Key, e.Value);
  }
  const fs::path firmware = fs::path(db.EtsInfo().WorkDir) / "Firmware";
  fs::create_directories(firmware);
  for (const char* name : {"SynthBcuFirmware_10.s19", "SynthUserFirmware_0105.hex"}) {
    std::error_code ec;
    fs::copy_file(lauf.ProgrammOrdner / "Firmware" / name, firmware / name, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::cerr << "etshost: demo firmware " << (lauf.ProgrammOrdner / "Firmware" / name).string()
                << " missing: " << ec.message() << "\n";
      return 1;
    }
  }
  std::cout << "ETS work folder: " << db.EtsInfo().WorkDir << "\n";

  // The program's own folder, with the debug copy of the compiler output.
  std::ofstream(kopie).flush();
  // The rebuilt records are kept in a copy file.
  std::ofstream(home / "K47.ini") << "[Debug]\nWriteNewCompData=1\nNewCompData=" << kopie.string()
                                  << "\n[Options]\nEnableReconstruction=1\n[Reconstruction]\nSaveRecoDataInFile=1\n";
  Umgebung("K47_HOME", home.string());
  // Each callback and each link is printed only when the user asks for the
  // program's protocol (K47_PROTOKOLL=1); otherwise one line per step.
  const bool protokoll = std::getenv("K47_PROTOKOLL") != nullptr;
  if (lauf.Headless) Umgebung("QT_QPA_PLATFORM", "offscreen");

  // ---- 2.
  Schritt(2, "the program creates the device and fills the demo configuration");
  std::ofstream(bedienung) << "demo\nclose\n";
  Umgebung("K47_BEDIENUNG", bedienung.string());
  if (lauf.Sitzung(db, {{"create-device", "1"}, {"edit-parameters", "1"}, {"stop"}}, zustand) != 0) return 1;
  Umgebung("K47_BEDIENUNG", "");

  // ---- 3.
  Schritt(3, "a group address for every communication object, linked as ETS links");
  std::vector<std::vector<std::string>> skript;
  int unter = 0;
  std::optional<TProjektDb::TGruppe> gruppe(std::in_place, db);  // the addresses in one commit
  for (const auto& o : db.Objekte(dev)) {
    if (o.Nummer == 57) continue;  // the system object
    const std::string adresse = "1/0/" + std::to_string(++unter);
    db.GruppenAdresseAnlegen(*ParseGruppenAdresse(adresse), o.Name);
    skript.push_back({"link", std::to_string(dev), std::to_string(o.Nummer), adresse});
    if (protokoll) std::cout << "object " << o.Nummer << " " << o.Name << " [" << o.Funktion << "] -> " << adresse << "\n";
  }
  gruppe.reset();
  std::cout << unter << " communication objects, each with a group address of its own (1/0/1 .. 1/0/" << unter
            << "), linked in step 4\n";

  // ---- 4.
  Schritt(4, "ETS download (address and application) over the bus");
  skript.push_back({"download", std::to_string(dev), "3"});
  skript.push_back({"wait-end", "60"});
  if (lauf.Sitzung(db, skript, zustand) != 0) return 1;
  const std::string blobVorher = BlobText(db, dev);
  const auto verbindungenVorher = Verbindungen(db, dev);

  // ---- 5.
  Schritt(5, "the program reads the device back over the bus; ETS has it rebuild the project data from the image");
  std::ofstream(bedienung) << "read-device-image\nclose\n";
  Umgebung("K47_BEDIENUNG", bedienung.string());
  const int rc5 = lauf.Sitzung(db, {{"edit-parameters", std::to_string(dev)}, {"stop"}}, zustand);
  Umgebung("K47_BEDIENUNG", "");
  if (rc5 != 0) return 1;
  // The device instance's image file in the program's folder.
  fs::path bild;
  for (const auto& e : fs::recursive_directory_iterator(home))
    if (e.path().extension() == ".x19") bild = e.path();
  const std::string blobGelesen = BlobText(db, dev);
  if (!bild.empty() &&
      lauf.Sitzung(db, {{"reconstruct", "2", "6162", std::to_string(dev), bild.string()}, {"stop"}}, zustand) != 0)
    return 1;
  // The copy of the rebuilt records.
  fs::path rekonstruiert;
  for (const auto& e : fs::recursive_directory_iterator(home))
    if (e.path().extension() == ".qkr") rekonstruiert = e.path();

  // ---- 6.
  Schritt(6, "comparison");
  bool gut = true;
  const auto pruefe = [&gut](bool ok, const std::string& was) {
    std::cout << (ok ? "ok:     " : "FAILED: ") << was << "\n";
    gut = gut && ok;
  };
  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(zustand);
  const auto kompiliert = ContainerBild(Lies(kopie));
  pruefe(!kompiliert.empty(), "the compiler's output container (" + kopie.string() + ")");
  pruefe(st.PhysAddr() == 0x1105 && !st.ProgMode, "the device took its address 1.1.5");
  pruefe(!kompiliert.empty() && st.Eeprom == kompiliert, "the device holds the compiled image");
  const auto gelesen = ImageBild(Lies(bild));
  pruefe(!gelesen.empty() && gelesen == std::vector<std::uint8_t>(st.Eeprom.begin(), st.Eeprom.end()),
         "the read-out image equals the device's user memory (" + bild.string() + ")");
  const std::string blobNachher = BlobText(db, dev);
  pruefe(!blobNachher.empty() && blobNachher != blobGelesen, "the rebuilt project data were imported into the device");
  const auto soll = Funktionen(blobVorher);
  const auto neu = Funktionen(Lies(rekonstruiert));
  const auto fehlendNeu = Fehlend(soll, neu);
  pruefe(!soll.empty() && !rekonstruiert.empty() && fehlendNeu.empty(),
         "the rebuilt records hold every configured function (" + std::to_string(soll.size()) + ", " +
             rekonstruiert.string() + ")");
  for (const auto& f : fehlendNeu) std::cout << "        missing: " << f << "\n";
  const auto fehlend = Fehlend(soll, Funktionen(blobNachher));
  pruefe(!soll.empty() && fehlend.empty(), "the device's project data hold every configured function");
  for (const auto& f : fehlend) std::cout << "        missing: " << f << "\n";
  const auto verbindungen = Verbindungen(db, dev);
  const auto fehlendeLinks = Fehlend(verbindungenVorher, verbindungen);
  pruefe(!verbindungenVorher.empty() && fehlendeLinks.empty(),
         "every group-address link is back (" + std::to_string(verbindungenVorher.size()) + ")");
  for (const auto& f : fehlendeLinks) std::cout << "        missing: " << f << "\n";

  std::cout << "\nfiles:\n  project        " << projektDatei.string() << "\n  device state   " << zustand.string()
            << "\n  program folder " << home.string() << "\n  compiled       " << kopie.string()
            << "\n  device image   " << bild.string() << "\n";

  const bool fenster = !lauf.Headless && std::getenv("DISPLAY") && *std::getenv("DISPLAY");
  if (fenster) {
    Schritt(7, "the program's window on the device (close it to end the demo)");
    lauf.Sitzung(db, {{"edit-parameters", std::to_string(dev)}, {"stop"}}, zustand);
  }
  std::cout << (gut ? "\ndemo: the whole road succeeded\n" : "\ndemo: a step failed\n");
  // What to do next.
  const fs::path etshost = lauf.ProgrammOrdner / "etshost";
  if (!fenster)
    std::cout << "\nThe window step was skipped: " << (lauf.Headless ? "--headless was given" : "no display is attached")
              << ".\n";
  std::cout << "\nnext:\n  open the device in the program's window (needs a display):\n    K47_HOME=" << home.string()
            << " " << etshost.string() << " edit " << projektDatei.string() << " " << dev
            << "\n  every command of the ETS stand-in:  " << etshost.string() << " --help"
            << "\n  more about the program and its files: README.md of the source folder\n";
  return gut ? 0 : 1;
}

}  // namespace EtsHost
