#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <Heizungsuhr.h>

#include <array>
#include <memory>

using MavuRtrFktK472::MSchaltDaten;
using MavuRtrFktK472::tagSchaltDaten;
using MavuRtrFktK472::THeizungsuhr;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 20;

std::array<std::int32_t, 14> Params(const TDatenStruktur& r) {
  return {r.Param1, r.Param2, r.Param3,  r.Param4,  r.Param5,  r.Param6,  r.Param7,
          r.Param8, r.Param9, r.Param10, r.Param11, r.Param12, r.Param13, r.Param14};
}

tagSchaltDaten Zeit(int stunde, int minute, int tag, int modus) {
  tagSchaltDaten s;
  s.snStunde = static_cast<std::int16_t>(stunde);
  s.snMinute = static_cast<std::int16_t>(minute);
  s.eWochentag = static_cast<std::int16_t>(tag);
  s.snWert = static_cast<std::int16_t>(modus);
  return s;
}

struct Heizungsuhr : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<THeizungsuhr> uhr;
  void SetUp() override {
    uhr = std::make_unique<THeizungsuhr>(&wnd, kSystem, kParent, "Heizungsuhr", 0);
    wnd.Register(uhr.get());
  }
  TDatenStruktur& MainRecord() {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), uhr->Handle));
    return *r;
  }
  TDatenStruktur& Written() {
    TDatenStruktur& r = MainRecord();
    uhr->Write(r);
    return r;
  }
};
}  // namespace

TEST(SchaltDaten, PackingTable) {
  struct Fall {
    tagSchaltDaten zeit;
    int packed;
  };
  const Fall faelle[] = {
      {Zeit(6, 30, 1, 1), 0x0101061E},   // Monday, comfort, 06:30
      {Zeit(0, 0, 10, 3), 0x0A030000},   // every day, night, 00:00
      {Zeit(23, 59, 9, 4), 0x0904173B},  // weekend, protection, 23:59
      {Zeit(0, 0, 0, 0), 0},             // free slot
      {Zeit(12, 5, 8, 2), 0x08020C05},   // Monday to Friday, standby
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(THeizungsuhr::SchaltDatenToInt(f.zeit), f.packed) << std::hex << f.packed;
    EXPECT_EQ(THeizungsuhr::IntToSchaltDaten(f.packed), f.zeit) << std::hex << f.packed;
  }
}

TEST(SchaltDaten, FieldsAreCutToTheirLowByteAndDatenTypIsNotPacked) {
  tagSchaltDaten s = Zeit(300, 0x1FF, 0x10A, 0x203);
  s.snDatenTyp = 5;
  const int packed = THeizungsuhr::SchaltDatenToInt(s);
  EXPECT_EQ(packed, 0x0A032CFF);  // hour 300 packs as 44
  const tagSchaltDaten back = THeizungsuhr::IntToSchaltDaten(packed);
  EXPECT_EQ(back, Zeit(44, 255, 10, 3));
  EXPECT_EQ(back.snDatenTyp, 0);
}

TEST(SchaltDaten, NegativeUnpacksToAllZero) {
  for (int packed : {-1, -5, static_cast<int>(0x8101061E)})
    EXPECT_EQ(THeizungsuhr::IntToSchaltDaten(packed), tagSchaltDaten{}) << packed;
}

TEST_F(Heizungsuhr, ConstantsAndDefaults) {
  EXPECT_EQ(uhr->GetTyp(), 6932);
  EXPECT_EQ(uhr->GetIcon(), 43);
  EXPECT_EQ(uhr->ListStyle(), 1);
  EXPECT_EQ(uhr->GetQuickHelpIndexOffset(), 530);
  EXPECT_TRUE(uhr->GlobalParameterEnabled());
  EXPECT_EQ(uhr->GetValueOfHeizungsuhrAktiv(), ebFalse);
  EXPECT_FALSE(uhr->IsHeizungsuhrAktiv());
  EXPECT_EQ(uhr->GetName(true), "Heizungsuhr");
  for (int typ : {0, 2, 6922, 6932}) EXPECT_FALSE(uhr->AllowChild(typ)) << typ;
  EXPECT_FALSE(uhr->AllowDrop(uhr.get()));

  const MSchaltDaten* map = uhr->GetPointerMapSchaltDaten();
  ASSERT_EQ(map->size(), 28u);
  EXPECT_EQ(map->begin()->first, 1);
  EXPECT_EQ(map->rbegin()->first, 28);
  for (const auto& [key, s] : *map) EXPECT_EQ(s, tagSchaltDaten{}) << key;
}

