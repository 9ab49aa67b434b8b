// Memory images: construction, patch masks, checksums, record readers and the
// Intel-hex writer.
#include "TestHilfen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace IxarZielsystemD;
using TestHilfen::Inhalt;
using TestHilfen::Strom;

namespace {
// Runs f and catches only EZielsystem; it checks the class and text that every THexFileData error
// shares and returns "Funktion|Detail", so each case compares only the part that varies. Any other
// exception passes through, and a call that does not throw yields "no exception", which matches no
// expected detail.
std::string Detail(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Klasse, "EIB-Zielsystem");
    EXPECT_EQ(e.Text, "Fehler im Treiber: THexFileData");
    return e.Funktion + "|" + e.Detail;
  }
  return "no exception";
}
}  // namespace

TEST(THexFileData, ConstructionRangeAndInitialState) {
  // Start equals end, so Size is 0x100 - 0x100 + 1 = 1. The fourth argument fills every byte (here
  // 0x55), and no byte starts patched.
  THexFileData eins(0x100, 0x100, 0, 0x55, 0);
  EXPECT_EQ(eins.Size(), 1u);
  EXPECT_EQ(eins.GetData(0x100), 0x55);
  EXPECT_FALSE(eins.GetPatch(0x100));
  // An end below the start is rejected in the constructor, and the detail shows both addresses as
  // six hex digits.
  EXPECT_EQ(Detail([] { THexFileData d(0x100, 0xFF, 0, 0, 0); }),
            "THexFileData::THexFileData|dwOrgEnd=0x0000FF < dwOrgStart=0x000100");
  THexFileData d(0x10, 0x1F, 0, 0xFF, 0);
  // One past the end (0x20 on 0x10..0x1F) throws from ThrowGPE with a multi-line detail that names
  // the address and both bounds.
  EXPECT_EQ(Detail([&] { d.GetData(0x20); }),
            "THexFileData::ThrowGPE|* dwAddr > dwAddrEnd *\n\ndwAddr \t\t= 0x00000020\ndwAddrStart \t= "
            "0x00000010\ndwAddrEnd \t= 0x0000001F\n");
  EXPECT_NE(Detail([&] { d.SetPatch(0x0F); }).find("dwAddr < dwAddrStart"), std::string::npos);
  // A 16-bit value goes in high byte first (0x12 at 0x10, 0x34 at 0x11), and both bytes become
  // patched, hence the count of 2.
  d.Insert(0x10, std::uint16_t{0x1234});
  EXPECT_EQ(d.GetData(0x10), 0x12);
  EXPECT_EQ(d.GetData(0x11), 0x34);
  EXPECT_EQ(d.PatchAnzahl(), 2u);
}

TEST(THexFileData, Checksums) {
  THexFileData d(0, 2, 0, 0, 0);
  const std::uint8_t b[] = {1, 2, 3};
  d.Insert(0, b, 3);
  // The bytes 1, 2 and 3 sum to 6. With 0xFF as the argument the 8-bit form gives 0xF9, and the
  // 16-bit form with 0xFFFF gives 0xFFF9.
  EXPECT_EQ(d.Checksumme8Bit(0xFF), 0xF9);
  EXPECT_EQ(d.Checksumme16Bit(0xFFFF), 0xFFF9);
  // Unpatched bytes count too.
  d.ClrPatch(1);
  // After byte 1 loses its mark, the range form over the same three bytes still gives 0xF9.
  EXPECT_EQ(d.Checksumme8Bit(0, 3, 0xFF), 0xF9);
}

