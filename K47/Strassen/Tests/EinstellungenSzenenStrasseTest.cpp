// The light scenes and the two control functions on the whole road: etshost
// starts the real program, a scripted user switches the families and the
// module-removal alarm on in the device system's grid and sets the scene
// function, two scenes and both control functions away from their defaults
// (typing the values, each cell left by the next command); the alarm object
// is linked, the device downloaded to the simulated device, read back over
// the bus and rebuilt from its image. The rebuilt records give back every
// setting the image carries.
#include "StrasseEtsProjekt.h"

#include <DatenStruktur.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace StrasseTest;

// The records of a <DB> section (a BLOB or the rebuilt records' copy).
struct TSzenenDb {
  std::vector<TDatenStruktur> Alle;
  explicit TSzenenDb(const std::string& text) : Alle(DbSaetze(text)) {}
  const TDatenStruktur* Satz(int handle) const {
    for (const auto& ds : Alle)
      if (ds.Handle == handle) return &ds;
    return nullptr;
  }
  const TDatenStruktur* Erster(int typ, int param, int wert) const {
    for (const auto& ds : Alle)
      if (ds.Typ == typ && (param == 0 || (param == 1 ? ds.Param1 : ds.Param3) == wert)) return &ds;
    return nullptr;
  }
  // Element i of the chain that hangs on a main record by Next.
  const TDatenStruktur* Glied(const TDatenStruktur* ds, int i) const {
    for (int k = 0; ds && k < i; ++k) ds = ds->Next > 0 ? Satz(ds->Next) : nullptr;
    return ds;
  }
};

int SzenenFeld(const TDatenStruktur& ds, int n) {
  const std::int32_t f[] = {ds.Param1,  ds.Param2,  ds.Param3,  ds.Param4,  ds.Param5,  ds.Param6,  ds.Param7,
                            ds.Param8,  ds.Param9,  ds.Param10, ds.Param11, ds.Param12, ds.Param13, ds.Param14};
  return n == 0 ? int(ds.Bool3) : f[n - 1];
}

// The module-removal alarm on and its object linked. Set to true once the
// compiler finds the alarm object the program makes: until then every
// download with the alarm on fails to compile.
constexpr bool kMitAlarm = true;

class EinstellungenSzenenStrasse : public TEtsProjektTest {};

