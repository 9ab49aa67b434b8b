// The RS232 download engine against the simulated device over an in-memory
// line: clusters, pages and blocks, the checksum query and its failures; and
// the serial road's last two frames lost behind a lone ACK.
#include "DownloadRS232.h"
#include "EtsDevice.h"
#include "HexFileData.h"
#include "Rs232TestHilfen.h"

#include <Classes.h>
#include <Win1252.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Rs232Test {
namespace {

// The helpers prepare the facade, build EEPROM images, and return only the frames sent after
// preparation.
class Rs232Download : public TRs232Fixture {
 protected:
  // Facade on the device with the application stopped and the EEPROM selected.
  TZielsystem& Bereit(std::uint32_t clientBufferSize = 16) {
    TZielsystem& zs = Facade(clientBufferSize);
    zs.ApplicationStop("");
    zs.SelectMemory(mtEeprom, "");
    // The log length after ApplicationStop and SelectMemory is remembered, so Rahmen leaves out
    // their frames.
    fMarke = Line.Log().size();
    return zs;
  }
  // An EEPROM image with the given bytes patched, value = low address byte ^ 0x5A.
  static std::unique_ptr<THexFileData> Bild(std::uint32_t von, std::uint32_t bis,
                                            std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> laeufe) {
    // The fill is 0xFF. Each run is inclusive, and x ^ 0x5A is cut to its low byte, so for example
    // 0x410 holds 0x10 ^ 0x5A.
    auto bild = std::make_unique<THexFileData>(von, bis, 0, 0xFF, 0);
    bild->Name = "Test";
    for (auto [a, b] : laeufe)
      for (std::uint32_t x = a; x <= b; ++x) {
        bild->SetData(x, static_cast<std::uint8_t>(x ^ 0x5A));
        bild->SetPatch(x);
      }
    return bild;
  }
  bool Laden(TZielsystem& zs, THexFileData& bild, std::uint32_t seiten, std::uint32_t seitenGroesse,
             TEnumDownloadInit init = edmInit) {
    // dwToWrite becomes the patched count and dwWritten restarts at 0; the progress lines show
    // Daten=dwWritten/dwToWrite.
    zs.dwToWrite = bild.PatchAnzahl();
    zs.dwWritten = 0;
    return zs.DownloadBlock(&bild, seiten, seitenGroesse, init);
  }
  // The raw frames (without checksum) the device took since Bereit.
  std::vector<std::string> Rahmen() const {
    const auto& log = Line.Log();
    // fMarke is cast to a signed offset for iterator arithmetic.
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(fMarke), log.end());
  }
  // Frames are kept as strings of raw bytes, so the expected ones are built the same way.
  static std::string Roh(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
  }
  // at() throws for an address past the simulated EEPROM.
  std::uint8_t Eeprom(std::uint32_t a) const { return Device.State().Eeprom.at(a); }

 private:
  std::size_t fMarke = 0;
};

TEST_F(Rs232Download, OnlyTheClusterWithPatchedBytesTravelsInBlocksAndFrames) {
  TZielsystem& zs = Bereit(16);
  // Only the cluster 0x400..0x4FF holds marks. It is clipped by the image end to 0x400..0x48B, so
  // its size is 0x48B - 0x400 + 1 = 0x8C, which appears in the start frame and the checksum query.
  auto bild = Bild(0x000, 0x48B, {{0x410, 0x42F}});
  ASSERT_TRUE(Laden(zs, *bild, 1, 0x100));

  const std::vector<std::string> r = Rahmen();
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0], Roh({0x45, 0x00, 0x04, 0x00, 0x00, 0x00, 0x8C, 0x01, 0xFF}))
      << "DownloadStart of the clipped cluster";
  // Two blocks of 16 bytes at the offsets 0x010 and 0x020, each cut into 11 and 5 bytes.
  EXPECT_EQ(r[1].substr(0, 4), Roh({0x48, 0x00, 0x00, 0x10}));
  // With a client buffer of 16, each 16-byte block leaves as 11 data bytes at offset 0x10, then 5
  // at 0x10 + 11 = 0x1B.
  EXPECT_EQ(r[1].size(), 4u + 11u);
  EXPECT_EQ(r[2].substr(0, 4), Roh({0x48, 0x00, 0x00, 0x1B}));
  EXPECT_EQ(r[2].size(), 4u + 5u);
  EXPECT_EQ(r[3].substr(0, 4), Roh({0x48, 0x00, 0x00, 0x20}));
  EXPECT_EQ(r[4].substr(0, 4), Roh({0x48, 0x00, 0x00, 0x2B}));
  EXPECT_EQ(r[5], Roh({0x46}));
  EXPECT_EQ(r[6], Roh({0x44, 0x00, 0x04, 0x00, 0x00, 0x00, 0x8C}));

  // The unpatched bytes of the clipped cluster also match the image's 0xFF.
  for (std::uint32_t a = 0x400; a <= 0x48B; ++a) EXPECT_EQ(Eeprom(a), bild->GetData(a)) << std::hex << a;
  // 0x42F - 0x410 + 1 = 32 patched bytes written.
  EXPECT_EQ(zs.dwWritten, 32u);
  ASSERT_FALSE(Fenster.Zeile2.empty());
  // Progress texts are kept in Windows-1252, so the expected UTF-8 text is converted before
  // comparing.
  EXPECT_EQ(Fenster.Zeile2.back(), Utf8ToWin1252("Checksumme überprüfen"));
}

