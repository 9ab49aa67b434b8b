// The ADM1 procedure builder, its execution through ETS, and the BCU download.
#include "EibTestEts.h"

#include <DownloadEibBcu1.h>
#include <HexFileData.h>
#include <Zielsystem.h>
#include <ZielsystemADM1.h>
#include <ZielsystemException.h>

#include <EtsDal.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace IxarZielsystemD;
using namespace EibTest;

namespace {

// The segment record is read by the ETS connection as its own download-image segment.
static_assert(sizeof(tagAdm1SegmentRecord) == sizeof(_EIB_DOWNLOAD_IMAGE_SEGMENT));
static_assert(offsetof(tagAdm1SegmentRecord, wKind) == offsetof(_EIB_DOWNLOAD_IMAGE_SEGMENT, wKind));
static_assert(offsetof(tagAdm1SegmentRecord, dwAddrStart) == offsetof(_EIB_DOWNLOAD_IMAGE_SEGMENT, dwAddrStart));
static_assert(offsetof(tagAdm1SegmentRecord, dwAddrEnd) == offsetof(_EIB_DOWNLOAD_IMAGE_SEGMENT, dwAddrEnd));
static_assert(offsetof(tagAdm1SegmentRecord, pData) == offsetof(_EIB_DOWNLOAD_IMAGE_SEGMENT, pData));
static_assert(offsetof(tagAdm1SegmentRecord, pMask) == offsetof(_EIB_DOWNLOAD_IMAGE_SEGMENT, pMask));

// Entries lie 16 bytes apart in Eintraege(), entry i at byte 16*i; entry 0 is already filled right
// after construction.
Bytes EntryAt(const TADM1_Programm& p, std::uint32_t i) {
  return Bytes(p.Eintraege() + 16 * i, p.Eintraege() + 16 * i + 16);
}

// Returns the text of the EZielsystem that f raises, or "<keine>" when f returns. Each such error
// must carry class "EIB-Zielsystem" and a detail equal to its text.
std::string Meldung(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Klasse, "EIB-Zielsystem");
    EXPECT_EQ(e.Text, e.Detail);
    return e.Text;
  }
  return "<keine>";
}

TEST(Adm1Programm, EntryBytes) {
  TADM1 p(100);
  EXPECT_EQ(EntryAt(p, 0), Hex("E0 AD 08 A7 6F C7 D3 11 B2 61 00 10 4B 09 1E 6B"));
  p.ProgrammStart();
  p.WriteVerify(0x10D, 1);
  p.WriteDirect(0x10D, static_cast<std::uint8_t>(0xFF));
  p.WriteVerifyUserMem(0xFFC05, 2);
  p.WriteVerifyUserMem(0x1FFFF, 2);
  const Bytes elf = Hex("01 02 03 04 05 06 07 08 09 0A 0B");
  p.WriteDirectUserMem(0x210, 11, elf.data());
  p.ProgrammEnde();
  // Entry 1 comes from ProgrammStart, entries 2 to 6 from the five writes in call order, 7 from
  // ProgrammEnde; entry 8 was never written.
  EXPECT_EQ(EntryAt(p, 1), Eintrag("0E"));
  // The address pair is start and end high byte first, end = address + count - 1: 0x10D with 1
  // gives 01 0D 01 0D.
  EXPECT_EQ(EntryAt(p, 2), Eintrag("09 01 0D 01 0D"));
  EXPECT_EQ(EntryAt(p, 3), Eintrag("0A 01 0D 01 0D FF"));
  // User-memory addresses keep their low 16 bits in the pair and pack both high nibbles into the
  // last byte. Example: 0x1FFFF with 2 ends at 0x20000, giving FF FF, 00 00 and 12.
  EXPECT_EQ(EntryAt(p, 4), Eintrag("39 FC 05 FC 06 FF"));
  EXPECT_EQ(EntryAt(p, 5), Eintrag("39 FF FF 00 00 12"));
  // Five header bytes plus 11 data bytes fill the 16-byte entry, which is why 12 bytes are refused
  // above.
  EXPECT_EQ(EntryAt(p, 6), Hex("3A 02 10 02 1A 01 02 03 04 05 06 07 08 09 0A 0B"));
  EXPECT_EQ(EntryAt(p, 7), Eintrag("FF"));
  EXPECT_EQ(EntryAt(p, 8), Eintrag(""));
}

