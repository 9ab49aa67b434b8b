/*
 * Checks TReglerFunktion against a fake main window: its constants, the stored layout of one main
 * record plus up to three type-2 secondary records linked by Next, the defaults of a new
 * controller, how stored values are read and written back, the output values derived from the
 * settings, the objects created, deleted and changed with their deletion checks, and the copying
 * of marked global parameters into a target device's records. Records are placed in the window
 * with AddRecord, read with InitFromDB and rewritten with Write; Params index i always stands for
 * Param(i+1).
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktion.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <vector>

using MavuRtrFktK472::TReglerFunktion;

namespace {
constexpr int kSystem = 1;
// Parent of the fixture's own controller; the stored controllers built by StoreController use 20
// as their own handle and 1 as their parent, so the two never meet.
constexpr int kParent = 20;

using Params = std::array<std::int32_t, 19>;

// Index i holds Param(i+1), so haupt[3] is Param4 (operating mode) and haupt[14] is Param15
// (loops); the tests below rely on this mapping when they set single fields.
Params ParamsOf(const TDatenStruktur& r) {
  return {r.Param1,  r.Param2,  r.Param3,  r.Param4,  r.Param5,  r.Param6,  r.Param7,
          r.Param8,  r.Param9,  r.Param10, r.Param11, r.Param12, r.Param13, r.Param14,
          r.Param15, r.Param16, r.Param17, r.Param18, r.Param19};
}

void SetParams(TDatenStruktur& r, const Params& p) {
  // Same order as ParamsOf, so SetParams(r, ParamsOf(r)) leaves r unchanged.
  std::int32_t* f[19] = {&r.Param1,  &r.Param2,  &r.Param3,  &r.Param4,  &r.Param5,  &r.Param6,  &r.Param7,
                         &r.Param8,  &r.Param9,  &r.Param10, &r.Param11, &r.Param12, &r.Param13, &r.Param14,
                         &r.Param15, &r.Param16, &r.Param17, &r.Param18, &r.Param19};
  for (int i = 0; i < 19; ++i) *f[i] = p[i];
}

// Param1 of the records is left out of the comparisons: position id in the
// main record, the secondary-record service's own in the others.
Params OhneParam1(Params p) {
  p[0] = 0;
  return p;
}

// The controller of the compiler's cross-check data, written by hand as
// this class writes it: main record and S1..S3.
const Params kHaupt = {0, 0, 1, 2, 2, 0, 0, 1, 2, 0, 3, 10, 20, 0, 0, 1, 0, 0, 0};
const Params kS1 = {0, 50, 150, 10, 50, 240, 127, -20, -5, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
const Params kS2 = {0, 40, 100, 10, -10, 60, 0, 5, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const Params kS3 = {0, 2, 1, 0, 0, 30, 255, 5, -128, 127, 0, 127, -5, 0, 0, 0, 0, 0, 0};

// Defaults of a new controller.
const Params kHauptDefault = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0};
// The S1 pairs match what the grid tests expect as presets: Param2/Param3 of 50/150 are heating
// kind 0's band and reset time, and Param5/Param6 of 50/240 the cooling defaults.
const Params kS1Default = {0, 50, 150, 5, 50, 240, 5, -5, -5, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
const Params kS2Default = {0, 50, 150, 5, -5, 50, 240, 5, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const Params kS3Default = {0, 0, 0, 0, 0, 50, 150, 5, -5, 50, 240, 5, -5, 0, 0, 0, 0, 0, 0};

// The fixture's controller has handle 0 and is registered with the window, so the window's
// requests can reach it.
struct ReglerFunktion : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktion> regler;
  void SetUp() override {
    regler = std::make_unique<TReglerFunktion>(&wnd, kSystem, kParent, "Regler", 0);
    wnd.Register(regler.get());
  }
  // Asks the window for the record with r's Handle under the system/parent pair, then writes the
  // object into it; the result is dereferenced unchecked, so the window must already hold a record
  // for that handle. The returned reference points into the window's storage.
  TDatenStruktur& Written(TReglerFunktion& r) {
    auto* rec = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), r.Handle));
    r.Write(*rec);
    return *rec;
  }
  // Main record 20 with S1..S3 as 21..23, or fewer.
  TDatenStruktur& StoreController(const std::vector<Params>& nebenDatensaetze, const Params& haupt = kHaupt) {
    // The main record gets all three flags Bool3..Bool5 set, so a round trip can show that Write
    // keeps them.
    TDatenStruktur& h = wnd.AddRecord(20, 6922, kSystem, 1);
    h.Name = "Regler";
    SetParams(h, haupt);
    h.Bool3 = h.Bool4 = h.Bool5 = true;
    // Each new secondary record is linked from the one before it, so with three entries the chain
    // is 20 -> 21 -> 22 -> 23; with an empty list the main record's Next stays as AddRecord set
    // it.
    TDatenStruktur* vorher = &h;
    int handle = 21;
    for (const Params& p : nebenDatensaetze) {
      TDatenStruktur& s = wnd.AddRecord(handle, 2, kSystem, 20);
      SetParams(s, p);
      vorher->Next = handle++;
      vorher = &s;
    }
    return h;
  }
  // Param1 is left out of each comparison; the size check is an ASSERT so the loop never indexes
  // past the shorter list, and only the last link must end the chain with Next 0.
  void ExpectChain(int handle, const std::vector<Params>& erwartet) {
    const auto chain = wnd.Chain(handle);
    ASSERT_EQ(chain.size(), erwartet.size());
    for (size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(OhneParam1(ParamsOf(*chain[i])), erwartet[i]) << "S" << i + 1;
      EXPECT_EQ(chain[i]->Parent, handle);
      EXPECT_EQ(chain[i]->System, kSystem);
    }
    EXPECT_EQ(chain.back()->Next, 0);
  }
};
}  // namespace

TEST_F(ReglerFunktion, Constants) {
  EXPECT_EQ(regler->GetTyp(), 6922);
  EXPECT_EQ(regler->GetIcon(), 32);
  EXPECT_EQ(regler->ListStyle(), 1);
  EXPECT_EQ(regler->GetQuickHelpIndexOffset(), 300);
  EXPECT_TRUE(regler->GlobalParameterEnabled());
  // 6922 is the controller's own type, so a controller accepts no child of its own kind either.
  for (int typ : {0, 6922, 6923, 6926, 6932}) EXPECT_FALSE(regler->AllowChild(typ)) << typ;
  EXPECT_FALSE(regler->AllowDrop(nullptr));
  TReglerFunktion anderer(&wnd, kSystem, kParent, "", 0);
  EXPECT_FALSE(regler->AllowDrop(&anderer));
  EXPECT_EQ(regler->GetName(true), regler->GetName(false));
}

TEST_F(ReglerFunktion, NewObjectWritesDefaultRecords) {
  // The position id lands in Param1, which is why the default comparison below masks it out and
  // checks it separately.
  regler->SetPosId(7);
  TDatenStruktur& r = Written(*regler);
  EXPECT_EQ(r.Typ, 6922);
  EXPECT_EQ(r.Handle, regler->Handle);
  EXPECT_EQ(r.Parent, kParent);
  EXPECT_EQ(r.System, kSystem);
  EXPECT_EQ(r.Name, "Regler");
  EXPECT_EQ(r.Param1, 7);
  EXPECT_EQ(OhneParam1(ParamsOf(r)), kHauptDefault);
  EXPECT_FALSE(r.Bool3 || r.Bool4 || r.Bool5);
  ExpectChain(regler->Handle, {kS1Default, kS2Default, kS3Default});
  EXPECT_EQ(regler->GetValueOfRegelkreise(), 0);
  EXPECT_EQ(regler->GetValueOfReglerBetriebsart(), 0);
  EXPECT_EQ(regler->GetValueOfReglerBedienungSperrbar(), 0);
  EXPECT_EQ(regler->GetValueOfStellgrHeizenKuehlenGemObjekt(), 0);
  // Heating with continuous PI: no PWM, sent automatically.
  EXPECT_EQ(regler->GetArtZykluszeit(), 2);
  EXPECT_TRUE(regler->GetAutomatischesSenden());
}

// Loading the compiler's hand-written controller and writing it again gives
// the same fields: this class and the compiler's reader share one layout.
TEST_F(ReglerFunktion, CompilerLayoutRoundTrip) {
  StoreController({kS1, kS2, kS3});
  // A non-zero position id, so the write-back can show that Param1 of the main record survives.
  wnd.Record(20)->Param1 = 4;
  TReglerFunktion geladen(&wnd, kSystem, 1, "Regler", 20);
  wnd.Register(&geladen);
  geladen.InitFromDB(*wnd.Record(20));
  EXPECT_EQ(geladen.GetValueOfRegelkreise(), 0);
  EXPECT_EQ(geladen.GetValueOfReglerBetriebsart(), 2);
  EXPECT_EQ(geladen.GetValueOfReglerBedienungSperrbar(), 2);
  EXPECT_EQ(geladen.GetValueOfStellgrHeizenKuehlenGemObjekt(), 1);

  // Clears the log so the deletion count below sees only this Write's messages.
  wnd.ClearLog();
  auto* r = wnd.Record(20);
  geladen.Write(*r);
  // The old chain is deleted once, by the object's System and Handle.
  int geloescht = 0;
  for (const auto& m : wnd.Sent)
    if (m.Msg == WM_USER_DELETENEXTDATENSATZ) {
      ++geloescht;
      // The deletion names the object's own system and handle 20, with lParam 21, the first old
      // secondary record.
      EXPECT_EQ(m.wParam, MakeSystemParentParam(kSystem, 20));
      EXPECT_EQ(m.lParam, 21);
    }
  EXPECT_EQ(geloescht, 1);
  // The old handles are gone; ExpectChain then finds a new chain under 20 with the same values.
  for (int alt : {21, 22, 23}) EXPECT_EQ(wnd.Record(alt), nullptr) << alt;
  EXPECT_EQ(r->Param1, 4);
  EXPECT_EQ(OhneParam1(ParamsOf(*r)), kHaupt);
  EXPECT_TRUE(r->Bool3 && r->Bool4 && r->Bool5);
  ExpectChain(20, {kS1, kS2, kS3});

  // Writing again leaves one chain; a fresh object reads the same settings.
  geladen.Write(*wnd.Record(20));
  // Main record plus three secondary records: the second Write replaced the chain and did not add
  // a second one.
  EXPECT_EQ(wnd.Records.size(), 4u);
  TReglerFunktion wieder(&wnd, kSystem, 1, "", 20);
  wieder.InitFromDB(*wnd.Record(20));
  wieder.Write(*wnd.Record(20));
  EXPECT_EQ(OhneParam1(ParamsOf(*wnd.Record(20))), kHaupt);
  ExpectChain(20, {kS1, kS2, kS3});
  // geladen was registered above and dies at the end of this test, so it is removed from the
  // window first.
  wnd.Unregister(&geladen);
}

TEST_F(ReglerFunktion, StoredValuesAreTakenAsStored) {
  Params haupt = kHaupt;
  haupt[3] = 0x102;  // operating mode: the low byte counts
  haupt[14] = -1;    // loops: sign-extended byte stays -1
  Params s1 = kS1;
  s1[1] = 5;      // proportional band below its range
  s1[3] = 1000;   // integer settings are not cut
  StoreController({s1, kS2, kS3}, haupt);
  TReglerFunktion geladen(&wnd, kSystem, 1, "Regler", 20);
  geladen.InitFromDB(*wnd.Record(20));
  // 0x102 reads as 2, and the write-back below stores 2, so the high byte does not survive a round
  // trip.
  EXPECT_EQ(geladen.GetValueOfReglerBetriebsart(), 2);
  geladen.Write(*wnd.Record(20));
  const Params p = ParamsOf(*wnd.Record(20));
  EXPECT_EQ(p[3], 2);
  EXPECT_EQ(p[14], -1);
  const auto chain = wnd.Chain(20);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0]->Param2, 5);
  EXPECT_EQ(chain[0]->Param4, 1000);
}

// A missing secondary record ends the reading: its settings and those of
// the records after it keep their current values.
TEST_F(ReglerFunktion, MissingSecondaryRecordsKeepCurrentValues) {
  struct Fall {
    const char* name;
    std::vector<Params> gespeichert;
    std::vector<Params> erwartet;
  };
  const Fall faelle[] = {
      {"Next 0", {}, {kS1Default, kS2Default, kS3Default}},
      {"only S1", {kS1}, {kS1, kS2Default, kS3Default}},
      {"S1 and S2", {kS1, kS2}, {kS1, kS2, kS3Default}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    wnd.Records.clear();
    StoreController(f.gespeichert);
    // Redirects the last stored link to a handle that holds no record; in the "Next 0" case
    // nothing is stored and the main record's own Next ends the chain.
    if (!f.gespeichert.empty()) wnd.Chain(20).back()->Next = 99;  // points nowhere
    TReglerFunktion geladen(&wnd, kSystem, 1, "Regler", 20);
    geladen.InitFromDB(*wnd.Record(20));
    // The main record's settings are read even when the chain behind it is short.
    EXPECT_EQ(geladen.GetValueOfReglerBetriebsart(), 2);  // main settings read
    geladen.Write(*wnd.Record(20));
    ExpectChain(20, f.erwartet);
  }
}

TEST_F(ReglerFunktion, DerivedOutputValues) {
  struct Fall {
    int regelkreise, betriebsart;
    int heiz, kuehl, zusatzHeiz, zusatzKuehl, heizRk2, kuehlRk2;
    int zykluszeit;
    bool automatisch;
  };
  const Fall faelle[] = {
      {0, 2, 1, 0, 2, 2, 2, 2, 3, true},   // heating PWM, cooling PI
      {0, 2, 1, 1, 0, 0, 0, 0, 1, false},  // both PWM; unused stages ignored
      {0, 0, 1, 0, 0, 0, 0, 0, 1, false},  // heating only
      {0, 1, 1, 2, 1, 1, 1, 1, 2, false},  // cooling only, 2-point
      {0, 3, 1, 2, 1, 0, 0, 0, 1, false},  // basic and additional heating
      {0, 4, 0, 1, 0, 2, 0, 0, 3, false},  // basic and additional cooling
      {0, 5, 1, 1, 1, 0, 2, 2, 3, true},   // all four stages
      {0, 5, 2, 2, 2, 2, 0, 0, 2, false},
      {1, 0, 1, 0, 0, 0, 1, 0, 1, false},  // two loops heating
      {1, 1, 0, 1, 0, 0, 0, 2, 3, false},  // two loops cooling
      {1, 2, 1, 1, 1, 1, 1, 1, 2, false},  // two loops, mode not offered
      {2, 0, 0, 0, 0, 0, 0, 0, 2, false},  // loops out of range
  };
  for (const Fall& f : faelle) {
    wnd.Records.clear();
    Params haupt = kHaupt;
    // haupt[14], [3], [15] and [17] are Param15 (loops), Param4 (mode), Param16 (heating kind) and
    // Param18 (cooling kind); s1[9]/[10] are S1 Param10/Param11 and s3[1]/[2] are S3
    // Param2/Param3, the same fields the grid tests' Laden fills.
    haupt[14] = f.regelkreise;
    haupt[3] = f.betriebsart;
    haupt[15] = f.heiz;
    haupt[17] = f.kuehl;
    Params s1 = kS1, s3 = kS3;
    s1[9] = f.zusatzHeiz;
    s1[10] = f.zusatzKuehl;
    s3[1] = f.heizRk2;
    s3[2] = f.kuehlRk2;
    StoreController({s1, kS2, s3}, haupt);
    TReglerFunktion geladen(&wnd, kSystem, 1, "Regler", 20);
    geladen.InitFromDB(*wnd.Record(20));
    // Example from the first case: one loop, mode 2, heating kind 1 and cooling kind 0 must give 3
    // and automatic sending; the second case changes only cooling to 1 and expects 1 and no
    // automatic sending.
    EXPECT_EQ(geladen.GetArtZykluszeit(), f.zykluszeit) << f.regelkreise << "/" << f.betriebsart;
    EXPECT_EQ(geladen.GetAutomatischesSenden(), f.automatisch) << f.regelkreise << "/" << f.betriebsart;
  }
}

TEST_F(ReglerFunktion, EinfuegenNeedsAControllerRecord) {
  std::map<int, TDatenStruktur> records;
  // Neither 6923 nor 2 is the controller type 6922, so the map offers no controller record.
  records[1].Typ = 6923;
  records[2].Typ = 2;
  EXPECT_FALSE(regler->Einfuegen(records));
}

TEST_F(ReglerFunktion, DatenAbgleichTakesTheDefaultName) {
  // The handler writes the name through the string in Data and answers 1; any other request gets
  // 0.
  wnd.OnDatenTransport = [](tagRecDatenTransport& t) -> LRESULT {
    if (t.Kind != DT_DEFAULT_NAME) return 0;
    *static_cast<std::string*>(t.Data) = "Raumtemperaturregler";
    return 1;
  };
  EXPECT_TRUE(regler->DatenAbgleich(false, false));
  EXPECT_EQ(regler->GetName(false), "Raumtemperaturregler");
  wnd.OnDatenTransport = nullptr;
  // With no handler the request fails, DatenAbgleich returns false and the name from the first
  // call stays.
  EXPECT_FALSE(regler->DatenAbgleich(false, false));
  EXPECT_EQ(regler->GetName(false), "Raumtemperaturregler");
}

namespace {
// Settings of a controller for the object tests.
struct Einstellung {
  // Each field goes to one stored field in Laden, for example umschaltung to Param3, abschalten to
  // Param6 and sperrZusatz to Bool5.
  int umschaltung = 0, regelkreise = 0, betriebsart = 0;
  int heiz = 0, kuehl = 0, zusatzHeiz = 0, zusatzKuehl = 2, heizRk2 = 0, kuehlRk2 = 0;
  bool gemeinsam = false, sperrZusatz = false;
  int sperrbar = 0, abschalten = 0, frostHitze = 0, hkUmschaltung = 0;
};

// This controller has handle 20, the same as the record Laden stores, and is not registered; the
// transport handler alone scripts the answers.
struct ReglerObjekte : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktion> regler;
  // objektAntwort answers each object change and pruefAntwort each deletion check; every checked
  // list is kept in Pruefungen in call order.
  LRESULT objektAntwort = 1, pruefAntwort = 1;
  std::vector<std::list<int>> Pruefungen;
  void SetUp() override {
    regler = std::make_unique<TReglerFunktion>(&wnd, kSystem, kParent, "Regler", 20);
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      if (t.Kind == DT_CHECK_IF_DELETE_OBJECTS_ALLOWED) {
        Pruefungen.push_back(*static_cast<std::list<int>*>(t.Data));
        return pruefAntwort;
      }
      return t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER ? objektAntwort : 0;
    };
  }
  void Laden(const Einstellung& e) {
    wnd.Records.clear();
    TDatenStruktur& h = wnd.AddRecord(20, 6922, kSystem, kParent);
    h.Param3 = e.umschaltung;
    h.Param4 = e.betriebsart;
    h.Param5 = e.sperrbar;
    h.Param6 = e.abschalten;
    h.Param8 = e.hkUmschaltung;
    h.Param15 = e.regelkreise;
    h.Param16 = e.heiz;
    h.Param18 = e.kuehl;
    h.Bool4 = e.gemeinsam;
    h.Bool5 = e.sperrZusatz;
    h.Next = 21;
    TDatenStruktur& s1 = wnd.AddRecord(21, 2, kSystem, 20);
    s1.Param10 = e.zusatzHeiz;
    s1.Param11 = e.zusatzKuehl;
    s1.Param14 = e.frostHitze;
    s1.Next = 22;
    // S2 carries nothing the object tests need; it only keeps the chain through to S3.
    wnd.AddRecord(22, 2, kSystem, 20).Next = 23;
    TDatenStruktur& s3 = wnd.AddRecord(23, 2, kSystem, 20);
    s3.Param2 = e.heizRk2;
    s3.Param3 = e.kuehlRk2;
    regler->InitFromDB(h);
  }
  // The last set requested for each base object number.
  std::map<int, int> Sets() const {
    // A later request for the same base number overwrites an earlier one, so each entry shows the
    // final set.
    std::map<int, int> sets;
    for (const auto& t : wnd.TransportRequests)
      if (t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) sets[t.Value2] = t.Value3;
    return sets;
  }
};

// Every object of the controller with set 0, then the given ones.
std::map<int, int> Nur(std::initializer_list<std::pair<const int, int>> gesetzt) {
  // The 16 base numbers listed here are compared as a whole map, so CreateObjects must request
  // each of them once at least and no other number.
  std::map<int, int> sets;
  for (int o : {3050, 3060, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3130, 3140, 3080, 3090, 3000, 3150})
    sets[o] = 0;
  for (const auto& [o, s] : gesetzt) sets[o] = s;
  return sets;
}
}  // namespace

TEST_F(ReglerObjekte, SetsFollowTheSettings) {
  struct Fall {
    const char* name;
    Einstellung e;
    std::map<int, int> sets;
  };
  auto mit = [](auto f) {
    Einstellung e;
    f(e);
    return e;
  };
  // Default: window status (3080) and the standard object always there.
  const std::map<int, int> basis = Nur({{3050, 1}, {3060, 1}, {3080, 1}, {3000, 1}});
  auto plus = [&](std::initializer_list<std::pair<const int, int>> mehr) {
    std::map<int, int> s = basis;
    for (const auto& [o, v] : mehr) s[o] = v;
    return s;
  };
  const Fall faelle[] = {
      {"defaults", {}, plus({{3160, 3}})},
      {"switching", mit([](Einstellung& e) { e.umschaltung = 1; }), plus({{3050, 2}, {3060, 0}, {3160, 3}})},
      {"heating PWM", mit([](Einstellung& e) { e.heiz = 1; }), plus({{3160, 2}, {3200, 1}})},
      {"common PWM", mit([](Einstellung& e) { e.betriebsart = 2; e.heiz = 1; e.kuehl = 1; e.gemeinsam = true; }),
       plus({{3160, 5}, {3200, 3}, {3090, 1}})},
      {"separate", mit([](Einstellung& e) { e.betriebsart = 2; e.heiz = 2; e.kuehl = 1; e.hkUmschaltung = 1; }),
       plus({{3160, 1}, {3180, 2}, {3220, 1}, {3090, 2}})},
      {"two loops cooling",
       mit([](Einstellung& e) { e.regelkreise = 1; e.betriebsart = 1; e.kuehl = 0; e.kuehlRk2 = 2; }),
       plus({{3180, 3}, {3220, 3}, {3150, 2}})},
      {"two loops heating", mit([](Einstellung& e) { e.regelkreise = 1; e.heiz = 1; e.heizRk2 = 1; }),
       plus({{3160, 2}, {3200, 6}, {3150, 2}})},
      {"additional heating",
       mit([](Einstellung& e) { e.betriebsart = 3; e.heiz = 1; e.zusatzHeiz = 1; e.sperrZusatz = true; }),
       plus({{3160, 8}, {3200, 2}, {3170, 2}, {3210, 1}, {3150, 1}})},
      {"additional cooling", mit([](Einstellung& e) { e.betriebsart = 4; e.kuehl = 1; e.zusatzKuehl = 1; }),
       plus({{3180, 5}, {3220, 2}, {3190, 2}, {3230, 1}})},
      {"all stages common",
       mit([](Einstellung& e) { e.betriebsart = 5; e.heiz = 0; e.zusatzHeiz = 1; e.gemeinsam = true; }),
       plus({{3160, 12}, {3170, 5}, {3210, 2}, {3090, 1}})},
      {"all stages separate", mit([](Einstellung& e) { e.betriebsart = 5; e.heiz = 2; e.kuehl = 2; e.zusatzHeiz = 0; }),
       plus({{3160, 7}, {3170, 3}, {3180, 4}, {3190, 1}, {3090, 1}})},
      {"locks and frost automatic",
       mit([](Einstellung& e) { e.sperrbar = 2; e.abschalten = 1; e.frostHitze = 1; e.sperrZusatz = true; }),
       plus({{3160, 3}, {3130, 1}, {3140, 1}, {3080, 0}})},
      {"always locked is no object", mit([](Einstellung& e) { e.sperrbar = 1; }), plus({{3160, 3}})},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Laden(f.e);
    // Clears the log so Sets() sees only this CreateObjects call; Pruefungen stays empty because
    // Laden asks nothing and CreateObjects must not ask either.
    wnd.ClearLog();
    EXPECT_TRUE(regler->CreateObjects());
    EXPECT_EQ(Sets(), f.sets);
    EXPECT_TRUE(Pruefungen.empty());
    // Every creation request goes out with its Flag off.
    for (const auto& t : wnd.TransportRequests) EXPECT_FALSE(t.Flag);
  }
}

TEST_F(ReglerObjekte, DeleteSetsEveryObjectToZeroWithoutAsking) {
  Einstellung e;
  e.regelkreise = 1;
  e.sperrbar = 2;
  // Two loops and a bus lock are set so that DeleteObjects still has to reset all 16 numbers to
  // set 0, not only the default ones.
  Laden(e);
  EXPECT_TRUE(regler->DeleteObjects());
  EXPECT_EQ(Sets(), Nur({}));
  EXPECT_TRUE(Pruefungen.empty());
}

TEST_F(ReglerObjekte, AskingGroups) {
  Laden({});
  // Groups of several objects ask once for their list, then change without asking.
  EXPECT_TRUE(regler->ModifyArtHeizregelungObjekte(false, true));
  ASSERT_EQ(Pruefungen.size(), 1u);
  // One check covers the whole group: the four heating output numbers in this order.
  EXPECT_EQ(Pruefungen[0], (std::list<int>{3160, 3200, 3170, 3210}));
  for (const auto& t : wnd.TransportRequests) EXPECT_FALSE(t.Flag);
  // The standard object asks only when it goes.
  EXPECT_TRUE(regler->ModifyReglerStandardObjekte(false, true));
  EXPECT_EQ(Pruefungen.size(), 1u);
  // With true as first argument the standard object asks, and its check holds 3000 alone.
  EXPECT_TRUE(regler->ModifyReglerStandardObjekte(true, true));
  EXPECT_EQ(Pruefungen.back(), (std::list<int>{3000}));
  // Single objects pass the flag on.
  wnd.ClearLog();
  EXPECT_TRUE(regler->ModifyFensterstatusObjekte(false, true));
  EXPECT_TRUE(wnd.TransportRequests.back().Flag);

  // A refused check changes nothing.
  pruefAntwort = 0;
  wnd.ClearLog();
  // Pointers to members let one loop try three groups; each must fail on the refused check and
  // request no set.
  for (auto modify : {&TReglerFunktion::ModifyBetriebsmodusUmschaltungObjekte,
                      &TReglerFunktion::ModifyArtKuehlregelungRk2Objekte,
                      &TReglerFunktion::ModifyArtRegelungZusatzstufeObjekte})
    EXPECT_FALSE((regler.get()->*modify)(false, true));
  EXPECT_TRUE(Sets().empty());

  // A failing object stops CreateObjects at once.
  pruefAntwort = 1;
  objektAntwort = 0;
  wnd.ClearLog();
  // The first object request fails, and Sets() holding one entry shows no further object was
  // requested.
  EXPECT_FALSE(regler->CreateObjects());
  EXPECT_EQ(Sets().size(), 1u);
}

namespace {
// A target device's controller: main record 12 with the secondary records
// 13..15 (as many as asked for) in a manager.
struct Ziel {
  // The main record stays outside the manager, as WriteGlobalParameter gets it separately from the
  // manager.
  TDatenStruktur haupt{};
  std::unique_ptr<TDatenManager<TDatenStruktur>> manager;
  explicit Ziel(int nebenDatensaetze) {
    haupt.Handle = 12;
    haupt.Typ = 6922;
    haupt.Next = nebenDatensaetze > 0 ? 13 : 0;
    TDatenManager<TDatenStruktur>::TMap map;
    for (int i = 0; i < nebenDatensaetze; ++i) {
      TDatenStruktur& s = map[13 + i];
      s.Handle = 13 + i;
      s.Parent = 12;
      s.Typ = 2;
      // The last secondary record ends the chain with Next 0; Ziel(2) thus stops after handle 14.
      s.Next = i + 1 < nebenDatensaetze ? 14 + i : 0;
    }
    // A record with parent 99 sits in the same manager, so a copy must follow the chain from 12
    // and not take any record it finds.
    TDatenStruktur& fremd = map[40];  // another object's record
    fremd.Handle = 40;
    fremd.Parent = 99;
    manager = std::make_unique<TDatenManager<TDatenStruktur>>(map, nullptr);
  }
  TDatenStruktur Neben(int handle) {
    // Zero-initialised, so a handle the manager lacks reads back as all zeros.
    TDatenStruktur r{};
    manager->Find("Handle", handle, r);
    return r;
  }
};
}  // namespace

TEST_F(ReglerFunktion, GlobalParameterRegistration) {
  EXPECT_EQ(regler->GetGlobalParameterCount(), 47);
  regler->SetGlobalParameter();
  // Setting the global parameters again keeps the count at 47 instead of adding a second set.
  EXPECT_EQ(regler->GetGlobalParameterCount(), 47);
  struct Fall {
    int tag;
    std::vector<int> abhaengig;
  };
  // Each tag with the cell tags that depend on it, in registration order; 46 has none.
  const Fall faelle[] = {{4, {5, 6}}, {19, {4, 5, 6, 21, 20}}, {49, {10, 11, 12, 30, 48}}, {23, {8}}, {46, {}}};
  for (const Fall& f : faelle) {
    const TGlobalParameter* p = regler->GetGlobalParameter(f.tag);
    ASSERT_NE(p, nullptr) << f.tag;
    EXPECT_EQ(p->CellTag, f.tag);
    EXPECT_EQ(p->Wert, 1);
    EXPECT_EQ(std::vector<int>(p->GetDependentCellTags().begin(), p->GetDependentCellTags().end()), f.abhaengig)
        << f.tag;
  }
  // Not copyable: operating mode, loops, control kinds, locks.
  for (int tag : {0, 1, 2, 3, 9, 15, 36, 41, 47}) EXPECT_EQ(regler->GetGlobalParameter(tag), nullptr) << tag;
}

TEST_F(ReglerFunktion, WriteGlobalParameter) {
  // Source: heating kind 3 with band 40 and reset time 90, window delay 7.
  TDatenStruktur& h = wnd.AddRecord(20, 6922, kSystem, kParent);
  SetParams(h, kHaupt);
  h.Param17 = 3;
  h.Param12 = 7;
  h.Next = 21;
  Params s1 = kS1;
  s1[1] = 40;
  s1[2] = 90;
  SetParams(wnd.AddRecord(21, 2, kSystem, 20), s1);
  wnd.Record(21)->Next = 22;
  SetParams(wnd.AddRecord(22, 2, kSystem, 20), kS2);
  wnd.Record(22)->Next = 23;
  SetParams(wnd.AddRecord(23, 2, kSystem, 20), kS3);
  TReglerFunktion quelle(&wnd, kSystem, 1, "Regler", 20);
  quelle.InitFromDB(*wnd.Record(20));

  std::string meldung = "alt";
  Ziel ziel(3);
  // Without a target manager or without a target main record the call returns -9.
  EXPECT_EQ(quelle.WriteGlobalParameter(nullptr, &ziel.haupt, meldung), -9);
  EXPECT_EQ(quelle.WriteGlobalParameter(ziel.manager.get(), nullptr, meldung), -9);
  // Another number of loops or operating mode: nothing written.
  ziel.haupt.Param4 = 2;
  ziel.haupt.Param15 = 1;
  EXPECT_EQ(quelle.WriteGlobalParameter(ziel.manager.get(), &ziel.haupt, meldung), 0);
  ziel.haupt.Param15 = 0;
  ziel.haupt.Param4 = 0;
  EXPECT_EQ(quelle.WriteGlobalParameter(ziel.manager.get(), &ziel.haupt, meldung), 0);
  EXPECT_EQ(meldung, "alt");

  // Marking the basic-stage row copies the kind, band and reset time.
  ziel.haupt.Param4 = 2;
  // Row 19 carries the dependent tags 4, 5, 6, 21 and 20, which is why marking it alone copies the
  // kind and the S1 band and reset time.
  ASSERT_TRUE(quelle.SetGlobalParameterValue(19, gpvAendern));
  EXPECT_EQ(quelle.WriteGlobalParameter(ziel.manager.get(), &ziel.haupt, meldung), 4);
  EXPECT_EQ(meldung, "");
  EXPECT_EQ(ziel.haupt.Param17, 3);
  // The source's window delay of 7 is not marked, so the target keeps its zero.
  EXPECT_EQ(ziel.haupt.Param12, 0);  // not marked
  EXPECT_EQ(ziel.Neben(13).Param2, 40);
  EXPECT_EQ(ziel.Neben(13).Param3, 90);
  EXPECT_EQ(ziel.Neben(13).Param4, 0);
  // S1 Param4 and Param5 are not carried by row 19, so they keep the zeros of the target's
  // zero-initialised record.
  EXPECT_EQ(ziel.Neben(13).Param5, 0);

  // A chain that stops after the second secondary record.
  Ziel kurz(2);
  kurz.haupt.Param4 = 2;
  EXPECT_EQ(quelle.WriteGlobalParameter(kurz.manager.get(), &kurz.haupt, meldung), 0);
  // Only two secondary records behind main record 12: the copy fails with 0 and the message names
  // the main handle and index 3, the missing third record.
  EXPECT_EQ(meldung, "Handle: 12; Index: 3");
}