TEST(THexFileData, WindowCutByTheImageAndItsPatchedBytes) {
  // Image 0x100..0x1FF with patched bytes at 0x100, 0x180 and 0x1FF; the
  // windows are clusters and pages of the download engines.
  THexFileData bild(0x100, 0x1FF, 0, 0xFF, 0);
  for (std::uint32_t a : {0x100u, 0x180u, 0x1FFu}) bild.Insert(a, std::uint8_t{0x42});
  THexFileData leer(0x100, 0x1FF, 0, 0xFF, 0);
  struct Fall {
    const char* Name;
    const THexFileData* Bild;
    std::uint32_t Start;
    // The size is 64-bit, so start plus size may pass 4 GiB without wrapping, as in the case
    // "window past 4 GiB".
    std::uint64_t Groesse;
    tagFensterSchnitt Soll;
  } faelle[] = {
      {"before the image", &bild, 0x000, 0x100, {0, 0, 0, 0}},
      {"after the image", &bild, 0x200, 0x100, {0, 0, 0, 0}},
      {"no size", &bild, 0x150, 0, {0, 0, 0, 0}},
      {"partial at the start", &bild, 0x0C0, 0x80, {0x100, 0x13F, 0x40, 1}},
      {"partial at the end", &bild, 0x1C0, 0x80, {0x1C0, 0x1FF, 0x40, 1}},
      {"inside", &bild, 0x140, 0x80, {0x140, 0x1BF, 0x80, 1}},
      {"whole", &bild, 0x000, 0x400, {0x100, 0x1FF, 0x100, 3}},
      {"last byte only", &bild, 0x1FF, 1, {0x1FF, 0x1FF, 1, 1}},
      {"window past 4 GiB", &bild, 0xFFFFFF00u, 0x200, {0, 0, 0, 0}},
      {"no patched bytes", &leer, 0x000, 0x400, {0x100, 0x1FF, 0x100, 0}},
  };
  for (const auto& f : faelle) {
    // FensterSchnitt clips the window to the image and counts patched bytes in what remains. For
    // "partial at the start", 0xC0 + 0x80 covers 0xC0..0x13F, which clips to 0x100..0x13F: 0x40
    // bytes, with one mark at 0x100.
    const tagFensterSchnitt s = f.Bild->FensterSchnitt(f.Start, f.Groesse);
    EXPECT_EQ(s.dwSize, f.Soll.dwSize) << f.Name;
    EXPECT_EQ(s.dwPatchAnzahl, f.Soll.dwPatchAnzahl) << f.Name;
    // An empty cut is checked only for size and count; its start and end are not compared.
    if (f.Soll.dwSize == 0) continue;
    EXPECT_EQ(s.dwStart, f.Soll.dwStart) << f.Name;
    EXPECT_EQ(s.dwEnd, f.Soll.dwEnd) << f.Name;
  }
}

TEST(THexFileData, ClrPatchForDataRangeChecks) {
  THexFileData d(0x10, 0x1F, 0, 0, 0);
  d.SetPatchAllData();
  // All 16 bytes were marked, and clearing 0x10..0x13 inclusive leaves 16 - 4 = 12.
  d.ClrPatchForData(0, 0x10, 0x13);
  EXPECT_EQ(d.PatchAnzahl(), 12u);
  const std::pair<std::pair<std::uint32_t, std::uint32_t>, const char*> faelle[] = {
      {{0x15, 0x14}, "dwAddrVon > dwAddrBis"}, {{0x0F, 0x14}, "dwAddrVon < dwAddrStart"},
      {{0x20, 0x21}, "dwAddrVon > dwAddrEnd"}, {{0x10, 0x20}, "dwAddrBis > dwAddrEnd"}};
  // Each bad range throws with a detail naming the failed check: reversed bounds, start below the
  // image, start past the end, and end past the end.
  for (const auto& [bereich, text] : faelle)
    EXPECT_EQ(Detail([&] { d.ClrPatchForData(0, bereich.first, bereich.second); }),
              std::string("THexFileData::ClrPatchForData|") + text);
}

