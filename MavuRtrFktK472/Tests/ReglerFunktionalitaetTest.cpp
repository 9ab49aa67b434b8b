#include <gtest/gtest.h>

#include <FakeMainWindow.h>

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
  const Fall faelle[] = {{0, false, 0}, {1, false, 1}, {2, false, 1}, {2, true, 0}, {3, false, 0}};
  for (const Fall& f : faelle) {
    Laden(1, f.erfassung, 30);
    wnd.ClearLog();
    EXPECT_TRUE(f.loeschen ? fkt->DeleteObjects() : fkt->CreateObjects());
    ASSERT_EQ(wnd.TransportRequests.size(), 1u);
    EXPECT_EQ(wnd.TransportRequests[0].Value2, 3070);
    EXPECT_EQ(wnd.TransportRequests[0].Value3, f.set) << f.erfassung << f.loeschen;
    EXPECT_EQ(wnd.TransportRequests[0].Value4, -100);
  }
  objektAntwort = 0;
  EXPECT_FALSE(fkt->CreateObjects());
  EXPECT_FALSE(fkt->ModifyPraesenzObjekt(false, true));
}

TEST_F(ReglerFunktionalitaet, EinfuegenNeedsItsRecord) {
  std::map<int, TDatenStruktur> records;
  records[1].Typ = 6922;
  EXPECT_FALSE(fkt->Einfuegen(records));
}
