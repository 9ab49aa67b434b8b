// `etshost demo --headless` end to end with the real program: the demo's
// own verdict, and the same facts checked here from its files: the device
// holds the compiled image, the read-out image equals it on the user
// memory, the rebuilt records hold every configured function kind and
// every group-address link is back in the project.
#include "StrasseTestHilfen.h"

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

namespace {

using namespace StrasseTest;

// The user memory of a read-out image (S-records of <UserSoftware>).
std::vector<std::uint8_t> ImageBild(const std::string& image) {
  std::vector<std::uint8_t> bild(0x48C, 0xFF);
  const auto a = image.find("<UserSoftware>"), e = image.find("</UserSoftware>");
  if (a == std::string::npos || e == std::string::npos) return {};
  std::istringstream in(image.substr(a, e - a));
  for (std::string z; std::getline(in, z);) {
    if (z.size() < 10 || z.compare(0, 2, "S1") != 0) continue;
    const auto byte = [&z](std::size_t i) { return static_cast<unsigned>(std::stoul(z.substr(i, 2), nullptr, 16)); };
    const unsigned n = byte(2), adresse = byte(4) << 8 | byte(6);
    for (unsigned k = 0; k + 3 < n && adresse + k < bild.size(); ++k)
      bild[adresse + k] = static_cast<std::uint8_t>(byte(8 + 2 * k));
  }
  return bild;
}

// One demo run for the tests below.
class Demo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char muster[] = "/tmp/k47demo-XXXXXX";
    ASSERT_TRUE(::mkdtemp(muster));
    Wurzel = muster;
    Ordner = Wurzel / "demo";
    ProgrammOrdnerVorher = ProgrammOrdner();
    Ergebnis = Lauf("cd " + Q(Wurzel.string()) + " && env -u DISPLAY -u XDG_RUNTIME_DIR -u K47_PROTOKOLL timeout 600 " +
                    std::string(ETSHOST_BIN) + " demo " + Q(Ordner.string()) + " --headless --plugin " + K47_BIN);
  }
  // The files beside the program with their times of change.
  static std::map<std::string, fs::file_time_type> ProgrammOrdner() {
    std::map<std::string, fs::file_time_type> dateien;
    for (const auto& e : fs::directory_iterator(fs::path(K47_BIN).parent_path()))
      if (e.is_regular_file()) dateien[e.path().filename().string()] = e.last_write_time();
    return dateien;
  }
  static void TearDownTestSuite() { fs::remove_all(Wurzel); }
  static fs::path Datei(const std::string& endung) {
    fs::path gefunden;
    for (const auto& e : fs::recursive_directory_iterator(Ordner / "home"))
      if (e.path().extension() == endung) gefunden = e.path();
    return gefunden;
  }
  static inline fs::path Wurzel, Ordner;
  static inline TLauf Ergebnis;
  static inline std::map<std::string, fs::file_time_type> ProgrammOrdnerVorher;
};

