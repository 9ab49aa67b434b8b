// The EIB download engine: clusters, pages, the procedures of a page, the
// cluster checksum and the repeats, checked on the recorded bus traffic.
#include "EibTestEts.h"

#include <DownloadEib.h>
#include <HexFileData.h>
#include <Zielsystem.h>
#include <ZielsystemEib.h>
#include <ZielsystemException.h>

#include <gtest/gtest.h>

using namespace IxarZielsystemD;
using namespace EibTest;

namespace {

// Each test gets a fresh facade on the EIB medium with the BCU marked as reached, and a fake ETS
// that records every call in Aufrufe.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    ets.Profil("Zielsystem", "DelayAfter0x100Block", "0");
    zs = std::make_unique<TZielsystem>(&ets);
    zs->SetMedium(mdEib);
    zs->ggfInitEIB();
    // The BCU counts as reached, so the traffic is the engine's own.
    dynamic_cast<TZielsystemEib*>(zs->pZielsystemEib)->bBcuConnected = true;
  }

  // The device answers ChecksummeGet with the sum of the image over the asked range.
  void GeraetRechnetMit(const THexFileData& bild) {
    // The checksum is read at 0xFFD00. The range comes from the last WriteUser request: bytes 2-4
    // hold the 24-bit start and bytes 5-7 the 24-bit length, so AA 44 00 00 00 00 01 00 asks for
    // 0x100 bytes from 0. The 16-bit sum, with fill 0xFFFF, goes back high byte first. bild is
    // held by reference and must outlive the download.
    ets.Lesen = [this, &bild](std::uint32_t von, std::uint32_t) {
      EXPECT_EQ(von, 0xFFD00u);
      const Bytes req = ets.Von("WriteUser").back().Daten;
      const std::uint32_t a = req[2] << 16 | req[3] << 8 | req[4];
      const std::uint32_t n = req[5] << 16 | req[6] << 8 | req[7];
      const std::uint16_t s = bild.Checksumme16Bit(a, n, 0xFFFF);
      return Bytes{static_cast<std::uint8_t>(s >> 8), static_cast<std::uint8_t>(s)};
    };
  }

  // Only the writes to the command area at 0xFFB00: AA 45 starts a cluster, AA 46 stops it and AA
  // 44 asks for its checksum.
  std::vector<TAufruf> Requests() const {
    std::vector<TAufruf> v;
    for (const auto& a : ets.Aufrufe)
      if (a.Art == "WriteUser" && a.Von == 0xFFB00) v.push_back(a);
    return v;
  }

  // The test clock; ThreeFailedPageProcedures reads its elapsed time across the retries.
  TUhr uhr{10};
  TTestEts ets;
  std::unique_ptr<TZielsystem> zs;
};

// Concatenates 16-byte procedure entries into one expected program.
Bytes Programm(std::initializer_list<Bytes> eintraege) {
  Bytes b;
  for (const auto& e : eintraege) b.insert(b.end(), e.begin(), e.end());
  return b;
}