TEST_F(Rs232Download, ProgressLineCountsTheWrittenBytes) {
  TZielsystem& zs = Bereit(16);
  // The two runs of 16 lie in the clusters at 0x000 and 0x100, giving one page each and 32 bytes
  // in all.
  auto bild = Bild(0x000, 0x48B, {{0x010, 0x01F}, {0x110, 0x11F}});
  ASSERT_TRUE(Laden(zs, *bild, 1, 0x100));
  std::vector<std::string> anzeigen;
  for (const std::string& z : Fenster.Zeile2)
    if (z.rfind("Adresse=", 0) == 0) anzeigen.push_back(z);
  // Each page shows one address line before and one after, so there are four; the percentage goes
  // from 0/32 to 32/32.
  ASSERT_EQ(anzeigen.size(), 4u) << "before and after each page";
  EXPECT_EQ(anzeigen[0], "Adresse=0x00000: Daten=0/32  -   0.0%");
  EXPECT_EQ(anzeigen[3], "Adresse=0x00100: Daten=32/32  - 100.0%");
}

TEST_F(Rs232Download, BlocksAreRunsOfPatchedBytes) {
  struct TFall {
    const char* Name;
    std::unique_ptr<THexFileData> Bild;
    std::vector<std::string> Schreiben;  // the DataWrite frames' first four bytes and count
  };
  auto faelle = [] {
    std::vector<TFall> v;
    v.push_back({"two bytes with a gap",
                 Bild(0x000, 0x48B, {{0x405, 0x405}, {0x407, 0x407}}),
                 {Roh({0x48, 0x00, 0x00, 0x05, 1}), Roh({0x48, 0x00, 0x00, 0x07, 1})}});
    v.push_back(
        {"image starting inside a cluster", Bild(0x180, 0x2FF, {{0x180, 0x181}}), {Roh({0x48, 0x00, 0x00, 0x80, 2})}});
    return v;
  }();
  for (TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    TZielsystem& zs = Bereit(16);
    ASSERT_TRUE(Laden(zs, *f.Bild, 1, 0x100));
    std::vector<std::string> schreiben;
    // Only DataWrite frames (0x48) are kept, reduced to their first four bytes plus one byte
    // holding the data length, the frame size minus 4.
    for (const std::string& r : Rahmen())
      if (static_cast<std::uint8_t>(r[0]) == 0x48)
        schreiben.push_back(r.substr(0, 4) + static_cast<char>(r.size() - 4));
    EXPECT_EQ(schreiben, f.Schreiben);
  }
}

TEST_F(Rs232Download, ImageStartingInsideAClusterStartsThereAndChecksTheClippedRange) {
  TZielsystem& zs = Bereit(16);
  // The cluster 0x100..0x1FF is clipped to 0x180..0x1FF (size 0x80). The four frames are start,
  // one write, end (0x46) and query.
  auto bild = Bild(0x180, 0x2FF, {{0x180, 0x180}});
  ASSERT_TRUE(Laden(zs, *bild, 1, 0x100));
  const std::vector<std::string> r = Rahmen();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], Roh({0x45, 0x00, 0x01, 0x80, 0x00, 0x00, 0x80, 0x01, 0xFF}));
  EXPECT_EQ(r[3], Roh({0x44, 0x00, 0x01, 0x80, 0x00, 0x00, 0x80}));
  EXPECT_EQ(Eeprom(0x180), 0x80 ^ 0x5A);
}

