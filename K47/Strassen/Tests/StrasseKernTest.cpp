// The roads' parts that need neither ETS nor a device: the physical address
// text as a number, the serial download's two records, and the commands'
// answers without a device, an enabled serial download or a known
// application.
#include "ProgrammTestHilfen.h"

#include <FehlerAnzeige.h>
#include <MainStrassen.h>

namespace {

using namespace K47;
using namespace K47Test;

TEST(StrasseAdresse, MergeGrpAdrStringToWord) {
  const std::pair<const char*, std::uint16_t> faelle[] = {
      {"1.1.12", 0x110C}, {"15.15.255", 0xFFFF}, {"01.01.005", 0x1105}, {"1.1", 0}, {"x.1.1", 0},
      {"1.x.1", 0},       {"1.1.x", 0},          {"", 0},                {"1..1", 0},  {"0.0.0", 0},
      // A part beyond its bits is refused, not folded into another part.
      {"16.0.1", 0},      {"1.16.1", 0},         {"1.1.256", 0},         {"1.1.-5", 0}, {"1.1.99999", 0},
  };
  for (const auto& [text, wert] : faelle) EXPECT_EQ(TFormMainKern::MergeGrpAdrStringToWord(text), wert) << text;
}

TEST(StrasseRs232Satz, OptionsRecordHasItsTwentyBytesLittleEndian) {
  TDownloadRs232Options o;
  o.ComPort = 0x0102;
  o.Baudrate = 0x00012C00;  // 76800
  o.MaxRepeat = 5;
  o.ContinueMode = true;
  o.AskForDeviceConnection = false;
  o.Sound = true;
  o.Mode = 0x0104;
  const auto b = o.Bytes();
  const std::array<std::uint8_t, 20> erwartet = {0x02, 0x01, 0, 0, 0x00, 0x2C, 0x01, 0x00, 5, 0,
                                                  0,    0,    1, 0, 1,    0,    0x04, 0x01, 0, 0};
  EXPECT_EQ(b, erwartet);
  const TDownloadRs232Options z = TDownloadRs232Options::AusBytes(b.data());
  EXPECT_EQ(z.Bytes(), b);
}

TEST(StrasseRs232Satz, DeviceRecordCutsEachTextToItsField) {
  TDownloadRs232Geraet g;
  g.Setze("15.15.255", std::string(60, 'H'), "Tastsensor K472");
  EXPECT_EQ(g.PhysAdresse(), "15.15.255");  // nine characters fill the field
  EXPECT_EQ(g.Bytes[9], 0);
  EXPECT_EQ(g.Hersteller(), std::string(50, 'H'));
  EXPECT_EQ(g.Geraet(), "Tastsensor K472");
  EXPECT_EQ(g.Bytes[112], 0);
  g.Setze("1.1.1234567890", "", "");
  EXPECT_EQ(g.PhysAdresse(), "1.1.12345");
  EXPECT_EQ(sizeof(g.Bytes), 163u);
}

class TDetailAufnahme : public TDetailMessageBoxDienst {
 public:
  int Zeige(const TDetailMeldung& m) override {
    Meldungen.push_back(m);
    return IDOK;
  }
  std::vector<TDetailMeldung> Meldungen;
};

class StrasseKern : public TProgrammUmgebung {
 protected:
  void SetUp() override {
    TProgrammUmgebung::SetUp();
    SetDetailMessageBoxDienst(&Details);
    Starten(false);
  }
  void TearDown() override {
    SetDetailMessageBoxDienst(nullptr);
    TProgrammUmgebung::TearDown();
  }
  TDetailAufnahme Details;
};

TEST_F(StrasseKern, AnUnknownApplicationIsNotReadOut) {
  std::string datei = (Ordner / "abc.x19").string();
  EXPECT_FALSE(Main->ReadDeviceCommunicationImage(datei, 6164));
  ASSERT_EQ(Details.Meldungen.size(), 1u);
  EXPECT_EQ(Details.Meldungen[0].Detail, "Application: 6164");
  EXPECT_EQ(Details.Meldungen[0].Caption, "Rekonstruktion[K472]");
  EXPECT_EQ(Details.Meldungen[0].Funktion, "TFormMain::ReadDeviceCommunicationImage");
  EXPECT_EQ(Details.Meldungen[0].Flags, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(Main->RecoZielsystem, nullptr);
  EXPECT_FALSE(std::filesystem::exists(Ordner / "0000.x19"));
}

TEST_F(StrasseKern, WithoutADeviceNothingIsCompiledReadOrDownloaded) {
  EXPECT_FALSE(Main->Compiler(nullptr));
  std::string name;
  EXPECT_FALSE(Main->ReadDeviceImage(false, name));
  EXPECT_FALSE(Main->ReconstructDeviceImage(false, "x.x19", false));
  EXPECT_EQ(Main->DownloadSchritte(2, nullptr, 0, 0x1105, 1, nullptr), 0);
  Dm->DownloadRs232Enabled = true;
  EXPECT_FALSE(Main->DownloadRs232Start());
  EXPECT_FALSE(Main->DoDownloadRs232(nullptr, TDownloadRs232Options{}));
  EXPECT_TRUE(Meldungen.empty());
}

// The serial download offered only when enabled; a library that cannot be
// loaded (not beside the program) is reported once and nothing else runs.
TEST_F(StrasseKern, SerialDownloadNeedsItsLibrary) {
  Dm->DownloadRs232Enabled = false;
  EXPECT_FALSE(Main->DownloadRs232Options());
  EXPECT_TRUE(Meldungen.empty());
  Dm->DownloadRs232Enabled = true;
  EXPECT_FALSE(Main->DownloadRs232Options());
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text, "DLL not found!");
  EXPECT_EQ(Meldungen[0].Caption, "Fehler");
  EXPECT_EQ(Meldungen[0].Flags, static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