TEST(Adm1Programm, BuilderErrors) {
  TADM1 p(100);
  const Bytes zwoelf(12, 0);
  EXPECT_EQ(Meldung([&] { p.WriteDirectUserMem(0, 12, zwoelf.data()); }), "cbData: 12 > 11");
  EXPECT_EQ(Meldung([&] { p.WriteDirect(0x100, 12, zwoelf.data()); }), "cbData: 12 > 11");
  // Rejected writes open no entry.
  EXPECT_EQ(p.Index(), 0u) << "no entry opened";
  EXPECT_EQ(Meldung([&] { p.WriteVerify(0x10000, 1); }), "dwAddress: 0x00010000 > 0x0000FFFF");
  // 0xFFFF with 2 bytes ends at 0x10000, so the end address is checked as well as the start.
  EXPECT_EQ(Meldung([&] { p.WriteVerify(0xFFFF, 2); }), "dwAddress: 0x00010000 > 0x0000FFFF");
  EXPECT_EQ(Meldung([&] { p.WriteVerifyUserMem(0x100000, 1); }), "START dwAddress: 0x00100000 > 0x000FFFFF");
  EXPECT_EQ(Meldung([&] { p.WriteVerifyUserMem(0xFFFFF, 2); }), "END dwAddress: 0x00100000 > 0x000FFFFF");

  TADM1 klein(2);
  klein.ProgrammStart();
  klein.ProgrammEnde();
  // TADM1(2) takes ProgrammStart and ProgrammEnde; a third entry overruns, and a second try gives
  // the same message.
  EXPECT_EQ(Meldung([&] { klein.ProgrammEnde(); }), "Programm-Array Overrrun");
  EXPECT_EQ(Meldung([&] { klein.ProgrammEnde(); }), "Programm-Array Overrrun");
}

TEST(Adm1Segment, DataMaskAndChain) {
  auto* s = new TADM1_Segment(2, 0x100, 0x1FF);
  // Add returns the address after the byte written; an unwritten address reads mask 0x00 and data
  // 0xFF.
  EXPECT_EQ(s->Add(0x10D, 0x42), 0x10Eu);
  EXPECT_EQ(s->Mask(0x10D), 0xFF);
  EXPECT_EQ(s->Data(0x10D), 0x42);
  EXPECT_EQ(s->Mask(0x10C), 0x00);
  EXPECT_EQ(s->Data(0x10C), 0xFF);
  EXPECT_EQ(Meldung([&] { s->Add(0x0FF, 1); }), "dwAddress: 0x000000FF > dwStartAddr: 0x00000100");
  const Bytes zwei(2, 0);
  // 0x1FF plus 2 bytes reaches 0x200, past the end.
  EXPECT_EQ(Meldung([&] { s->Add(0x1FF, 2, zwei.data()); }), "dwAddress: 0x00000200 > dwEndAddr: 0x000001FF");
  EXPECT_EQ(Meldung([&] { s->Add(0x100, 0, zwei.data()); }), "no Data, cbData == 0");
  EXPECT_EQ(Meldung([] { TADM1_Segment x(3, 0x200, 0x1FF); }), "dwStartAddr: 0x00000200  > dwEndAddr: 0x000001FF");
  EXPECT_EQ(Meldung([] { TADM1_Segment x(3, 0xFFFFF, 0x100000); }), "dwEndAddr: 0x00100000 > 0x000FFFFF");

  // The record as ETS reads it: little-endian fields, packed.
  const auto* rec = reinterpret_cast<const std::uint8_t*>(s->Record());
  const std::size_t k = offsetof(tagAdm1SegmentRecord, wKind);
  // Kind 2 as a 16-bit value, four zero bytes, then 0x100 and 0x1FF as 32-bit little-endian
  // values.
  EXPECT_EQ(Bytes(rec + k, rec + k + 14), Hex("02 00 00 00 00 00 00 01 00 00 FF 01 00 00"));

  TADM1 p(10);
  p.AddSegment(s);
  auto* zweites = new TADM1_Segment(3, 0xFFC00, 0xFFC01);
  p.AddSegment(zweites);
  // AddSegment chains the records through pNext in the order added; the last one ends with null.
  EXPECT_EQ(p.Segmente()->Record()->pNext, zweites->Record());
  EXPECT_EQ(zweites->Record()->pNext, nullptr);
}