TEST_F(Rs232Download, NothingPatchedSendsNothing) {
  TZielsystem& zs = Bereit(16);
  auto bild = Bild(0x000, 0x48B, {});
  ASSERT_TRUE(Laden(zs, *bild, 1, 0x100));
  // Without marks not even a start frame goes out.
  EXPECT_TRUE(Rahmen().empty());
}

TEST_F(Rs232Download, PageSizeOneMakesEveryByteItsOwnCluster) {
  // Clusters of one byte in one page: each patched byte becomes its own cluster of four frames, so
  // two bytes give 8.
  Device.SetClusterGeometry(1, 1);
  TZielsystem& zs = Bereit(16);
  auto bild = Bild(0x000, 0x48B, {{0x48A, 0x48B}});
  ASSERT_TRUE(Laden(zs, *bild, 1, 1));
  const std::vector<std::string> r = Rahmen();
  ASSERT_EQ(r.size(), 8u);
  // Frames 4..7 belong to the second cluster at 0x48B. Its write sits at offset 0 of that one-byte
  // cluster.
  EXPECT_EQ(r[4], Roh({0x45, 0x00, 0x04, 0x8B, 0x00, 0x00, 0x01, 0x01, 0xFF})) << "the image's last byte";
  EXPECT_EQ(r[5], Roh({0x48, 0x00, 0x00, 0x00, 0x8B ^ 0x5A}));
  EXPECT_EQ(Eeprom(0x48B), 0x8B ^ 0x5A);
}

TEST_F(Rs232Download, PagesWhollyOutsideTheImageAreSkipped) {
  // Four pages of 0x40 per cluster; the image covers only one page of each
  // of its two clusters, so six pages lie wholly outside it.
  Device.SetClusterGeometry(0x40, 4);
  TZielsystem& zs = Bereit(16);
  auto bild = Bild(0x0C0, 0x13F, {{0x0C0, 0x0C1}, {0x13E, 0x13F}});
  ASSERT_TRUE(Laden(zs, *bild, 4, 0x40));
  const std::vector<std::string> r = Rahmen();
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0], Roh({0x45, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x40, 0x01, 0xFF}));
  EXPECT_EQ(r[1].substr(0, 4), Roh({0x48, 0x00, 0x00, 0xC0}));
  EXPECT_EQ(r[4], Roh({0x45, 0x00, 0x01, 0x00, 0x00, 0x00, 0x40, 0x01, 0xFF}));
  // Write offsets count from the cluster start: 0xC0 in cluster 0x000, and 0x13E - 0x100 = 0x3E in
  // cluster 0x100.
  EXPECT_EQ(r[5].substr(0, 4), Roh({0x48, 0x00, 0x00, 0x3E}));
  EXPECT_EQ(Eeprom(0x13F), 0x3F ^ 0x5A);
}

TEST_F(Rs232Download, NotReadyChecksumIsAskedAgain) {
  TZielsystem& zs = Bereit(16);
  // The next two checksum queries (command 0x44) are answered with AA44, and the engine asks again
  // until the third query gets the real value.
  Line.FailNext(2, DeviceSim::TRs232Fault::ChecksumAA44, 0, 0x44);
  auto bild = Bild(0x000, 0x48B, {{0x010, 0x011}});
  ASSERT_TRUE(Laden(zs, *bild, 1, 0x100));
  int anfragen = 0;
  for (const std::string& r : Rahmen()) anfragen += static_cast<std::uint8_t>(r[0]) == 0x44;
  EXPECT_EQ(anfragen, 3);
}