TEST_F(Heizungsuhr, MapAccessGuardsKeysAndNegativeValues) {
  const MSchaltDaten before = *uhr->GetPointerMapSchaltDaten();
  struct Fall {
    int key;
    int packed;
  };
  for (const Fall f : {Fall{29, 0x0101061E}, Fall{0, 0x0101061E}, Fall{-3, 0x0101061E}, Fall{5, -1}})
    EXPECT_FALSE(uhr->InsertSchaltDatenIntToMap(f.key, f.packed)) << f.key << " " << f.packed;
  EXPECT_EQ(*uhr->GetPointerMapSchaltDaten(), before);
  for (int key : {0, -1, 29}) EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(key), -1) << key;

  tagSchaltDaten out = Zeit(1, 2, 3, 4);
  EXPECT_FALSE(uhr->GetSchaltDatenStructFromMap(29, out));
  EXPECT_EQ(out, tagSchaltDaten{});
}

TEST_F(Heizungsuhr, InsertKeepsTheUnusedField) {
  (*uhr->GetPointerMapSchaltDaten())[7].snDatenTyp = 5;
  ASSERT_TRUE(uhr->InsertSchaltDatenIntToMap(7, 0x0101061E));
  const tagSchaltDaten& s = uhr->GetPointerMapSchaltDaten()->at(7);
  EXPECT_EQ(s.snDatenTyp, 5);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(7), 0x0101061E);
  tagSchaltDaten out;
  out.snDatenTyp = 9;
  ASSERT_TRUE(uhr->GetSchaltDatenStructFromMap(7, out));
  EXPECT_EQ(out.snStunde, 6);
  EXPECT_EQ(out.snMinute, 30);
  EXPECT_EQ(out.eWochentag, 1);
  EXPECT_EQ(out.snWert, 1);
  EXPECT_EQ(out.snDatenTyp, 9);
}

TEST_F(Heizungsuhr, NewObjectWritesDefaultRecords) {
  uhr->SetPosId(5);
  TDatenStruktur& r = Written();
  EXPECT_EQ(r.Typ, 6932);
  EXPECT_EQ(r.Handle, uhr->Handle);
  EXPECT_EQ(r.Parent, kParent);
  EXPECT_EQ(r.System, kSystem);
  EXPECT_EQ(r.Name, "Heizungsuhr");
  EXPECT_EQ(r.Param1, 5);
  EXPECT_FALSE(r.Bool3);
  EXPECT_FALSE(r.Bool4);
  EXPECT_EQ(r.Param3, 1);
  const auto chain = wnd.Chain(uhr->Handle);
  ASSERT_EQ(chain.size(), 2u);
  for (const TDatenStruktur* s : chain) {
    EXPECT_EQ(s->Parent, uhr->Handle);
    EXPECT_EQ(s->System, kSystem);
    for (std::int32_t p : Params(*s)) EXPECT_EQ(p, 0);
  }
  EXPECT_EQ(chain[1]->Next, 0);
}