// Every step ran; the device holds the compiled image, the read-out image
// equals it, the rebuilt records hold every configured function and were
// imported. Checked from the demo's verdict and again from its files.
TEST_F(Demo, HeadlessRunsTheRoadAndRebuildsTheFunctions) {
  const TLauf& l = Ergebnis;
  for (const char* schritt : {"== 1.", "== 2.", "== 3.", "== 4.", "== 5.", "== 6."})
    EXPECT_NE(l.Text.find(schritt), std::string::npos) << schritt << "\n" << l.Text;
  for (const char* ok : {"ok:     the compiler's output container", "ok:     the device took its address 1.1.5",
                         "ok:     the device holds the compiled image", "ok:     the read-out image equals",
                         "ok:     the rebuilt project data were imported", "ok:     the rebuilt records hold every",
                         "ok:     the device's project data hold every configured function"})
    EXPECT_NE(l.Text.find(ok), std::string::npos) << ok << "\n" << l.Text;
  // It printed the download's bus cost and where its files are.
  EXPECT_NE(l.Text.find("EibExecuteProcedure"), std::string::npos) << l.Text;
  EXPECT_NE(l.Text.find("  device image   " + (Ordner / "home").string()), std::string::npos) << l.Text;
  // Headless: the program was never asked to show its window at the end.
  EXPECT_EQ(l.Text.find("== 7."), std::string::npos);

  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Ordner / "k472sim" / "geraet.k472");
  EXPECT_EQ(st.PhysAddr(), 0x1105);
  const auto bild = HexAbschnitt(Lies(Ordner / "CompilerOutput.txt"), "UserSoftwareEeprom", 0x48C);
  ASSERT_EQ(bild.size(), 0x48Cu);
  EXPECT_TRUE(std::equal(bild.begin(), bild.end(), st.Eeprom.begin(), st.Eeprom.end()));
  const fs::path image = Datei(".x19"), kopie = Datei(".qkr");
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(ImageBild(Lies(image)), bild);
  // The rebuilt records: switching, dimming and blinds on buttons, the
  // scene function with its scene, the controller.
  ASSERT_FALSE(kopie.empty());
  const std::string records = Lies(kopie);
  for (const char* typ : {",6908,", ",6909,", ",6910,", ",6927,", ",6928,", ",6922,"})
    EXPECT_NE(records.find(typ), std::string::npos) << typ;

  // What a user reads: one line per link step, no notes of Qt, the texts of
  // the progress meter and the rebuilt object names in their own characters,
  // the next step at the end; and no file beside the program was written
  // (one demo run serves these checks too: each test runs it anew).
  EXPECT_EQ(Zeilen(l.Text, "link: 24 callbacks, each with result=1").size(), 1u) << l.Text;
  for (const char* einzeln : {"link: result=", "K47: link", "] -> 1/0/", "Qt: ", "QStandardPaths", "propagateSizeHints"})
    EXPECT_EQ(l.Text.find(einzeln), std::string::npos) << einzeln << "\n" << l.Text;
  // Step 5's meter: the object names with their umlauts, never as '?'.
  EXPECT_NE(l.Text.find("Systemobjekt [Gerät]"), std::string::npos) << l.Text;
  for (const char* kaputt : {"Ger?t", "Zwangsf?hrung", "Stellgr??e"})
    EXPECT_EQ(l.Text.find(kaputt), std::string::npos) << kaputt;
  const TLauf blob = Lauf(std::string(ETSHOST_BIN) + " blob " + Q((Ordner / "demo.etsprj").string()) + " 1");
  EXPECT_NE(blob.Text.find("\"Systemobjekt [Gerät]\""), std::string::npos) << blob.Text;
  EXPECT_EQ(blob.Text.find("Ger?t"), std::string::npos);
  // The next step.
  EXPECT_NE(l.Text.find("The window step was skipped: --headless was given."), std::string::npos) << l.Text;
  EXPECT_NE(l.Text.find(" edit " + (Ordner / "demo.etsprj").string() + " 1"), std::string::npos) << l.Text;
  EXPECT_NE(l.Text.find("README.md"), std::string::npos);
  EXPECT_EQ(ProgrammOrdner(), ProgrammOrdnerVorher);
}

// Every link made in step 3 is in the project again after the rebuild.
TEST_F(Demo, GroupAddressLinksComeBack) {
  EXPECT_EQ(Ergebnis.Rc, 0) << Ergebnis.Text;
  EXPECT_NE(Ergebnis.Text.find("demo: the whole road succeeded"), std::string::npos);
  const auto summe = Zeilen(Ergebnis.Text, " communication objects, each with a group address of its own");
  ASSERT_EQ(summe.size(), 1u) << Ergebnis.Text;
  const std::size_t verlinkt = std::stoul(summe[0]);
  const TLauf links = Lauf(std::string(ETSHOST_BIN) + " links " + Q((Ordner / "demo.etsprj").string()) + " 1");
  EXPECT_GT(verlinkt, 0u);
  EXPECT_EQ(Zeilen(links.Text, "link ").size(), verlinkt) << links.Text;
}

// The README's main job: `etshost demo` as a user types it on a machine
// without a screen — no --headless, no display, no Qt platform chosen. The
// program runs unseen instead of failing to start, and the road succeeds.
TEST(DemoOhneBildschirm, TheMainJobRunsWithoutADisplay) {
  char muster[] = "/tmp/k47demo-XXXXXX";
  ASSERT_TRUE(::mkdtemp(muster));
  const fs::path wurzel = muster;
  const TLauf l = Lauf("cd " + Q(wurzel.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                       "timeout 600 " + std::string(ETSHOST_BIN) + " demo " + Q((wurzel / "demo").string()) +
                       " --plugin " + K47_BIN);
  EXPECT_EQ(l.Rc, 0) << l.Text;
  EXPECT_NE(l.Text.find("demo: the whole road succeeded"), std::string::npos) << l.Text;
  fs::remove_all(wurzel);
}

}  // namespace