class Ausfuehrung : public ::testing::Test {
 protected:
  void SetUp() override {
    zs = std::make_unique<TZielsystem>(&ets);
    zs->SetNewPhysAddr(0x1105);
    p.ProgrammStart();
    p.ProgrammEnde();
    auto* s = new TADM1_Segment(3, 0xFFC00, 0xFFC01);
    s->Add(0xFFC00, 0xAA);
    p.AddSegment(s);
  }
  // Declared first, so it is built before ets and zs and destroyed after them.
  TUhr uhr{5};
  TTestEts ets;
  std::unique_ptr<TZielsystem> zs;
  TADM1 p{10};
};

TEST_F(Ausfuehrung, ResultsDecideRepeatOrRaise) {
  EXPECT_TRUE(p.Ausfuehrung(zs.get()));
  ASSERT_EQ(ets.Von("Procedure").size(), 1u);
  // The procedure goes to the address set with SetNewPhysAddr.
  EXPECT_EQ(ets.Von("Procedure")[0].Pa, 0x1105);
  EXPECT_EQ(ets.Von("Procedure")[0].Programm, [] {
    Bytes b = Eintrag("0E");
    const Bytes e = Eintrag("FF");
    b.insert(b.end(), e.begin(), e.end());
    return b;
  }());
  EXPECT_TRUE(ets.Von("StartComm").empty());

  // Each of these results gives false, a wait of at least 5000 by uhr's count and a StartComm
  // after the failed Procedure.
  for (int r : {3, 5, 10, 71}) {
    SCOPED_TRACE(r);
    ets.Aufrufe.clear();
    ets.Ergebnisse("Procedure", {r});
    const std::uint32_t vorher = uhr.Uhr().Now();
    EXPECT_FALSE(p.Ausfuehrung(zs.get()));
    EXPECT_GE(uhr.Uhr().Now() - vorher, 5000u);
    EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"Procedure", "StartComm"}));
  }

  ets.Aufrufe.clear();
  // Result 2 raises with the ETS result in its text, still after a StartComm.
  ets.Ergebnisse("Procedure", {2});
  try {
    p.Ausfuehrung(zs.get());
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "Ets2Cdi->EibExecuteProcedure() = 2");
  }
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"Procedure", "StartComm"}));

  // The communication cannot be restarted: the driver error.
  TMeldungen meldungen;
  ets.Ergebnisse("Procedure", {5});
  ets.Ergebnisse("StartComm", {4});
  // StartComm failing after a repeatable result raises E_ADM1 and shows exactly one message box.
  EXPECT_THROW(p.Ausfuehrung(zs.get()), E_ADM1);
  ASSERT_EQ(meldungen.Boxen.size(), 1u);
  EXPECT_EQ(meldungen.Boxen[0].Caption, "TADM1::AfterEibErrorProcedure");
  EXPECT_EQ(meldungen.Boxen[0].Flags, 0x10040u);
}

TEST(Adm1OhneSegment, Raises) {
  TTestEts ets;
  TZielsystem zs(&ets);
  TADM1 p(2);
  // The missing segment is found before any call to ETS.
  EXPECT_EQ(Meldung([&] { p.Ausfuehrung(&zs); }), "no Segment defined");
  EXPECT_TRUE(ets.Aufrufe.empty());
}

// ----- BCU download

class BcuDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    zs = std::make_unique<TZielsystem>(&ets);
    zs->SetMedium(mdEib);
    zs->ggfInitEIB();
    // Each byte holds the low byte of its address, so the tests below can see which bytes kept the
    // image's value.
    for (std::uint32_t a = 0x100; a <= 0x1FF; ++a) bild.SetData(a, static_cast<std::uint8_t>(a));
  }
  TUhr uhr{10};
  TTestEts ets;
  std::unique_ptr<TZielsystem> zs;
  THexFileData bild{0x100, 0x1FF, 0, 0xFF, 0};
};