TEST(THexFileData, WriteGolden) {
  THexFileData d(0, 0x3F, 0, 0xFF, 0);
  // Addresses 0x10..0x2F hold their own value. 0x30 is left out, so the lone byte at 0x31 needs a
  // record of its own.
  for (std::uint32_t a = 0x10; a <= 0x2F; ++a) d.Insert(a, static_cast<std::uint8_t>(a));
  d.Insert(0x31, std::uint8_t{0x31});
  TMemoryStream s;
  ASSERT_TRUE(d.Write(&s, "Abschnitt", "#Kommentar", "info", nullptr));
  // The writer emits the section tag, the comment line, and data records of at most 16 bytes,
  // split at the gap. Then come the end record and the closing tag, all ending in CRLF, and "info"
  // does not appear. Checksum of the last data record: 01+00+31+00+31 = 0x63, and 0x100 - 0x63 =
  // 0x9D.
  EXPECT_EQ(Inhalt(s),
            "<Abschnitt>\r\n#Kommentar\r\n"
            ":10001000101112131415161718191A1B1C1D1E1F68\r\n"
            ":10002000202122232425262728292A2B2C2D2E2F58\r\n"
            ":01003100319D\r\n"
            ":00000001FF\r\n"
            "</Abschnitt>\r\n");

  THexFileData leer(0, 0x3F, 0, 0xFF, 0);
  TMemoryStream s2;
  ASSERT_TRUE(leer.Write(&s2, "", "", "", nullptr));
  // With an empty name no tags are written. With nothing patched, only the end record remains.
  EXPECT_EQ(Inhalt(s2), ":00000001FF\r\n");

  THexFileData hoch(0x10000, 0x1000F, 0, 0xFF, 0);
  hoch.Insert(0x10000, std::uint8_t{0xAB});
  TMemoryStream s3;
  ASSERT_TRUE(hoch.Write(&s3, "", "", "", nullptr));
  // Addresses above 64 KiB are preceded by an extended linear address record (type 04) holding the
  // upper half 0x0001. Its checksum is 0x100 - (02+04+01) = 0xF9.
  EXPECT_EQ(Inhalt(s3).substr(0, 17), ":020000040001F9\r\n");
}

TEST(THexFileData, WriteThenReadGivesTheSameImage) {
  // Across a 64 KiB boundary, with gaps and odd runs.
  THexFileData d(0xFFE0, 0x10030, 0, 0xFF, 0);
  // a * 7 is cut to its low byte, so the values vary across the 0x10000 boundary.
  for (std::uint32_t a = 0xFFE3; a <= 0x10012; ++a) d.Insert(a, static_cast<std::uint8_t>(a * 7));
  d.Insert(0x10020, std::uint8_t{0x00});
  d.Insert(0x10030, std::uint8_t{0xFF});
  TMemoryStream s;
  ASSERT_TRUE(d.Write(&s, "X", "", "", nullptr));
  // The target is filled with 0x00. After Read every unpatched byte holds 0xFF anyway, which the
  // loop checks.
  THexFileData r(0xFFE0, 0x10030, 0, 0x00, 0);
  ASSERT_TRUE(r.Read(&s, "X", "", nullptr));
  for (std::uint32_t a = 0xFFE0; a <= 0x10030; ++a) {
    ASSERT_EQ(r.GetPatch(a), d.GetPatch(a)) << std::hex << a;
    if (d.GetPatch(a)) EXPECT_EQ(r.GetData(a), d.GetData(a));
    else EXPECT_EQ(r.GetData(a), 0xFF);
  }
}