TEST_F(EinstellungenSzenenStrasse, ScenesAndControlFunctionsComeBackFromTheDevice) {
  std::ofstream(Home / "K47.ini")
      << "[Options]\nEnableReconstruction=1\n[Reconstruction]\nSaveRecoDataInFile=1\n";
  // The user's commands: rows of the grids by their place (a row that shows
  // others moves the rows below it), combo entries by their place.
  const std::string bedienung =
      // The device system: light scenes, control functions 1 and 2 and the
      // module-removal alarm (row 5) on.
      "select 1\ncombo 2 1\ncombo 3 1\ncombo 4 1\n" + std::string(kMitAlarm ? "combo 5 1\n" : "") +
      // Outputs 1 and 2 value outputs (percent, 0..255), output 3 a blind.
      "select-text Szenen-Funktion\ncombo 1 1\ncombo 4 1\ncombo 5 1\ncombo 7 2\n"
      // Scene 1 sends outputs 1 to 4: 50 %, 200, blind up, switching off.
      "select-text Szene 1\ncombo 3 1\nspin 4 50\ncombo 6 1\nspin 7 200\ncombo 9 1\ncombo 10 0\n"
      "combo 12 1\ncombo 13 0\n"
      // Scene 2 sends output 5 (switching on).
      "select-text Szene 2\ncombo 11 1\n"
      // Control function 1: thresholds 30 and 20, delays 5 and 7, "1" on
      // exceeding, nothing on falling below, lock object inverted.
      "select-text Steuerfunktion 1\nspin 2 30\nspin 3 20\nspin 4 5\nspin 5 7\ncombo 6 2\ncombo 7 0\n"
      "combo 8 1\ncombo 9 0\n"
      // Control function 2: a time switch with an inverted lock object.
      "select-text Steuerfunktion 2\ncombo 0 1\ncombo 2 1\ncombo 3 0\n"
      "close\n";
  std::ofstream(Ordner / "bedienung.txt") << bedienung;
  const std::string mitBedienung = "export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; ";
  TLauf l = Lauf(mitBedienung + SitzungsBefehl("create-device 1\nedit-parameters 1\n"));
  ASSERT_EQ(l.Rc, 0) << l.Text;
  EXPECT_TRUE(Zeilen(l.Text, "user command not understood").empty()) << l.Text;
  const TSzenenDb vorher(Host("blob " + Q(Projekt) + " 1").Text);
  ASSERT_NE(vorher.Erster(6927, 0, 0), nullptr) << l.Text;
  ASSERT_NE(vorher.Erster(6933, 3, 2), nullptr) << l.Text;

  // The alarm object linked to 1/0/1, the download.
  l = Sitzung(std::string(kMitAlarm ? "link 1 24 1/0/1\n" : "") + "download 1 3\nwait-end 60\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  ASSERT_EQ(Zeilen(l.Text, "K47: download result=1").size(), 1u) << l.Text;

  // Read back over the bus and rebuilt.
  std::ofstream(Ordner / "bedienung.txt") << "read-device-image\nclose\n";
  l = Lauf(mitBedienung + SitzungsBefehl("edit-parameters 1\n"));
  ASSERT_EQ(l.Rc, 0) << l.Text;
  const fs::path bild = Datei(".x19");
  ASSERT_FALSE(bild.empty()) << l.Text;
  l = Sitzung("reconstruct 2 6162 1 " + bild.string() + "\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  const fs::path kopie = Datei(".qkr");
  ASSERT_FALSE(kopie.empty()) << l.Text;
  const TSzenenDb wieder(Lies(kopie));

  // Setting by setting: the record (type, number field and value, chain
  // element), its field, and what comes back (the set value, or what the
  // image turns it into).
  struct TFeld {
    const char* Was;
    int Typ, NrParam, Nr, Glied, Param, Gesetzt, Zurueck;
  };
  const TFeld felder[] = {
      {"output 1 value (percent: the image holds no value type)", 6927, 0, 0, 1, 1, 2, 2},
      {"output 1 value type", 6927, 0, 0, 1, 2, 1, 2},
      {"output 2 value", 6927, 0, 0, 2, 1, 2, 2},
      {"output 2 value type 0..255", 6927, 0, 0, 2, 2, 2, 2},
      {"output 3 blind (comes back as switching)", 6927, 0, 0, 3, 1, 3, 1},
      {"output 4 switching", 6927, 0, 0, 4, 1, 1, 1},
      {"scene 1 sends output 1", 6928, 1, 1, 1, 4, 1, 1},
      {"scene 1 output 1: 50 % (comes back as its byte)", 6928, 1, 1, 1, 2, 0, 128},
      {"scene 1 sends output 2", 6928, 1, 1, 2, 4, 1, 1},
      {"scene 1 output 2: 200", 6928, 1, 1, 2, 2, 200, 200},
      {"scene 1 sends output 3", 6928, 1, 1, 3, 4, 1, 1},
      {"scene 1 output 3: blind up (the switching value)", 6928, 1, 1, 3, 5, 1, 0},
      {"scene 1 sends output 4", 6928, 1, 1, 4, 4, 1, 1},
      {"scene 1 output 4: off", 6928, 1, 1, 4, 5, 0, 0},
      {"scene 1 does not send output 5", 6928, 1, 1, 5, 4, 0, 0},
      {"scene 2 sends output 5", 6928, 1, 2, 5, 4, 1, 1},
      {"scene 2 output 5: on", 6928, 1, 2, 5, 5, 1, 1},
      {"scene 2 does not send output 1", 6928, 1, 2, 1, 4, 0, 0},
      {"control function 1 temperature dependent", 6933, 3, 1, 0, 4, 1, 1},
      {"control function 1 threshold exceeding", 6933, 3, 1, 0, 5, 30, 30},
      {"control function 1 threshold falling below", 6933, 3, 1, 0, 6, 20, 20},
      {"control function 1 delay exceeding", 6933, 3, 1, 0, 7, 5, 5},
      {"control function 1 delay falling below", 6933, 3, 1, 0, 8, 7, 7},
      {"control function 1 switching", 6933, 3, 1, 0, 9, 1, 1},
      {"control function 1 sends 1 on exceeding", 6933, 3, 1, 0, 10, 2, 2},
      {"control function 1 sends nothing on falling below", 6933, 3, 1, 0, 11, 0, 0},
      {"control function 1 lock object", 6933, 3, 1, 0, 0, 1, 1},
      {"control function 1 lock inverted", 6933, 3, 1, 0, 14, 0, 0},
      {"control function 2 time switch", 6933, 3, 2, 0, 4, 2, 2},
      {"control function 2 switching", 6933, 3, 2, 0, 9, 1, 1},
      {"control function 2 lock object", 6933, 3, 2, 0, 0, 1, 1},
      {"control function 2 lock inverted", 6933, 3, 2, 0, 14, 0, 0},
      {"control function 2 switching time 1 (none)", 6933, 3, 2, 1, 1, 0, 0},
      {"control function 2 switching time 2 (none)", 6933, 3, 2, 1, 2, 0, 0},
  };
  for (const TFeld& f : felder) {
    SCOPED_TRACE(f.Was);
    const TDatenStruktur* a = vorher.Glied(vorher.Erster(f.Typ, f.NrParam, f.Nr), f.Glied);
    const TDatenStruktur* b = wieder.Glied(wieder.Erster(f.Typ, f.NrParam, f.Nr), f.Glied);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The percentage is set in its own field (Param1), not the byte.
    if (f.Typ == 6928 && f.Param == 2 && f.Gesetzt == 0) {
      EXPECT_EQ(a->Param1, 50);
    } else {
      EXPECT_EQ(SzenenFeld(*a, f.Param), f.Gesetzt) << "set";
    }
    EXPECT_EQ(SzenenFeld(*b, f.Param), f.Zurueck) << "rebuilt";
  }
}

}  // namespace