// The layout the compiler's reader expects: three records, slot n of the
// second and third at Param n, settings in Param3, Bool3 and Bool4 (the
// hand-written heating clock of the compiler's cross-check data).
TEST_F(Heizungsuhr, WriteAndInitFromDBRoundTrip) {
  TDatenStruktur& quelle = wnd.AddRecord(30, 6932, kSystem, kParent);
  quelle.Name = "Heizungsuhr";
  quelle.Param1 = 5;
  quelle.Bool3 = true;
  quelle.Bool4 = true;
  quelle.Param3 = 0;
  quelle.Next = 31;
  TDatenStruktur& erster = wnd.AddRecord(31, 2, kSystem, 30);
  erster.Next = 32;
  erster.Param1 = 16844318;   // 0x0101061E
  erster.Param2 = 167968768;  // 0x0A030000
  TDatenStruktur& zweiter = wnd.AddRecord(32, 2, kSystem, 30);
  zweiter.Param14 = 134353167;  // 0x0802110F
  zweiter.Param3 = -7;          // damaged: stays free

  uhr = std::make_unique<THeizungsuhr>(&wnd, kSystem, kParent, "Heizungsuhr", 30);
  uhr->InitFromDB(*wnd.Record(30));
  EXPECT_TRUE(uhr->IsHeizungsuhrAktiv());
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(1), 0x0101061E);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(2), 0x0A030000);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(28), 0x0802110F);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(17), 0);

  // The first Write deletes the loaded chain and builds a new one.
  wnd.ClearLog();
  TDatenStruktur& r = Written();
  EXPECT_EQ(wnd.Record(31), nullptr);
  EXPECT_EQ(wnd.Record(32), nullptr);
  int geloescht = 0;
  for (const auto& m : wnd.Sent)
    if (m.Msg == WM_USER_DELETENEXTDATENSATZ) {
      ++geloescht;
      EXPECT_EQ(m.wParam, MakeSystemParentParam(kSystem, 30));
      EXPECT_EQ(m.lParam, 31);
    }
  EXPECT_EQ(geloescht, 1);
  EXPECT_TRUE(r.Bool3);
  EXPECT_TRUE(r.Bool4);
  EXPECT_EQ(r.Param3, 0);
  EXPECT_EQ(r.Param1, 5);
  Written();
  const auto chain = wnd.Chain(uhr->Handle);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(wnd.Records.size(), 3u);  // writing twice leaves one chain
  EXPECT_EQ(Params(*chain[0])[0], 0x0101061E);
  EXPECT_EQ(Params(*chain[0])[1], 0x0A030000);
  EXPECT_EQ(Params(*chain[1])[2], 0);
  EXPECT_EQ(Params(*chain[1])[13], 0x0802110F);

  THeizungsuhr wieder(&wnd, kSystem, kParent, "", uhr->Handle);
  wieder.InitFromDB(r);
  EXPECT_EQ(*wieder.GetPointerMapSchaltDaten(), *uhr->GetPointerMapSchaltDaten());
  EXPECT_EQ(wieder.GetValueOfHeizungsuhrAktiv(), ebTrue);
}

TEST_F(Heizungsuhr, InitFromDBWithMissingSecondaryRecords) {
  // Next 0: the settings and 28 free slots.
  uhr->InsertSchaltDatenIntToMap(3, 0x0101061E);
  TDatenStruktur& haupt = wnd.AddRecord(40, 6932, kSystem, kParent);
  haupt.Param3 = 0x100;  // low byte read
  haupt.Bool4 = true;
  uhr->InitFromDB(haupt);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(3), 0);
  EXPECT_FALSE(uhr->IsHeizungsuhrAktiv());
  TDatenStruktur& geschrieben = Written();
  EXPECT_TRUE(geschrieben.Bool4);
  EXPECT_EQ(geschrieben.Param3, 0);

  // First secondary record there, second missing: slots 1..14 only.
  TDatenStruktur& erster = wnd.AddRecord(41, 2, kSystem, 40);
  erster.Param14 = 0x0101061E;
  erster.Next = 99;
  haupt.Next = 41;
  uhr->InitFromDB(haupt);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(14), 0x0101061E);
  for (int key = 15; key <= 28; ++key) EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(key), 0) << key;
  EXPECT_EQ(uhr->GetPointerMapSchaltDaten()->size(), 28u);
}
