/*
 * Tests TReglerFunktionalitaet without a grid: the constants and defaults of a fresh object, how
 * records loaded through InitFromDB are written back, the presence object request, Einfuegen, and
 * global parameters copied into another functionality record. Laden feeds a record with chosen
 * Param3 to Param5 through InitFromDB. Written fetches the fake window's record for the object's
 * handle and lets Write fill it, so each check reads what the object would store. The fake window
 * answers object-add transport requests with objektAntwort and answers 0 to every other kind.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktion.h>
#include <ReglerFunktionalitaet.h>

#include <memory>

using MavuRtrFktK472::TReglerFunktionalitaet;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 20;

struct ReglerFunktionalitaet : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktionalitaet> fkt;
  LRESULT objektAntwort = 1;
  void SetUp() override {
    fkt = std::make_unique<TReglerFunktionalitaet>(&wnd, kSystem, kParent, "Funktionalität", 0);
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      return t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER ? objektAntwort : 0;
    };
  }
  // The window owns the returned record; the request packs system and parent and passes the
  // handle.
  TDatenStruktur& Written() {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), fkt->Handle));
    fkt->Write(*r);
    return *r;
  }
  void Laden(int p3, int p4, int p5) {
    TDatenStruktur r;
    r.Typ = 6924;
    r.Handle = fkt->Handle;
    r.Parent = kParent;
    r.System = kSystem;
    r.Param3 = p3;
    r.Param4 = p4;
    r.Param5 = p5;
    fkt->InitFromDB(r);
  }
};
}  // namespace

TEST_F(ReglerFunktionalitaet, ConstantsAndDefaults) {
  EXPECT_EQ(fkt->GetTyp(), 6924);
  EXPECT_EQ(fkt->GetIcon(), 40);
  EXPECT_EQ(fkt->ListStyle(), 1);
  EXPECT_EQ(fkt->GetQuickHelpIndexOffset(), 480);
  EXPECT_TRUE(fkt->GlobalParameterEnabled());
  EXPECT_TRUE(fkt->IsVisible());
  EXPECT_FALSE(fkt->AllowChild(6924));
  EXPECT_FALSE(fkt->AllowDrop(nullptr));
  EXPECT_EQ(fkt->GetName(true), fkt->GetName(false));
  EXPECT_EQ(fkt->GetValueOfAnwesenheitsErfassung(), 0);
  fkt->SetPosId(2);
  const TDatenStruktur& r = Written();
  EXPECT_EQ(r.Typ, 6924);
  EXPECT_EQ(r.Param1, 2);
  EXPECT_EQ(r.Param3, 1);
  EXPECT_EQ(r.Param4, 0);
  EXPECT_EQ(r.Param5, 30);
  EXPECT_EQ(r.Next, 0);
}

TEST_F(ReglerFunktionalitaet, RecordTakenAsStored) {
  struct Fall {
    int p3, p4, p5;     // stored
    int w3, w4, w5;     // written back
  };
  const Fall faelle[] = {
      {0, 1, 120, 0, 1, 120},        // the compiler's hand-written record
      {4, 2, 0, 4, 2, 0},
      {0x103, -1, 999, 3, -1, 999},  // low byte, sign-extended; int as is
  };
  // Only the 0x103 case changes on the way back: Param3 becomes 3, while -1 and 999 pass through
  // unchanged.
  for (const Fall& f : faelle) {
    Laden(f.p3, f.p4, f.p5);
    const TDatenStruktur& r = Written();
    EXPECT_EQ(r.Param3, f.w3);
    EXPECT_EQ(r.Param4, f.w4);
    EXPECT_EQ(r.Param5, f.w5);
  }
}

TEST_F(ReglerFunktionalitaet, PresenceObject) {
  struct Fall {
    int erfassung;
    bool loeschen;
    int set;
  };
  // Presence 1 or 2 creates with value 1. Deleting at presence 2, and presence 0 or 3, send 0.
  // Every call makes exactly one request, for 3070 with Value4 -100.
  const Fall faelle[] = {{0, false, 0}, {1, false, 1}, {2, false, 1}, {2, true, 0}, {3, false, 0}};
  for (const Fall& f : faelle) {
    Laden(1, f.erfassung, 30);
    // Clears the log so the size check counts only this call's request.
    wnd.ClearLog();
    EXPECT_TRUE(f.loeschen ? fkt->DeleteObjects() : fkt->CreateObjects());
    ASSERT_EQ(wnd.TransportRequests.size(), 1u);
    EXPECT_EQ(wnd.TransportRequests[0].Value2, 3070);
    EXPECT_EQ(wnd.TransportRequests[0].Value3, f.set) << f.erfassung << f.loeschen;
    EXPECT_EQ(wnd.TransportRequests[0].Value4, -100);
  }
  // With the object refused, creating and modifying both report false.
  objektAntwort = 0;
  EXPECT_FALSE(fkt->CreateObjects());
  EXPECT_FALSE(fkt->ModifyPraesenzObjekt(false, true));
}

TEST_F(ReglerFunktionalitaet, EinfuegenNeedsItsRecord) {
  std::map<int, TDatenStruktur> records;
  // The map holds no record of the functionality's own Typ 6924, so Einfuegen returns false.
  records[1].Typ = 6922;
  EXPECT_FALSE(fkt->Einfuegen(records));
}

TEST_F(ReglerFunktionalitaet, GlobalParameters) {
  EXPECT_EQ(fkt->GetGlobalParameterCount(), 2);
  fkt->SetGlobalParameter();
  EXPECT_EQ(fkt->GetGlobalParameterCount(), 2);
  EXPECT_EQ(fkt->GetGlobalParameter(1), nullptr);  // presence detection is not copied

  // Own controller 20 (one loop, heating) and functionality: mode 3, 45 minutes.
  MavuRtrFktK472::TReglerFunktion regler(&wnd, kSystem, 1, "Regler", kParent);
  wnd.Register(&regler);
  Laden(3, 1, 45);
  // Marks parameters 0 and 2 for change; the own values come from Laden as mode 3 and 45.
  ASSERT_TRUE(fkt->SetGlobalParameterValue(0, gpvAendern));
  ASSERT_TRUE(fkt->SetGlobalParameterValue(2, gpvAendern));

  struct Fall {
    const char* name;
    int zielTyp, zielKreise, zielBetriebsart, zielAnwesenheit;
    int ergebnis, param3, param5;
    std::string meldung;
  };
  // A match returns 4, copies Param3 and Param5 and clears the message. A presence detector at the
  // target returns -9 with a message, with Param3 already copied but Param5 left as it was.
  // Differing loops or mode return 0, and a target parent other than Typ 6922 returns -9; these
  // three cases leave Param3, Param5 and the message as they were.
  const Fall faelle[] = {
      {"matching", 6922, 0, 0, 1, 4, 3, 45, ""},
      {"presence detector", 6922, 0, 0, 2, -9, 3, 99, "Anwesenheitserfassung nicht 'Präsenztaste'!"},
      {"two loops", 6922, 1, 0, 1, 0, 1, 99, "alt"},
      {"other mode", 6922, 0, 2, 1, 0, 1, 99, "alt"},
      {"parent is no controller", 6923, 0, 0, 1, -9, 1, 99, "alt"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The target controller is under handle 50, and the record's Parent 50 points at it.
    TDatenManager<TDatenStruktur>::TMap map;
    map[50].Handle = 50;
    map[50].Typ = static_cast<std::int16_t>(f.zielTyp);
    map[50].Param15 = f.zielKreise;
    map[50].Param4 = f.zielBetriebsart;
    TDatenManager<TDatenStruktur> ziel(map, nullptr);
    TDatenStruktur r{};
    r.Parent = 50;
    r.Param3 = 1;
    r.Param4 = f.zielAnwesenheit;
    r.Param5 = 99;
    std::string meldung = "alt";
    EXPECT_EQ(fkt->WriteGlobalParameter(&ziel, &r, meldung), f.ergebnis);
    EXPECT_EQ(r.Param3, f.param3);
    EXPECT_EQ(r.Param5, f.param5);
    EXPECT_EQ(meldung, f.meldung);
  }
  // A null manager or a null record each return -9.
  TDatenManager<TDatenStruktur> leer(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  TDatenStruktur r{};
  std::string meldung;
  EXPECT_EQ(fkt->WriteGlobalParameter(nullptr, &r, meldung), -9);
  EXPECT_EQ(fkt->WriteGlobalParameter(&leer, nullptr, meldung), -9);
  wnd.Unregister(&regler);
  EXPECT_EQ(fkt->WriteGlobalParameter(&leer, &r, meldung), -9);  // own controller missing
}