TEST(THexFileData, ReadAcceptsEveryRecordKind) {
  TMemoryStream s;
  THexFileData d(0, 0x1FFFF, 0, 0, 0);
  Strom(s,
        "vorher\r\n<Sek>\r\n"
        "S0030000FC\r\nSX Version 1.2\r\n"
        "S1050100AABB94\r\n"
        ":0400000300000000F9\r\n"    // start segment address: skipped, checksum not tested
        ":04000005000000FF00\r\n"    // start linear address: skipped
        ":020000021000EC\r\n"        // base 0x10000
        ":01001000559A\r\n"
        ":020000040001F9\r\n"        // base 0x10000 again
        ":020100001234B7\r\n"
        "\r\n"
        ":00000001FF\r\n"
        ":01000000AA55\r\n");         // after the end record: not read
  // Address trace: the S1 record writes 0x100..0x101. The type 02 record's 0x1000 is shifted by
  // four bits to base 0x10000, so 0x0010 lands at 0x10010. The type 04 record gives the same base,
  // so 0x0100 lands at 0x10100..0x10101.
  ASSERT_TRUE(d.Read(&s, "Sek", "", nullptr));
  EXPECT_EQ(d.GetData(0x100), 0xAA);
  EXPECT_EQ(d.GetData(0x101), 0xBB);
  EXPECT_EQ(d.GetData(0x10010), 0x55);
  EXPECT_EQ(d.GetData(0x10100), 0x12);
  EXPECT_EQ(d.GetData(0x10101), 0x34);
  // Two bytes come from S1, one from the type 02 base and two from the type 04 base; the record
  // after the end record adds none.
  EXPECT_EQ(d.PatchAnzahl(), 5u);
  EXPECT_FALSE(d.GetPatch(0));
  EXPECT_EQ(d.GetData(0), 0xFF);  // unwritten bytes read 0xFF after reading, not bInit

  // An empty name reads from the start up to the first tag line, an S9 or the end.
  THexFileData e(0, 0x1FF, 0, 0, 0);
  // Reading stops at S9, so the S1 at 0x1FE after it is not read and two marks remain.
  Strom(s, "S1050100AABB94\r\nS9030000FC\r\nS10501FE0102F8\r\n");
  ASSERT_TRUE(e.Read(&s, "", "", nullptr));
  EXPECT_EQ(e.PatchAnzahl(), 2u);
  Strom(s, "S10501FE0102F8");  // last line without line break, ending exactly at the image end
  ASSERT_TRUE(e.Read(&s, "", "", nullptr));
  EXPECT_EQ(e.GetData(0x1FF), 0x02);
}

TEST(THexFileData, ReadErrors) {
  struct Fall {
    const char* zeile;
    const char* erwartet;  // start of Funktion|Detail
  };
  // Only the start of each detail is compared. A line whose length does not match its count byte
  // reports "too short", whether it is short or long. An address below 0x10, or data running past
  // 0x1F (such as 0x1F plus two bytes), is a MakePatchData error.
  const Fall faelle[] = {
      {"S2080001000102030AE", "THexFileData::MakePatchData|unknown Motorola-S29 not supported 'S2080001000102030AE'!"},
      {"S503000AF2", "THexFileData::MakePatchData|unknown Motorola-S not supported 'S503000AF2'!"},
      {"S10300FC", "THexFileData::AuswertungS1|Motorola-S1-Record too short 'S10300FC'!"},
      {"S1050100AABB9400", "THexFileData::AuswertungS1|Motorola-S1-Record too short 'S1050100AABB9400'!"},
      {"S1050100AABB95", "THexFileData::AuswertungS1|Motorola-S1-Record ChkSum-Error 'S1050100AABB95'!"},
      {"S1ZZ0100AABB94", "THexFileData::HexByte|Convert-Error"},
      {"S1050000AABB95", "THexFileData::MakePatchData|S1-Addr lower than Buffer-Start!\nBuffer[0x0010-0x001F]\n"},
      {"S105001FAABB76", "THexFileData::MakePatchData|S1-Data bigger than Buffer-Size!\nBuffer[0x0010-0x001F]\n"},
      {":0100", "THexFileData::AuswertungIntelHex|IntelHex-Record too short ':0100!\nName=\"Bild\"\nInfo=\"i\"\n"},
      {":01001000559B", "THexFileData::AuswertungIntelHex|checksumme-error ':01001000559B!\nName=\"Bild\""},
      {":00000006FA", "THexFileData::AuswertungIntelHex|unknown code ':00000006FA!\n"},
      {":01000F00AA46", "THexFileData::MakePatchData|Hex-Addr lower than Buffer-Start!\nBuffer[0x0010-0x001F]\n"
                        "Name=\"Bild\"\nInfo=\"lesen\"\n:01000F00AA46\ndwStart=0x00000F\ncbSize=0x000001\n"},
      {":02001F00AABB7A", "THexFileData::MakePatchData|Hex-Data bigger than Buffer-Size!\n"},
  };
  for (const Fall& f : faelle) {
    THexFileData d(0x10, 0x1F, 0, 0, 0);
    d.Name = "Bild";
    d.Info = "i";
    TMemoryStream s;
    Strom(s, std::string(f.zeile) + "\r\n");
    const std::string detail = Detail([&] { d.Read(&s, "", "lesen", nullptr); });
    EXPECT_EQ(detail.substr(0, std::strlen(f.erwartet)), f.erwartet) << f.zeile;
  }
  // A data record ending exactly at the end is accepted.
  THexFileData d(0x10, 0x1F, 0, 0, 0);
  TMemoryStream s;
  // One byte at 0x1F ends exactly at the last image address.
  Strom(s, ":01001F00AA36\r\n");
  EXPECT_TRUE(d.Read(&s, "", "", nullptr));
  // Strom refills s and returns it. A section tag that is not present makes Read throw "<B> not
  // found!".
  EXPECT_EQ(Detail([&] { d.Read(Strom(s, "<A>\r\n"), "B", "", nullptr); }),
            "THexFileData::Read|THexFileData::Read: <B> not found!");
}

