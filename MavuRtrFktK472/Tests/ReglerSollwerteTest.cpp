/*
 * Tests how TReglerSollwerte writes its main record and the loop-2 record chained to it through
 * Next, without a controller registered. Records are packed into 23-field arrays, Param1..Param19
 * followed by Bool1..Bool4 as 0 or 1, so a whole record compares in one step. Store seeds the
 * window with main record 24 and optionally secondary record 25, then rebuilds the object from
 * record 24. Loeschungen counts WM_USER_DELETENEXTDATENSATZ messages to show when Write removes
 * the old secondary record.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerSollwerte.h>

#include <array>
#include <memory>

using MavuRtrFktK472::TReglerSollwerte;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 20;

// Param1..Param19 and Bool1..Bool4.
using Felder = std::array<std::int32_t, 23>;
Felder FelderOf(const TDatenStruktur& r) {
  return {r.Param1,  r.Param2,  r.Param3,  r.Param4,  r.Param5,  r.Param6,  r.Param7,  r.Param8,
          r.Param9,  r.Param10, r.Param11, r.Param12, r.Param13, r.Param14, r.Param15, r.Param16,
          r.Param17, r.Param18, r.Param19, r.Bool1,   r.Bool2,   r.Bool3,   r.Bool4};
}
// Reverses FelderOf: indices 0..18 go to Param1..Param19, and any nonzero entry in 19..22 sets the
// matching Bool.
void SetFelder(TDatenStruktur& r, const Felder& f) {
  std::int32_t* p[19] = {&r.Param1,  &r.Param2,  &r.Param3,  &r.Param4,  &r.Param5,  &r.Param6,  &r.Param7,
                         &r.Param8,  &r.Param9,  &r.Param10, &r.Param11, &r.Param12, &r.Param13, &r.Param14,
                         &r.Param15, &r.Param16, &r.Param17, &r.Param18, &r.Param19};
  for (int i = 0; i < 19; ++i) *p[i] = f[i];
  r.Bool1 = f[19] != 0;
  r.Bool2 = f[20] != 0;
  r.Bool3 = f[21] != 0;
  r.Bool4 = f[22] != 0;
}
// Zeroes Param1, the position id, so comparisons look only at the set point fields.
Felder OhneParam1(Felder f) {
  f[0] = 0;
  return f;
}

// What a new object writes: the main record, and its secondary record in kRk2Default below.
const Felder kHauptDefault = {0, 0, 210, 0, 0, 7, 35, 0, 20, 1, 0, 3, -3, -20, -40, 20, 40, 2, 0, 0, 0, 0, 0};
const Felder kRk2Default = {2, 210, 20, -20, -40, 20, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The set points of the compiler's hand-written controller.
const Felder kHaupt = {0, 0, 210, 0, 1, 7, 35, 1, 30, 2, 0, 3, -2, -20, -40, 20, 40, 3, 1, 0, 0, 1, 1};
const Felder kRk2 = {0, 200, 10, -10, -30, 10, 30, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};

struct ReglerSollwerte : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerSollwerte> sollwerte;
  void SetUp() override {
    sollwerte = std::make_unique<TReglerSollwerte>(&wnd, kSystem, kParent, "Sollwerte", 0);
  }
  TDatenStruktur& Written() {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), sollwerte->Handle));
    sollwerte->Write(*r);
    return *r;
  }
  // Main record 24 with its secondary record 25 when rk2 is given.
  void Store(const Felder& haupt, const Felder* rk2) {
    // Each Store starts from an empty window, so handles 24 and 25 are free.
    wnd.Records.clear();
    TDatenStruktur& h = wnd.AddRecord(24, 6923, kSystem, kParent);
    SetFelder(h, haupt);
    if (rk2) {
      SetFelder(wnd.AddRecord(25, 2, kSystem, 24), *rk2);
      // Links main to secondary; InitFromDB follows this Next to load loop 2.
      wnd.Record(24)->Next = 25;
    }
    // Built with handle 24, so Write and InitFromDB work on the seeded record.
    sollwerte = std::make_unique<TReglerSollwerte>(&wnd, kSystem, kParent, "Sollwerte", 24);
    sollwerte->InitFromDB(*wnd.Record(24));
  }
  int Loeschungen() const {
    int n = 0;
    for (const auto& m : wnd.Sent)
      if (m.Msg == WM_USER_DELETENEXTDATENSATZ) ++n;
    return n;
  }
};
}  // namespace

TEST_F(ReglerSollwerte, Constants) {
  EXPECT_EQ(sollwerte->GetTyp(), 6923);
  EXPECT_EQ(sollwerte->GetIcon(), 39);
  EXPECT_EQ(sollwerte->ListStyle(), 1);
  EXPECT_EQ(sollwerte->GetQuickHelpIndexOffset(), 450);
  EXPECT_TRUE(sollwerte->GlobalParameterEnabled());
  EXPECT_TRUE(sollwerte->IsVisible());
  EXPECT_FALSE(sollwerte->AllowChild(6923));
  EXPECT_FALSE(sollwerte->AllowDrop(nullptr));
  EXPECT_EQ(sollwerte->GetName(true), sollwerte->GetName(false));
  std::map<int, TDatenStruktur> records;
  records[1].Typ = 6922;
  EXPECT_FALSE(sollwerte->Einfuegen(records));
}

TEST_F(ReglerSollwerte, NewObjectWritesDefaults) {
  sollwerte->SetPosId(1);
  TDatenStruktur& r = Written();
  EXPECT_EQ(r.Typ, 6923);
  EXPECT_EQ(r.Param1, 1);
  // Param1 is the position id 1 from SetPosId; the rest are the defaults.
  EXPECT_EQ(OhneParam1(FelderOf(r)), kHauptDefault);
  EXPECT_EQ(Loeschungen(), 0);
  const auto chain = wnd.Chain(sollwerte->Handle);
  ASSERT_EQ(chain.size(), 1u);
  // Write creates exactly one secondary record, parented to the main record and ending the chain
  // with Next 0.
  EXPECT_EQ(FelderOf(*chain[0]), kRk2Default);
  EXPECT_EQ(chain[0]->Parent, sollwerte->Handle);
  EXPECT_EQ(chain[0]->Next, 0);
}

TEST_F(ReglerSollwerte, CompilerLayoutRoundTrip) {
  Store(kHaupt, &kRk2);
  wnd.ClearLog();
  sollwerte->Write(*wnd.Record(24));
  // The old secondary record goes once, before the new one is made.
  EXPECT_EQ(Loeschungen(), 1);
  EXPECT_EQ(wnd.Sent.front().Msg, WM_USER_DELETENEXTDATENSATZ);
  // wParam packs the system and main handle 24, and lParam names the secondary record 25.
  EXPECT_EQ(wnd.Sent.front().wParam, MakeSystemParentParam(kSystem, 24));
  EXPECT_EQ(wnd.Sent.front().lParam, 25);
  EXPECT_EQ(wnd.Record(25), nullptr);
  EXPECT_EQ(FelderOf(*wnd.Record(24)), kHaupt);
  const auto chain = wnd.Chain(24);
  ASSERT_EQ(chain.size(), 1u);
  Felder rk2 = FelderOf(*chain[0]);
  EXPECT_EQ(rk2, kRk2);  // including the step weight 1 that no row shows
  // The new secondary record replaces record 25, so the window holds two records again.
  EXPECT_EQ(wnd.Records.size(), 2u);
}

TEST_F(ReglerSollwerte, StoredValuesAndMissingSecondaryRecord) {
  Felder haupt = kHaupt;
  haupt[2] = 195;     // 19.5 °C
  haupt[17] = 0x103;  // low byte
  Felder rk2 = kRk2;
  rk2[1] = 405;  // above the range: taken as stored
  Store(haupt, &rk2);
  TDatenStruktur& r = Written();
  EXPECT_EQ(r.Param3, 195);
  // Stored Param18 0x103 is written back as 3, while 19.5 °C stays 195.
  EXPECT_EQ(r.Param18, 3);
  EXPECT_EQ(wnd.Chain(24).at(0)->Param2, 405);

  // Without the secondary record, or with a Next naming none, loop 2 keeps
  // the defaults.
  for (int next : {0, 99}) {
    Store(kHaupt, nullptr);
    wnd.Record(24)->Next = next;
    sollwerte->InitFromDB(*wnd.Record(24));
    wnd.ClearLog();
    sollwerte->Write(*wnd.Record(24));
    // Next 99 still sends one delete, though no record 99 exists; Next 0 sends none.
    EXPECT_EQ(Loeschungen(), next > 0 ? 1 : 0);
    EXPECT_EQ(OhneParam1(FelderOf(*wnd.Record(24))), OhneParam1(kHaupt));
    const auto chain = wnd.Chain(24);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(FelderOf(*chain[0]), kRk2Default);
  }
}
