/*
 * Tests TReglerRaumtemperaturMessung against a fake main window, with a TReglerFunktion registered
 * under the handle the measurement names as its parent. Records are loaded with Laden or
 * Regelkreise through InitFromDB and read back with Written, which fills the window's stored
 * record through Write. The window answers each request to add an ETS object by display order with
 * objektAntwort, so a test can accept or refuse object changes. ObjektSet then reads the value the
 * measurement asked for from the logged transport requests.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktion.h>
#include <ReglerRaumtemperaturMessung.h>

#include <array>
#include <memory>

using MavuRtrFktK472::TReglerFunktion;
using MavuRtrFktK472::TReglerRaumtemperaturMessung;

namespace {
constexpr int kSystem = 1;
// The controller record's handle and the parent passed to the measurement, so the measurement can
// look its controller up through the window.
constexpr int kRegler = 20;

// Param3..Param9.
using Felder = std::array<std::int32_t, 7>;
// Index 0 is Param3, so Felder{2, ...} means Param3 == 2.
Felder FelderOf(const TDatenStruktur& r) {
  return {r.Param3, r.Param4, r.Param5, r.Param6, r.Param7, r.Param8, r.Param9};
}

struct ReglerMessung : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktion> regler;
  std::unique_ptr<TReglerRaumtemperaturMessung> messung;
  // 1 accepts each object request; set to 0 to make the window refuse it.
  LRESULT objektAntwort = 1;
  void SetUp() override {
    regler = std::make_unique<TReglerFunktion>(&wnd, kSystem, 1, "Regler", kRegler);
    wnd.Register(regler.get());
    messung = std::make_unique<TReglerRaumtemperaturMessung>(&wnd, kSystem, kRegler, "Raumtemperaturmessung", 0);
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      // Only object requests get objektAntwort; every other transport kind is answered with 0.
      return t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER ? objektAntwort : 0;
    };
  }
  // Reloads the controller with Param15 as its loop count, which the object cases vary.
  void Regelkreise(int anzahl) {
    TDatenStruktur r;
    r.Typ = 6922;
    r.Handle = kRegler;
    r.Parent = 1;
    r.System = kSystem;
    r.Param15 = anzahl;
    regler->InitFromDB(r);
  }
  void Laden(const Felder& f) {
    TDatenStruktur r;
    r.Typ = 6925;
    r.Handle = messung->Handle;
    r.Parent = kRegler;
    r.System = kSystem;
    r.Param3 = f[0];
    r.Param4 = f[1];
    r.Param5 = f[2];
    r.Param6 = f[3];
    r.Param7 = f[4];
    r.Param8 = f[5];
    r.Param9 = f[6];
    messung->InitFromDB(r);
  }
  // Asks the window for the record stored under the measurement's handle, lets Write fill it and
  // returns that same record.
  TDatenStruktur& Written() {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kRegler), messung->Handle));
    messung->Write(*r);
    return *r;
  }
  // Takes the first logged object request, checks its fixed Value2 and Value4 and returns Value3;
  // -1 means the measurement asked for nothing.
  int ObjektSet() {
    for (const auto& t : wnd.TransportRequests)
      if (t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) {
        EXPECT_EQ(t.Value2, 3010);
        EXPECT_EQ(t.Value4, -100);
        return t.Value3;
      }
    return -1;  // no request
  }
};
}  // namespace

TEST_F(ReglerMessung, ConstantsAndVisibility) {
  EXPECT_EQ(messung->GetTyp(), 6925);
  EXPECT_EQ(messung->GetIcon(), 41);
  EXPECT_EQ(messung->ListStyle(), 1);
  EXPECT_EQ(messung->GetQuickHelpIndexOffset(), 490);
  EXPECT_TRUE(messung->GlobalParameterEnabled());
  EXPECT_FALSE(messung->AllowChild(6925));
  EXPECT_FALSE(messung->AllowDrop(regler.get()));
  EXPECT_EQ(messung->GetName(true), messung->GetName(false));
  // Hidden by default and shown only once the window reports HighAccess.
  EXPECT_FALSE(messung->IsVisible());
  wnd.HighAccess = true;
  EXPECT_TRUE(messung->IsVisible());
}

TEST_F(ReglerMessung, RecordDefaultsAndRoundTrip) {
  // The position id set here is what Write puts into Param1.
  messung->SetPosId(3);
  TDatenStruktur& r = Written();
  EXPECT_EQ(r.Typ, 6925);
  EXPECT_EQ(r.Param1, 3);
  EXPECT_EQ(FelderOf(r), (Felder{0, 4, 0, 0, 0, 3, 15}));
  EXPECT_EQ(r.Next, 0);
  struct Fall {
    Felder gespeichert, geschrieben;
  };
  // Stored Param3 0x101 comes back as 1, while -1, 500 and -500 in the other fields pass
  // unchanged.
  const Fall faelle[] = {
      {{2, 4, -10, 15, 60, 5, 30}, {2, 4, -10, 15, 60, 5, 30}},  // the compiler's hand-written record
      {{0x101, -1, 500, -500, 0, 0, 0}, {1, -1, 500, -500, 0, 0, 0}},
  };
  for (const Fall& f : faelle) {
    Laden(f.gespeichert);
    EXPECT_EQ(FelderOf(Written()), f.geschrieben);
  }
}

TEST_F(ReglerMessung, ExternalSensorObject) {
  struct Fall {
    int erfassung, regelkreise;
    bool loeschen;
    int set;
  };
  // Each case gives Param3, the loop count, whether to delete, and the expected Value3. For
  // example, Param3 3 with one loop asks for 0, and loop count 1 with Param3 0 asks for 1.
  const Fall faelle[] = {
      {0, 0, false, 0}, {1, 0, false, 1}, {2, 0, false, 1}, {0, 1, false, 1},
      {2, 1, false, 1}, {2, 1, true, 0},  {3, 0, false, 0},
  };
  for (const Fall& f : faelle) {
    Regelkreise(f.regelkreise);
    Laden({f.erfassung, 4, 0, 0, 0, 3, 15});
    // Clearing first leaves only this call's requests for ObjektSet and back().
    wnd.ClearLog();
    EXPECT_TRUE(f.loeschen ? messung->DeleteObjects() : messung->CreateObjects());
    EXPECT_EQ(ObjektSet(), f.set) << f.erfassung << f.regelkreise << f.loeschen;
    EXPECT_FALSE(wnd.TransportRequests.back().Flag);
  }
  wnd.ClearLog();
  // Unlike Create and Delete, this call sends its request with Flag set.
  EXPECT_TRUE(messung->ModifyValueExternerTempFuehler(true));
  EXPECT_TRUE(wnd.TransportRequests.back().Flag);

  // Without the controller nothing is requested; deleting needs no controller.
  wnd.Unregister(regler.get());
  wnd.ClearLog();
  EXPECT_FALSE(messung->CreateObjects());
  EXPECT_FALSE(messung->ModifyValueExternerTempFuehler(false));
  EXPECT_EQ(ObjektSet(), -1);
  EXPECT_TRUE(messung->DeleteObjects());
  EXPECT_EQ(ObjektSet(), 0);

  // A refused object change is passed on.
  wnd.Register(regler.get());
  // A refused request makes CreateObjects return false.
  objektAntwort = 0;
  EXPECT_FALSE(messung->CreateObjects());
}

TEST_F(ReglerMessung, AcquisitionBackToInternal) {
  for (bool flag : {true, false}) {
    Laden({2, 4, 0, 0, 0, 3, 15});
    // With either flag, a stored Param3 of 2 is written back as 0.
    EXPECT_TRUE(messung->ModifyValueTemperaturErfassung(flag));
    EXPECT_EQ(Written().Param3, 0);
  }
}

TEST_F(ReglerMessung, EinfuegenNeedsItsRecord) {
  std::map<int, TDatenStruktur> records;
  records[1].Typ = 6922;
  // Only a record of the controller's type is offered, none for the measurement, so nothing is
  // inserted.
  EXPECT_FALSE(messung->Einfuegen(records));
}