TEST(THexFileData, PatchAbgleich) {
  // Each image spans 0..7 with fill 0xFF, so a byte dropped from the old image is compared against
  // 0xFF.
  auto bild = [](std::initializer_list<std::pair<std::uint32_t, std::uint8_t>> bytes) {
    auto d = std::make_unique<THexFileData>(0, 7, 0, 0xFF, 0);
    for (auto [a, b] : bytes) d->Insert(a, b);
    return d;
  };
  // No old patch: no change.
  auto neu = bild({{0, 1}, {1, 2}});
  auto alt = bild({});
  // An old image without marks, or none at all, leaves every mark of the new one.
  EXPECT_TRUE(neu->PatchAbgleich(alt.get()));
  EXPECT_EQ(neu->PatchAnzahl(), 2u);
  EXPECT_TRUE(neu->PatchAbgleich(nullptr));
  // Identical: nothing left.
  alt = bild({{0, 1}, {1, 2}});
  EXPECT_TRUE(neu->PatchAbgleich(alt.get()));
  EXPECT_EQ(neu->PatchAnzahl(), 0u);
  // Changed, new, dropped and unchanged bytes.
  neu = bild({{0, 1}, {1, 9}, {2, 3}});
  alt = bild({{0, 1}, {1, 2}, {5, 0x44}, {6, 0xFF}});
  // A mark survives only where new and old differ. A byte that only the old image marked becomes
  // marked and takes the fill value, unless the old value already equals the fill.
  EXPECT_TRUE(neu->PatchAbgleich(alt.get()));
  EXPECT_FALSE(neu->GetPatch(0));  // unchanged
  EXPECT_TRUE(neu->GetPatch(1));   // changed
  EXPECT_TRUE(neu->GetPatch(2));   // new
  EXPECT_TRUE(neu->GetPatch(5));   // only old, differs: overwritten with the fill value
  EXPECT_EQ(neu->GetData(5), 0xFF);
  EXPECT_FALSE(neu->GetPatch(6));  // only old, equals the fill value
  // Overlap only: bytes outside the old window keep their mark.
  THexFileData gross(0, 15, 0, 0xFF, 0);
  gross.Insert(15, std::uint8_t{7});
  gross.Insert(3, std::uint8_t{1});
  alt = bild({{3, 1}});
  // gross spans 0..15 and the old image only 0..7. Byte 15 lies outside the comparison and keeps
  // its mark, while byte 3 equals the old byte and loses it.
  EXPECT_TRUE(gross.PatchAbgleich(alt.get()));
  EXPECT_TRUE(gross.GetPatch(15));
  EXPECT_FALSE(gross.GetPatch(3));
}

