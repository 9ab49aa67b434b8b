#pragma once
// Helpers of the road tests: run a program and collect its output, read
// the compiler's output container and the records of a DB section, prepare a project whose ETS profile
// matches a simulated device, the ways a download ends before anything is
// written, and the device's run state as the simulator shows it.
#include <BefehlLauf.h>
#include <DatenManager.h>
#include <DeviceProfile.h>
#include <DeviceState.h>
#include <ProjektDb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace StrasseTest {

namespace fs = std::filesystem;

using TestKit::Lauf;
using TestKit::TLauf;

// Quoted for the shell; the tests' own texts contain no single quote.
inline std::string Q(const std::string& s) { return "'" + s + "'"; }

inline std::string Lies(const fs::path& datei) {
  std::ifstream in(datei, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How often `was` stands in the text.
inline std::size_t Anzahl(const std::string& text, const std::string& was) {
  std::size_t n = 0;
  for (auto p = text.find(was); p != std::string::npos; p = text.find(was, p + 1)) ++n;
  return n;
}

// etshost's line when it refused a session part-way for `grund` and ended
// the plug-in.
inline std::string VerweigertZeile(const std::string& grund) {
  return "etshost: the session was refused: " + grund +
         "; nothing it would write from now on could last, so the plug-in was ended";
}

inline std::vector<std::string> Zeilen(const std::string& text, const std::string& anfang) {
  std::vector<std::string> z;
  std::istringstream in(text);
  for (std::string zeile; std::getline(in, zeile);)
    if (zeile.find(anfang) != std::string::npos) z.push_back(zeile);
  return z;
}

// The bytes of an Intel-hex section <name> of the compiler's container,
// laid into an image of `groesse` bytes filled with 0xFF.
inline std::vector<std::uint8_t> HexAbschnitt(const std::string& container, const std::string& name,
                                              std::size_t groesse) {
  std::vector<std::uint8_t> bild(groesse, 0xFF);
  const auto anfang = container.find("<" + name + ">");
  const auto ende = container.find("</" + name + ">");
  if (anfang == std::string::npos || ende == std::string::npos) return {};
  std::istringstream in(container.substr(anfang, ende - anfang));
  for (std::string z; std::getline(in, z);) {
    if (!z.empty() && z.back() == '\r') z.pop_back();
    if (z.size() < 11 || z[0] != ':') continue;
    const auto byte = [&z](std::size_t i) { return static_cast<unsigned>(std::stoul(z.substr(i, 2), nullptr, 16)); };
    const unsigned n = byte(1), adresse = byte(3) << 8 | byte(5), art = byte(7);
    if (art != 0) continue;
    for (unsigned k = 0; k < n && adresse + k < groesse; ++k) bild[adresse + k] = static_cast<std::uint8_t>(byte(9 + 2 * k));
  }
  return bild;
}

// Writes the ETS profile that lets the target system and the read-out accept
// the device, through etshost's set-profile.
// The highest object number of the product definition etshost reads.
inline int HoechstesObjekt() {
  std::ifstream in(PRODUKT_DATEI);
  int hoechstes = 0;
  for (std::string z; std::getline(in, z);) {
    if (z.rfind("object", 0) != 0) continue;
    std::vector<std::string> f;
    std::istringstream feld(z);
    for (std::string t; std::getline(feld, t, '|');) f.push_back(t);
    if (f.size() > 3) hoechstes = std::max(hoechstes, std::atoi(f[3].c_str()));
  }
  return hoechstes;
}

// The compiler's part: application and version number of the type, and the
// BCU and user firmware files, copied from `firmware` into ETS's work folder.
inline bool ProfilSetzen(const std::string& projekt, const DeviceSim::TDeviceState& d, const fs::path& firmware) {
  auto eintraege = DeviceSim::HappyPathProfile(d);
  eintraege.push_back({"AppNumber", "18", "6162"});
  eintraege.push_back({"VersionNr", "18", "1"});
  eintraege.push_back({"Compiler", "BcuFirmwareVersion", "SYNTH-1.0"});
  eintraege.push_back({"BcuFirmware", "SYNTH-1.0", "Firmware\\SynthBcuFirmware_10.s19"});
  eintraege.push_back({"UserFirmware", std::to_string(d.Firmware), "Firmware\\SynthUserFirmware_0105.hex"});
  // The object table's two default bytes per object of the application
  // (objects 0 to the product's highest): value pointer and a configuration byte.
  for (int i = 0; i <= HoechstesObjekt(); ++i) {
    char wert[16];
    std::snprintf(wert, sizeof wert, "%02X %02X", (0x60 + i) & 0xFF, 0x00);
    eintraege.push_back({"Compiler: Objekttabelle K472 (Typ-18)", "Objekt" + std::to_string(i), wert});
  }
  // The target system's pauses after each page and after a failed frame
  // pace a real device; the simulated one needs none.
  eintraege.push_back({"Zielsystem", "DelayAfter0x100Block", "0"});
  eintraege.push_back({"Zielsystem", "DelayAfterRS232Error", "0"});
  eintraege.push_back({"ProtokollIxar1", "DelayAfterRS232Error", "0"});
  // Written into the project's database as etshost's set-profile writes them.
  try {
    auto db = EtsHost::TProjektDb::Oeffnen(projekt);
    db.EtsInfo();
    for (const auto& e : eintraege) db.ProfilSchreiben(e.Section, e.Key, e.Value);
  } catch (const std::exception&) {
    return false;
  }
  const fs::path p(projekt);
  const fs::path ziel = p.parent_path() / (p.stem().string() + "-ets") / "Firmware";
  std::error_code ec;
  fs::create_directories(ziel, ec);
  for (const char* name : {"SynthBcuFirmware_10.s19", "SynthUserFirmware_0105.hex"})
    fs::copy_file(firmware / name, ziel / name, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

// The records of the <DB> section of a device's data text (a BLOB or a
// copy of rebuilt records), in the order of their lines, read as the
// program reads them.
inline std::vector<TDatenStruktur> DbSaetze(const std::string& text) {
  std::vector<TDatenStruktur> saetze;
  const auto von = text.find("<DB>"), bis = text.find("</DB>");
  if (von == std::string::npos || bis == std::string::npos) return saetze;
  const auto anfang = text.find('\n', von);
  if (anfang == std::string::npos || anfang > bis) return saetze;
  const std::string db = text.substr(anfang + 1, bis - anfang - 1);
  TDatenManager<TDatenStruktur> m(db.data(), static_cast<int>(db.size()));
  for (TDatenStruktur* ds = m.GetFirst(); ds != nullptr; ds = m.GetNext()) saetze.push_back(*ds);
  return saetze;
}

// Those records by Handle.
inline std::map<std::int32_t, TDatenStruktur> DbSaetzeNachHandle(const std::string& text) {
  std::map<std::int32_t, TDatenStruktur> saetze;
  for (const TDatenStruktur& ds : DbSaetze(text)) saetze[ds.Handle] = ds;
  return saetze;
}

// The application's run state as `k472sim show` prints it.
inline std::string Anwendung(const fs::path& zustand) {
  const TLauf l = Lauf(std::string(K472SIM_BIN) + " show " + Q(zustand.string()));
  const auto z = Zeilen(l.Text, "Application:");
  return z.size() == 1 ? z[0] : l.Text;
}

// A way the download ends after the read-out stopped the device's
// application but before anything is written: `Geraet` changes the device,
// `Stoeren` (a command) breaks the project before the run, `Heilen` mends
// it after; `Meldung` is what the user is told (empty: nothing to see).
struct TAbbruchFall {
  std::string Name;
  std::function<void(DeviceSim::TDeviceState&)> Geraet;
  std::string Stoeren, Heilen, Meldung;
};

// The compile fails, the device is not the projected one, the user
// declines the firmware change. `aelter` makes the device's firmware older
// than the project's, where the device does not already carry such.
inline std::vector<TAbbruchFall> AbbruchFaelle(const std::string& projekt,
                                               std::function<void(DeviceSim::TDeviceState&)> aelter) {
  const std::string profil = std::string(ETSHOST_BIN) + " set-profile " + Q(projekt) + " ";
  const auto keine = [](DeviceSim::TDeviceState&) {};
  return {
      {"application number abc", keine, profil + "AppNumber 18 abc", profil + "AppNumber 18 6162",
       "Fehler: Applikation-Nummer 'abc' ist keine Zahl (ETS-Profil [AppNumber] 18)"},
      {"another module type",
       [](DeviceSim::TDeviceState& d) { d.Flash[DeviceSim::kHardwareIdAddr - DeviceSim::kFlashFirst] = 19; }, "true",
       "true", "Das aufgesteckte Tastsensormodul ist\nnicht mit dem projektierten identisch!"},
      {"no push-button sensor", [](DeviceSim::TDeviceState& d) { d.Hardware = 0x76; }, "true", "true",
       "Das aufgesteckte Geraet ist kein Tastsensor 7oval Fläche!"},
      // The upgrade question, asked only when the profile says so, is
      // answered No, unseen, in a scripted run; without it the firmware
      // would be loaded.
      {"upgrade declined", aelter ? aelter : keine, profil + "Download ShowFwUpgradeMessage 1",
       profil + "Download ShowFwUpgradeMessage 0", ""},
      {"downgrade declined", [](DeviceSim::TDeviceState& d) { d.Firmware = 0x0106; }, "true", "true",
       "durch eine ältere Firmware (Version: 1.0) ausgetauscht werden!"},
  };
}

}  // namespace StrasseTest