TEST_F(Rs232Download, ChecksumFailures) {
  struct TFall {
    const char* Name;
    unsigned NichtBereit;  // answers AA44 before the real one
    TEnumDownloadInit Init;
    int Anfragen;
    std::string Geraet;
  };
  const TFall faelle[] = {
      // With copy preset the device keeps its 0xFF where the image holds 0x00.
      {"device holds other bytes", 0, edmCopy, 1, "Device=0x"},
      {"never ready", 12, edmInit, 12, "Device=0xAA44"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    TZielsystem& zs = Bereit(16);
    if (f.NichtBereit) Line.FailNext(f.NichtBereit, DeviceSim::TRs232Fault::ChecksumAA44, 0, 0x44);
    auto bild = Bild(0x000, 0x48B, {{0x010, 0x010}});
    // Byte 0x20 is changed but left unmarked, so the image's checksum counts 0x00 while the device
    // under edmCopy keeps 0xFF there.
    if (f.Init == edmCopy) bild->SetData(0x020, 0x00);
    // With 12 not-ready answers the engine stops after 12 queries and reports AA44 as the device's
    // value.
    const EZielsystem e = Fange([&] { Laden(zs, *bild, 1, 0x100, f.Init); });
    EXPECT_EQ(e.Klasse, "Zielsystem");
    EXPECT_EQ(e.Text, "Download-RS232");
    EXPECT_EQ(e.Detail.rfind("16-Bit-Checksummen: ETS=0x", 0), 0u) << e.Detail;
    EXPECT_NE(e.Detail.find(f.Geraet), std::string::npos) << e.Detail;
    EXPECT_EQ(e.Funktion, "TDownloadRS232Cluster::ChecksummenPruefung");
    int anfragen = 0;
    for (const std::string& r : Rahmen()) anfragen += static_cast<std::uint8_t>(r[0]) == 0x44;
    EXPECT_EQ(anfragen, f.Anfragen);
    // Any fault still queued is cleared, so it cannot reach the next case.
    Line.ClearFaults();
  }
}

TEST_F(Rs232Download, FailuresOfTheLinePassThrough) {
  TZielsystem& zs = Bereit(16);
  // The first three frames with command 0x48 get no answer. After three tries of the first
  // DataWrite the error rises as a communication failure, and no further frame follows.
  Line.FailNext(3, DeviceSim::TRs232Fault::Silence, 0, 0x48);
  auto bild = Bild(0x000, 0x48B, {{0x010, 0x011}, {0x110, 0x111}});
  const EZielsystem e = Fange([&] { Laden(zs, *bild, 1, 0x100); });
  EXPECT_EQ(e.Text, "Fehler in der Zielsystem-Kommunikation");
  std::vector<std::uint8_t> befehle;
  for (const std::string& r : Rahmen()) befehle.push_back(static_cast<std::uint8_t>(r[0]));
  EXPECT_EQ(befehle, (std::vector<std::uint8_t>{0x45, 0x48, 0x48, 0x48}))
      << "three tries of the first frame; the rest is not sent";
}

TEST_F(Rs232Download, ClientBufferTooSmallIsReportedBeforeAnyFrame) {
  // Client buffers of 0 and 4 bytes are both refused before the start frame.
  for (std::uint32_t groesse : {0u, 4u}) {
    SCOPED_TRACE(groesse);
    TZielsystem& zs = Bereit(groesse);
    auto bild = Bild(0x000, 0x48B, {{0x010, 0x01F}});
    const EZielsystem e = Fange([&] { Laden(zs, *bild, 1, 0x100); });
    EXPECT_EQ(e.Text, "ClientBufferSize zu klein!");
    EXPECT_EQ(e.Funktion, "TDownloadRS232::Download");
    EXPECT_TRUE(Rahmen().empty());
  }
}

TEST_F(Rs232Download, UserAbortStopsTheEngine) {
  TZielsystem& zs = Bereit(16);
  auto bild = Bild(0x000, 0x48B, {{0x010, 0x011}});
  // With the abort flag set before starting, EBenutzerAbbruch is thrown before any frame.
  Fenster.Abbrechen = true;
  EXPECT_THROW(Laden(zs, *bild, 1, 0x100), EBenutzerAbbruch);
  EXPECT_TRUE(Rahmen().empty());
}

// The serial road as the device target system takes it, on the fixture's
// device with the user firmware of the test container.
class Rs232Strasse : public TRs232Fixture {
 protected:
  void SetUp() override {
    TRs232Fixture::SetUp();
    // The container is read in binary. An empty result means the file was not found, and the
    // assertion stops the case.
    std::ifstream in(std::filesystem::path(K47_TEST_DATA_DIR) / "Rs232" / "Container.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    fContainer = text.str();
    ASSERT_FALSE(fContainer.empty());
  }
  // One download on a new facade; the line is closed whatever happens.
  TZielsystem& Strasse() {
    // The previous facade is dropped, so each road starts from a new one and Zs refers to it
    // afterwards.
    Zs.reset();
    TZielsystem& zs = Facade();
    // The container text is the model's input; Einlesen reads it from pCompilerOutput.
    zs.pCompilerOutput->Write(fContainer.data(), static_cast<std::int64_t>(fContainer.size()));
    TEtsDevice* modell = zs.pEtsDevice;
    modell->Einlesen();
    for (TEnumSegmentTyp s : {smtBcu, smtPlugin, smtApplication, smtParameter}) modell->DoNotHandleSegment(0, s, 0);
    modell->DatenReadFromFile("");
    modell->DatenErfassen();
    // A failure disconnects and rethrows, so the case can still inspect the error with the medium
    // closed.
    try {
      zs.Connect();
      zs.ApplicationStop("");
      modell->Download(dlmNormal);
      zs.ApplicationStart("");
    } catch (...) {
      zs.Disconnect();
      throw;
    }
    zs.Disconnect();
    return zs;
  }
  // The device's flash holds the container's firmware.
  bool FirmwareImGeraet() {
    // The image covers 0x00000..0x1D7FF with fill 0xFF, so all 0x1D800 flash bytes are compared,
    // and unwritten ones must be 0xFF on the device too.
    THexFileData bild(0x00000, 0x1D7FF, 0, 0xFF, 0);
    TMemoryStream s;
    s.Write(fContainer.data(), static_cast<std::int64_t>(fContainer.size()));
    EXPECT_TRUE(bild.Read(&s, "UserFirmware", "", Zs.get()));
    return std::equal(bild.Data(), bild.Data() + 0x1D800, Device.State().Flash.begin());
  }

 private:
  std::string fContainer;
};

// Frames on this line start with 0x02 followed by hex text, so a command is matched as a text
// prefix.
bool Beginnt(const std::string& rahmen, const char* hex) { return rahmen.rfind(std::string("\x02") + hex, 0) == 0; }

// A frame lost on its way with a lone ACK coming back: each of the last two
// frames of the road is found out by the read that confirms it, the download
// reports the failure, and the next download brings the device right.
TEST_F(Rs232Strasse, LoneAckForALostLastFrameFailsAndTheRetrySucceeds) {
  struct TFall {
    const char* Name;
    std::function<bool(const std::string&)> Verloren;
    std::string Text;
  };
  const TFall faelle[] = {
      {"ProjectIdWrite of the new id",
       [](const std::string& r) { return Beginnt(r, "4F") && !Beginnt(r, "4FFFFFFFFF"); }, "Project id not confirmed!"},
      {"ApplicationStart", [](const std::string& r) { return Beginnt(r, "42"); }, "Application not started!"},
      {"ProjectIdWrite that clears the old id", [](const std::string& r) { return Beginnt(r, "4FFFFFFFFF"); },
       "Project id not confirmed!"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    Device.State() = DeviceSim::TDeviceState::Fresh(18);
    Device.State().ProjectId = 0x11111111;  // of an earlier download
    // Frames matching Verloren are dropped on the way and answered only by a lone ACK.
    Leitung.Verlieren = f.Verloren;
    const EZielsystem e = Fange([&] { Strasse(); });
    EXPECT_EQ(e.Text, f.Text);
    EXPECT_EQ(e.Klasse, "RS232-Zielsystem");
    EXPECT_FALSE(Medium->bConnected);
    // The project id or the running application must be off, so the device is not left looking
    // correct.
    const bool richtig = Device.State().ProjectId == Zs->ProjektId.dwSoll && Device.State().ApplicationRunning;
    EXPECT_FALSE(richtig) << "the device was left wrong, and the download said so";

    // Without losses the second road must leave the right id, a running application and the
    // container's firmware.
    Leitung.Verlieren = nullptr;
    EXPECT_NO_THROW(Strasse());
    EXPECT_EQ(Device.State().ProjectId, Zs->ProjektId.dwSoll);
    EXPECT_TRUE(Device.State().ApplicationRunning);
    EXPECT_TRUE(FirmwareImGeraet());
  }
}

}  // namespace
}  // namespace Rs232Test