TEST(THexFileData, DupAndCopyStayInsideTheArrays) {
  THexFileData d(0x20, 0x2F, 0, 0x00, 0);
  d.Name = "N";
  d.Insert(0x21, std::uint8_t{5});
  std::unique_ptr<THexFileData> kopie(d.Dup());
  // Dup copies data and marks, and prefixes the name with "Dup: ".
  EXPECT_EQ(kopie->Name, "Dup: N");
  EXPECT_EQ(kopie->GetData(0x21), 5);
  EXPECT_TRUE(kopie->GetPatch(0x21));
  EXPECT_EQ(kopie->PatchAnzahl(), 1u);

  // A count larger than the image copies only what fits (checked under AddressSanitizer).
  std::vector<std::uint8_t> patch(64, 1), daten(64, 0xAB);
  THexFileData klein(0, 15, 0, 0, 0);
  // With a count of 64 on a 16-byte image, only 16 marks and data bytes are copied.
  klein.DupCopyPatchData(64, patch.data(), daten.data());
  EXPECT_EQ(klein.PatchAnzahl(), 16u);
  EXPECT_EQ(klein.GetData(15), 0xAB);
  // A count below the image's size is rejected with this detail.
  EXPECT_EQ(Detail([&] { klein.DupCopyPatchData(8, patch.data(), daten.data()); }),
            "THexFileData::DupCopyPatchData|cbBufferSize > _cbBufferSize");
}

TEST(THexFileData, MergesByPositionAndByAddress) {
  THexFileData a(0, 7, 0, 0, 0), b(0, 7, 0, 0, 0);
  a.Insert(0, std::uint8_t{1});
  a.Insert(1, std::uint8_t{2});
  b.Insert(1, std::uint8_t{3});
  b.Insert(2, std::uint8_t{4});
  // The merge goes by position. It returns how many bytes both images mark with different data:
  // byte 1 (2 against 3), which takes b's value. Byte 2, which only b marks, is added without
  // being counted, giving three marks.
  EXPECT_EQ(a.Insert(&b), 1u);  // byte 1 differs
  EXPECT_EQ(a.GetData(1), 3);
  EXPECT_EQ(a.PatchAnzahl(), 3u);
  THexFileData c(0, 3, 0, 0, 0);
  // The images must be the same size; c has 4 bytes and a has 8.
  EXPECT_EQ(Detail([&] { a.Insert(&c); }), "THexFileData::Insert|this->cbBufferSize != Insert->cbBufferSize");

  // Sections read later win where they overlap.
  TMemoryStream s;
  // Section A writes 0x12 0x34 at 0x100, and section B writes 0xAA at 0x101.
  Strom(s, "<A>\r\n:020100001234B7\r\n:00000001FF\r\n</A>\r\n<B>\r\nS1040101AA4F\r\n</B>\r\n");
  THexFileData z(0x100, 0x1FF, 0, 0xFF, 0);
  ASSERT_TRUE(z.ReadAdd(&s, "A", "", nullptr));
  ASSERT_TRUE(z.ReadAdd(&s, "B", "", nullptr));
  EXPECT_EQ(z.GetData(0x100), 0x12);
  EXPECT_EQ(z.GetData(0x101), 0xAA);
  // 0x101 is overwritten, not counted twice, so there are still two marks.
  EXPECT_EQ(z.PatchAnzahl(), 2u);
  // A patched byte outside this image is an address error.
  THexFileData weit(0, 0x3FF, 0, 0, 0);
  weit.Insert(0x300, std::uint8_t{1});
  // Add merges by address, so the mark at 0x300 lies past z's end of 0x1FF and fails the address
  // check.
  EXPECT_NE(Detail([&] { z.Add(&weit, "", nullptr); }).find("dwAddr > dwAddrEnd"), std::string::npos);
}