// Page 0x000-0x0FF has 22 patched bytes at 0x10-0x25 and one at 0x30. They go out as runs of 11,
// 11 and 1, so dwWritten ends at 23.
TEST_F(Engine, PatchedPageGivesRunsOfElevenAndThePageCheck) {
  THexFileData bild(0x000, 0x0FF, 0, 0xFF, 0);
  for (std::uint32_t a = 0; a <= 0xFF; ++a) bild.SetData(a, static_cast<std::uint8_t>(a * 7));
  for (std::uint32_t a = 0x10; a <= 0x25; ++a) bild.SetPatch(a);
  bild.SetPatch(0x30);
  GeraetRechnetMit(bild);

  EXPECT_TRUE(zs->DownloadBlock(&bild, 1, 0x100, edmCopy));

  // One cluster: start, the page procedure, StartComm, stop, the checksum request, then the read
  // of its reply.
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"WriteUser", "Procedure", "StartComm", "WriteUser", "WriteUser",
                                                   "ReadUser"}));
  const auto req = Requests();
  // Start request: 24-bit address 0, 24-bit length 0x100, then a byte that is 0 here for edmCopy
  // and 1 in the next test for edmInit, and last the fill value 0xFF.
  EXPECT_EQ(req[0].Daten, Hex("AA 45 00 00 00 00 01 00 00 FF"));
  EXPECT_EQ(req[1].Daten, Hex("AA 46"));
  EXPECT_EQ(req[2].Daten, Hex("AA 44 00 00 00 00 01 00"));

  const auto proc = ets.Von("Procedure")[0];
  auto lauf = [&](std::uint32_t von, std::uint32_t n) {
    // A run entry holds 0x3A, the 16-bit first and last address and the data, zero-padded to 16
    // bytes, so one entry carries at most 11 data bytes.
    Bytes e{0x3A, static_cast<std::uint8_t>(von >> 8), static_cast<std::uint8_t>(von),
            static_cast<std::uint8_t>((von + n - 1) >> 8), static_cast<std::uint8_t>(von + n - 1)};
    for (std::uint32_t i = 0; i < n; ++i) e.push_back(bild.GetData(von + i));
    e.resize(16, 0);
    return e;
  };
  // Start entry 0E, the runs, the check entry for 0xFFC00-0xFFC01, then the end entry FF.
  EXPECT_EQ(proc.Programm, Programm({Eintrag("0E"), lauf(0x10, 11), lauf(0x1B, 11), lauf(0x30, 1),
                                     Eintrag("39 FC 00 FC 01 FF"), Eintrag("FF")}));
  ASSERT_EQ(proc.Segmente.size(), 1u);
  // The page check writes AA and the page's 8-bit sum, fill 0xFF, to the two bytes at 0xFFC00.
  const std::uint8_t s = bild.Checksumme8Bit(0x000, 0x100, 0xFF);
  EXPECT_EQ(proc.Segmente[0].Kind, 3);
  EXPECT_EQ(proc.Segmente[0].First, 0xFFC00u);
  EXPECT_EQ(proc.Segmente[0].Last, 0xFFC01u);
  EXPECT_EQ(proc.Segmente[0].Data, (Bytes{0xAA, s}));
  EXPECT_EQ(proc.Segmente[0].Mask, (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(zs->dwWritten, 23u);
}

// Three pages per cluster, and the patched bytes lie in page 2, so its check bytes sit at 0xFFC02.
// The start request covers 0x300 bytes with fill 0x00.
TEST_F(Engine, SameBytesInPageTwoUseClusterOffsetsAndItsCheckAddress) {
  THexFileData bild(0x000, 0x2FF, 0, 0x00, 0);
  for (std::uint32_t a = 0x210; a <= 0x225; ++a) bild.SetPatch(a), bild.SetData(a, 0x11);
  bild.SetPatch(0x230);
  GeraetRechnetMit(bild);
  zs->DownloadBlock(&bild, 3, 0x100, edmInit);

  const auto proc = ets.Von("Procedure");
  ASSERT_EQ(proc.size(), 1u);
  const Bytes& p = proc[0].Programm;
  ASSERT_EQ(p.size(), 6u * 16);
  EXPECT_EQ(Bytes(p.begin() + 16, p.begin() + 21), Hex("3A 02 10 02 1A"));
  EXPECT_EQ(Bytes(p.begin() + 32, p.begin() + 37), Hex("3A 02 1B 02 25"));
  EXPECT_EQ(Bytes(p.begin() + 48, p.begin() + 53), Hex("3A 02 30 02 30"));
  EXPECT_EQ(Bytes(p.begin() + 64, p.begin() + 80), Eintrag("39 FC 02 FC 03 FF"));
  EXPECT_EQ(proc[0].Segmente[0].First, 0xFFC02u);
  EXPECT_EQ(Requests()[0].Daten, Hex("AA 45 00 00 00 00 03 00 01 00"));
}

// An image of 0x48C bytes in clusters of one page: four full clusters at 0x000-0x3FF and a last
// one of 0x8C bytes at 0x400.
TEST_F(Engine, ClustersOfTheApplicationImage) {
  THexFileData bild(0x000, 0x48B, 0, 0xFF, 0);
  for (std::uint32_t a = 0; a <= 0x48B; ++a) bild.SetData(a, static_cast<std::uint8_t>(a >> 3));
  bild.SetPatchAllData();
  GeraetRechnetMit(bild);
  // Setting the total lets the final progress text read 1164/1164, which is 0x48C bytes.
  zs->dwToWrite = bild.PatchAnzahl();
  zs->DownloadBlock(&bild, 1, 0x100, edmCopy);

  std::vector<Bytes> starts, summen;
  for (const auto& r : Requests()) {
    if (r.Daten[1] == 0x45) starts.push_back(r.Daten);
    if (r.Daten[1] == 0x44) summen.push_back(r.Daten);
  }
  ASSERT_EQ(starts.size(), 5u);
  for (std::uint32_t i = 0; i < 4; ++i)
    EXPECT_EQ(starts[i], (Bytes{0xAA, 0x45, 0, static_cast<std::uint8_t>(i), 0, 0, 1, 0, 0, 0xFF}));
  EXPECT_EQ(starts[4], Hex("AA 45 00 04 00 00 00 8C 00 FF"));
  EXPECT_EQ(summen[4], Hex("AA 44 00 04 00 00 00 8C"));
  EXPECT_EQ(ets.Von("Procedure").size(), 5u);
  EXPECT_EQ(zs->dwWritten, 0x48Cu);
  // Each page's runs: 0x100 bytes = 23 runs of 11 and one of 3, plus start, check and end.
  EXPECT_EQ(ets.Von("Procedure")[0].Programm.size(), (1u + 24 + 1 + 1) * 16);
  EXPECT_NE(std::find(ets.Texte.begin(), ets.Texte.end(), "2:Adresse=0x00400: Daten=1164/1164  - 100.0%"),
            ets.Texte.end());
}

// Clusters of four pages: 0x1240 lies in the cluster based at 0x1000, which is cut to the image as
// 0x1234 for 0xCC bytes. Its run address is the offset 0x240, carrying the fill value 0xFF, and
// since 0x12 is page 2 of that cluster its check bytes are at 0xFFC02.
TEST_F(Engine, PagesOutsideTheImageAndUnpatchedClustersCostNothing) {
  THexFileData bild(0x1234, 0x12FF, 0, 0xFF, 0);
  bild.SetPatch(0x1240);
  GeraetRechnetMit(bild);
  zs->DownloadBlock(&bild, 4, 0x100, edmCopy);
  const auto req = Requests();
  ASSERT_EQ(req.size(), 3u);
  EXPECT_EQ(req[0].Daten, Hex("AA 45 00 12 34 00 00 CC 00 FF"));
  EXPECT_EQ(req[2].Daten, Hex("AA 44 00 12 34 00 00 CC"));
  const auto proc = ets.Von("Procedure");
  ASSERT_EQ(proc.size(), 1u);
  EXPECT_EQ(Bytes(proc[0].Programm.begin() + 16, proc[0].Programm.begin() + 22), Hex("3A 02 40 02 40 FF"));
  EXPECT_EQ(proc[0].Segmente[0].First, 0xFFC02u);
  // The page sum covers only the part of the page that lies inside the image.
  EXPECT_EQ(proc[0].Segmente[0].Data[1], bild.Checksumme8Bit(0x1234, 0xCC, 0xFF));

  // Nothing patched: no traffic at all.
  ets.Aufrufe.clear();
  THexFileData leer(0x000, 0x0FF, 0, 0xFF, 0);
  // An image with no patched byte causes no bus traffic and still returns true.
  EXPECT_TRUE(zs->DownloadBlock(&leer, 1, 0x100, edmCopy));
  EXPECT_TRUE(ets.Aufrufe.empty());

  // Clusters of one byte: every byte its own cluster, the last one included.
  ets.Aufrufe.clear();
  // With a page size of 1, the three bytes 0x10-0x12 make three clusters, and the last one asks
  // for one byte at 0x12.
  THexFileData klein(0x10, 0x12, 0, 0xFF, 0);
  klein.SetPatchAllData();
  GeraetRechnetMit(klein);
  zs->DownloadBlock(&klein, 1, 1, edmCopy);
  EXPECT_EQ(ets.Von("Procedure").size(), 3u);
  EXPECT_EQ(Requests().back().Daten, Hex("AA 44 00 00 12 00 00 01"));
}

// A reply of AA 44 means the sum is not ready. Eleven of them followed by the sum succeed after 12
// reads; twelve of them use up the reads and raise.
TEST_F(Engine, ChecksumRepliesNotReadyAreAskedAgainMismatchesRaise) {
  THexFileData bild(0x000, 0x0FF, 0, 0xFF, 0);
  bild.SetPatch(0x20);
  const std::uint16_t s = bild.Checksumme16Bit(0, 0x100, 0xFFFF);
  for (int i = 0; i < 11; ++i) ets.Antworten.push_back(Hex("AA 44"));
  ets.Antworten.push_back({static_cast<std::uint8_t>(s >> 8), static_cast<std::uint8_t>(s)});
  EXPECT_TRUE(zs->DownloadBlock(&bild, 1, 0x100, edmCopy));
  EXPECT_EQ(ets.Von("ReadUser").size(), 12u);

  ets.Aufrufe.clear();
  for (int i = 0; i < 12; ++i) ets.Antworten.push_back(Hex("AA 44"));
  EXPECT_THROW(zs->DownloadBlock(&bild, 1, 0x100, edmCopy), EZielsystem);
  EXPECT_EQ(ets.Von("ReadUser").size(), 12u);

  // A reply that is neither not-ready nor the expected sum raises after the first read, with the
  // device's value in the detail; replace drops the space, turning "12 34" into 1234.
  for (const char* falsch : {"12 34", "AA 45"}) {
    SCOPED_TRACE(falsch);
    ets.Aufrufe.clear();
    ets.Antworten = {Hex(falsch)};
    try {
      zs->DownloadBlock(&bild, 1, 0x100, edmCopy);
      FAIL();
    } catch (const EZielsystem& e) {
      EXPECT_EQ(e.Klasse, "Zielsystem");
      EXPECT_EQ(e.Text, "Download-EIB");
      EXPECT_EQ(e.Funktion, "TDownloadEibCluster::ChecksummenPruefung");
      EXPECT_NE(e.Detail.find("Device=0x" + std::string(falsch).replace(2, 1, "")), std::string::npos) << e.Detail;
    }
    EXPECT_EQ(ets.Von("ReadUser").size(), 1u);
  }
}

// Every Procedure call returns 5, which counts as a failed page. After three tries the engine
// raises EPageChkSum, and the test clock must have advanced at least 3 × 7500 over them.
TEST_F(Engine, ThreeFailedPageProceduresRaisePageChkSumAndLeaveTheClusterOpen) {
  THexFileData bild(0x000, 0x1FF, 0, 0xFF, 0);
  bild.SetPatch(0x20);
  bild.SetPatch(0x120);
  ets.Ergebnisse("Procedure", {5, 5, 5});
  const std::uint32_t vorher = uhr.Uhr().Now();
  try {
    zs->DownloadBlock(&bild, 1, 0x100, edmCopy);
    FAIL();
  } catch (const EPageChkSum& e) {
    EXPECT_STREQ(e.what(), "TDownloadEibPage::Uebertragung");
  }
  EXPECT_EQ(ets.Von("Procedure").size(), 3u);
  EXPECT_EQ(Requests().size(), 1u) << "only the DownloadStart: no stop, no checksum, no later cluster";
  EXPECT_GE(uhr.Uhr().Now() - vorher, 3u * (5000 + 2500));
}

// The observer sets the abort flag during the first procedure. The abort must surface at once as
// EBenutzerAbbruch, with no further procedure and "Abbruch durch Benutzer" as the last text.
TEST_F(Engine, UserAbortPassesAtOnce) {
  THexFileData bild(0x000, 0x1FF, 0, 0xFF, 0);
  bild.SetPatchAllData();
  GeraetRechnetMit(bild);
  ets.Beobachter = [this](const TAufruf& a) {
    if (a.Art == "Procedure") ets.Abbruch = true;
  };
  EXPECT_THROW(zs->DownloadBlock(&bild, 1, 0x100, edmCopy), EBenutzerAbbruch);
  EXPECT_EQ(ets.Von("Procedure").size(), 1u);
  EXPECT_EQ(ets.Texte.back(), "1:Abbruch durch Benutzer");
}

}  // namespace