TEST_F(BcuDownload, FullImageLeavesOutTheProtectedBytes) {
  bild.SetPatchAllData();
  TDownloadEibBcu1 bcu(zs.get());
  bcu.Aufbereitung(&bild);
  const TADM1_Segment* s = bcu.Prozedur()->Segmente();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Next(), nullptr);
  unsigned n = 0;
  for (std::uint32_t a = 0x100; a <= 0x1FF; ++a) n += s->Mask(a) == 0xFF;
  // 256 bytes minus the seven protected ones listed below gives 249 masked bytes.
  EXPECT_EQ(n, 249u);
  for (std::uint32_t a : {0x101u, 0x102u, 0x103u, 0x104u, 0x117u, 0x118u, 0x1FFu}) EXPECT_EQ(s->Mask(a), 0) << a;
  // 0x10D goes out as 0x00, in the segment and in the image itself.
  EXPECT_EQ(s->Data(0x10D), 0x00);
  EXPECT_EQ(s->Data(0x116), 0x16) << "the table's length byte keeps the image's value";
  EXPECT_EQ(s->Data(0x120), 0x20);
  EXPECT_EQ(bild.GetData(0x10D), 0x00) << "the image stays changed";
}

TEST_F(BcuDownload, OnePatchedByteGivesTheProcedureOfThreeBytes) {
  bild.SetPatch(0x120);
  TDownloadEibBcu1 bcu(zs.get());
  bcu.Aufbereitung(&bild);
  bcu.Uebertragung();
  const auto proc = ets.Von("Procedure");
  ASSERT_EQ(proc.size(), 1u);
  Bytes erwartet;
  // Besides the patched byte, the procedure verifies 0x10D, 0x116 and the whole range 0x100 to
  // 0x1FF, and writes 0xFF directly to 0x10D.
  for (const char* e : {"0E", "09 01 0D 01 0D", "09 01 16 01 16", "09 01 00 01 FF", "0A 01 0D 01 0D FF", "FF"}) {
    const Bytes b = Eintrag(e);
    erwartet.insert(erwartet.end(), b.begin(), b.end());
  }
  EXPECT_EQ(proc[0].Programm, erwartet);
  ASSERT_EQ(proc[0].Segmente.size(), 1u);
  const TSegment& s = proc[0].Segmente[0];
  EXPECT_EQ(s.Kind, 2);
  EXPECT_EQ(s.First, 0x100u);
  EXPECT_EQ(s.Last, 0x1FFu);
  for (std::uint32_t a = 0x100; a <= 0x1FF; ++a) {
    const bool geschrieben = a == 0x10D || a == 0x116 || a == 0x120;
    EXPECT_EQ(s.Mask[a - 0x100], geschrieben ? 0xFF : 0x00) << a;
    if (!geschrieben) {
      EXPECT_EQ(s.Data[a - 0x100], 0xFF) << a;
    }
  }
  // Data indexes count from 0x100: index 0x0D is address 0x10D.
  EXPECT_EQ(s.Data[0x0D], 0x00);
  EXPECT_EQ(s.Data[0x16], 0x16);
  EXPECT_EQ(s.Data[0x20], 0x20);
}

TEST_F(BcuDownload, ThreeFailedTriesRaise) {
  bild.SetPatch(0x120);
  // Three repeatable results use up all tries.
  ets.Ergebnisse("Procedure", {5, 5, 5});
  TDownloadEibBcu1 bcu(zs.get());
  bcu.Aufbereitung(&bild);
  const std::uint32_t vorher = uhr.Uhr().Now();
  try {
    bcu.Uebertragung();
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "Error: BCU-Download");
    EXPECT_EQ(e.Klasse, "EIB-Zielsystem");
  }
  EXPECT_EQ(ets.Von("Procedure").size(), 3u);
  // Each try waits at least 5000 + 2500 by uhr's count, 22500 in all.
  EXPECT_GE(uhr.Uhr().Now() - vorher, 3u * (5000 + 2500));
}

}  // namespace
