/*
 * Checks TReglerStellgroessenStatusAusgabe against a TFakeMainWindow. The fixture builds the
 * object for system 1 under parent 20 and hooks the window's data transport so that object
 * requests get objektAntwort and every other request gets 0. Written fetches the object's record
 * through WM_USER_GETDATENSATZ and lets the object write into it. Laden builds a record and feeds
 * it to InitFromDB, and Objekte reads back the object requests the fake window logged. Most tests
 * compare the sixteen setting fields with FelderOf, so a load followed by a write shows what
 * survived the round trip.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerStellgroessenStatusAusgabe.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

using MavuRtrFktK472::TReglerStellgroessenStatusAusgabe;

namespace {
// Used both to construct the object and to build the system/parent parameter of the record
// request, so the two must agree.
constexpr int kSystem = 1;
constexpr int kParent = 20;

// Param3..Param15 and Bool3..Bool5.
using Felder = std::array<std::int32_t, 16>;
// Packs the thirteen int settings and the three flags into one array, so a whole record compares
// in a single EXPECT_EQ; the flags become 0 or 1.
Felder FelderOf(const TDatenStruktur& r) {
  return {r.Param3,  r.Param4,  r.Param5,  r.Param6,  r.Param7, r.Param8, r.Param9, r.Param10,
          r.Param11, r.Param12, r.Param13, r.Param14, r.Param15, r.Bool3,  r.Bool4,  r.Bool5};
}
// Inverse of FelderOf: entries 0 to 12 go to Param3..Param15, and any non-zero entry 13 to 15 sets
// its flag.
void SetFelder(TDatenStruktur& r, const Felder& f) {
  std::int32_t* p[13] = {&r.Param3,  &r.Param4,  &r.Param5,  &r.Param6,  &r.Param7,  &r.Param8,  &r.Param9,
                         &r.Param10, &r.Param11, &r.Param12, &r.Param13, &r.Param14, &r.Param15};
  for (int i = 0; i < 13; ++i) *p[i] = f[i];
  r.Bool3 = f[13] != 0;
  r.Bool4 = f[14] != 0;
  r.Bool5 = f[15] != 0;
}

// Cycle time 15 and every output normal: what the compiler needs of a new
// controller's output record.
const Felder kDefault = {3, 15, 10, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0};
// The output of the compiler's hand-written controller.
const Felder kCompiler = {10, 15, 0, 0, 1, 2, 4, 0, 1, 5, 0, 1, 1, 0, 1, 0};

// Each test gets a fresh window and object, so logged requests and hook answers never carry over
// between tests.
struct ReglerAusgabe : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerStellgroessenStatusAusgabe> ausgabe;
  // 1 lets every object request succeed; tests set 0 to make the window refuse them.
  LRESULT objektAntwort = 1;
  void SetUp() override {
    ausgabe = std::make_unique<TReglerStellgroessenStatusAusgabe>(&wnd, kSystem, kParent,
                                                                  "Stellgrößen- und Status-Ausgabe", 0);
    // Only object requests see objektAntwort, so refusing objects leaves every other request as it
    // was.
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      return t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER ? objektAntwort : 0;
    };
  }
  // The record is looked up by the same system/parent parameter and handle the object itself uses,
  // then overwritten by Write, so the result shows the object's current state.
  TDatenStruktur& Written() {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), ausgabe->Handle));
    ausgabe->Write(*r);
    return *r;
  }
  // The record carries the object's own type, handle, parent and system, so InitFromDB reads it as
  // this object's record; only the settings come from f.
  void Laden(const Felder& f) {
    TDatenStruktur r;
    r.Typ = 6926;
    r.Handle = ausgabe->Handle;
    r.Parent = kParent;
    r.System = kSystem;
    SetFelder(r, f);
    ausgabe->InitFromDB(r);
  }
  // (base object number, set) of every object request.
  std::vector<std::pair<int, int>> Objekte() const {
    std::vector<std::pair<int, int>> v;
    for (const auto& t : wnd.TransportRequests)
      if (t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) v.emplace_back(t.Value2, t.Value3);
    return v;
  }
};
}  // namespace

// IsVisible follows wnd.HighAccess in both directions, checked by switching it off and on.
TEST_F(ReglerAusgabe, ConstantsAndVisibility) {
  EXPECT_EQ(ausgabe->GetTyp(), 6926);
  EXPECT_EQ(ausgabe->GetIcon(), 42);
  EXPECT_EQ(ausgabe->ListStyle(), 1);
  EXPECT_EQ(ausgabe->GetQuickHelpIndexOffset(), 500);
  EXPECT_TRUE(ausgabe->GlobalParameterEnabled());
  EXPECT_FALSE(ausgabe->AllowChild(6926));
  EXPECT_FALSE(ausgabe->AllowDrop(nullptr));
  EXPECT_EQ(ausgabe->GetName(true), ausgabe->GetName(false));
  wnd.HighAccess = false;
  EXPECT_FALSE(ausgabe->IsVisible());
  wnd.HighAccess = true;
  EXPECT_TRUE(ausgabe->IsVisible());
}

// Param1 carries the position id set just before, here 4.
TEST_F(ReglerAusgabe, RecordDefaultsAndRoundTrip) {
  ausgabe->SetPosId(4);
  TDatenStruktur& r = Written();
  EXPECT_EQ(r.Typ, 6926);
  EXPECT_EQ(r.Param1, 4);
  EXPECT_EQ(r.Parent, kParent);
  EXPECT_EQ(FelderOf(r), kDefault);
  EXPECT_EQ(r.Next, 0);

  // The hand-written settings must come back unchanged after a load and a write.
  Laden(kCompiler);
  EXPECT_EQ(FelderOf(Written()), kCompiler);
  Felder gross = kCompiler;
  gross[5] = 0x102;  // byte settings: the low byte
  gross[0] = 1000;   // int settings as stored
  Laden(gross);
  const Felder geschrieben = FelderOf(Written());
  EXPECT_EQ(geschrieben[5], 2);
  EXPECT_EQ(geschrieben[0], 1000);
}

TEST_F(ReglerAusgabe, AllOutputsBackToNormal) {
  Felder invertiert = kDefault;
  // Indices 3, 4 and 7 to 12 are the outputs that kDefault holds at 1; all of them are set to 0
  // here.
  for (int i : {3, 4, 7, 8, 9, 10, 11, 12}) invertiert[i] = 0;
  Laden(invertiert);
  EXPECT_EQ(FelderOf(Written()), invertiert);
  // Must report success and bring the record back to exactly kDefault.
  EXPECT_TRUE(ausgabe->ModifyValueAusgabeStellgroessen());
  EXPECT_EQ(FelderOf(Written()), kDefault);
}

// Each case loads the status setting into field 5 and the heating and cooling flags into fields 14
// and 15, then checks which sets objects 3110, 3120 and 3100 get. For example status 2 with
// cooling on gives 3120 set 1 and 3100 set 2, and deleting sends set 0 to all three whatever the
// settings.
TEST_F(ReglerAusgabe, ObjectsFollowTheSettings) {
  struct Fall {
    int statusRegler;
    bool heizen, kuehlen, loeschen;
    std::vector<std::pair<int, int>> objekte;
  };
  const Fall faelle[] = {
      {0, false, false, false, {{3110, 0}, {3120, 0}, {3100, 0}}},
      {1, true, false, false, {{3110, 1}, {3120, 0}, {3100, 1}}},
      {2, false, true, false, {{3110, 0}, {3120, 1}, {3100, 2}}},
      {2, true, true, true, {{3110, 0}, {3120, 0}, {3100, 0}}},
      {3, false, false, false, {{3110, 0}, {3120, 0}, {3100, 0}}},
  };
  for (const Fall& f : faelle) {
    Felder felder = kDefault;
    felder[5] = f.statusRegler;
    felder[14] = f.heizen;
    felder[15] = f.kuehlen;
    Laden(felder);
    wnd.ClearLog();
    EXPECT_TRUE(f.loeschen ? ausgabe->DeleteObjects() : ausgabe->CreateObjects());
    EXPECT_EQ(Objekte(), f.objekte) << f.statusRegler << f.heizen << f.kuehlen << f.loeschen;
    // Object creation and deletion here are not interactive, so no request carries the flag.
    for (const auto& t : wnd.TransportRequests) EXPECT_FALSE(t.Flag);
  }
  // The first refusal stops the rest.
  objektAntwort = 0;
  wnd.ClearLog();
  EXPECT_FALSE(ausgabe->CreateObjects());
  // Only the first object was requested before the refusal stopped the rest.
  EXPECT_EQ(Objekte().size(), 1u);
}

// Changing a message interactively sets the request flag; once the window refuses, both changes
// must fail and leave Bool4 and Bool5 as they were.
TEST_F(ReglerAusgabe, MessageChangesKeepTheOldSettingWhenRefused) {
  EXPECT_TRUE(ausgabe->ModifyValueMeldungHeizen(ebTrue, true));
  EXPECT_EQ(Objekte().back(), std::make_pair(3110, 1));
  EXPECT_TRUE(wnd.TransportRequests.back().Flag);
  EXPECT_TRUE(Written().Bool4);
  EXPECT_TRUE(ausgabe->ModifyValueMeldungKuehlen(ebTrue, false));
  EXPECT_EQ(Objekte().back(), std::make_pair(3120, 1));

  objektAntwort = 0;
  EXPECT_FALSE(ausgabe->ModifyValueMeldungHeizen(ebFalse, true));
  EXPECT_FALSE(ausgabe->ModifyValueMeldungKuehlen(ebFalse, true));
  const TDatenStruktur& r = Written();
  EXPECT_TRUE(r.Bool4);
  EXPECT_TRUE(r.Bool5);
}

// Einfuegen refuses a map whose only record has a different type, 6922 instead of 6926;
// DatenAbgleich then takes the name that the DT_DEFAULT_NAME request returns.
TEST_F(ReglerAusgabe, EinfuegenAndDefaultName) {
  std::map<int, TDatenStruktur> records;
  records[1].Typ = 6922;
  EXPECT_FALSE(ausgabe->Einfuegen(records));
  wnd.OnDatenTransport = [](tagRecDatenTransport& t) -> LRESULT {
    if (t.Kind != DT_DEFAULT_NAME) return 0;
    *static_cast<std::string*>(t.Data) = "Ausgabe";
    return 1;
  };
  EXPECT_TRUE(ausgabe->DatenAbgleich(false, false));
  EXPECT_EQ(ausgabe->GetName(false), "Ausgabe");
}
