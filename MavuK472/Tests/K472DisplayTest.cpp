#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <K472Display.h>

#include <tuple>
#include <vector>

using namespace MavuK472;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 5;

struct Umgebung {
  TFakeMainWindow wnd;
  TTs7Display obj;
  Umgebung() : obj(&wnd, kSystem, kParent, "Display", 0) {
    wnd.Register(&obj);
    obj.Write(*Haupt());
    wnd.ClearLog();
  }
  TDatenStruktur* Haupt() {
    return reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), obj.Handle));
  }
};

TEST(Ts7DisplayRecord, FreshObjectWritesItsDefaults) {
  Umgebung u;
  const TDatenStruktur& r = *u.Haupt();
  EXPECT_EQ(r.Typ, 6901);
  EXPECT_TRUE(r.Bool3);
  EXPECT_EQ(r.Param3, 2);
  EXPECT_EQ(r.Param4, 100);
  EXPECT_EQ(r.Next, 0);
  EXPECT_EQ(u.wnd.Records.size(), 1u);
  EXPECT_EQ(u.obj.GetTyp(), 6901);
  EXPECT_EQ(u.obj.GetIcon(), 30);
  EXPECT_EQ(u.obj.ListStyle(), 1);
  EXPECT_EQ(u.obj.GetQuickHelpIndexOffset(), 20);
  EXPECT_TRUE(u.obj.GlobalParameterEnabled());
  for (int typ : {0, 114, 6901}) EXPECT_FALSE(u.obj.AllowChild(typ)) << typ;
  EXPECT_FALSE(u.obj.AllowDrop(&u.obj));
}

TEST(Ts7DisplayRecord, RecordsLoadAsStored) {
  // Param3, Param4, Bool3 -> content, change time, display function
  const std::vector<std::tuple<int, int, bool, int, double>> faelle{
      {0, 5, true, 0, 0.5},
      {11, 1275, false, 11, 127.5},
      {1, 100, true, 1, 10.0},      // 1 is not offered by the grid but loads
      {0x108, 37, false, 8, 3.7},  // the content is the low byte
  };
  for (auto [p3, p4, b3, anzeige, zeit] : faelle) {
    TFakeMainWindow wnd;
    TDatenStruktur& r = wnd.AddRecord(40, 6901, kSystem, kParent);
    r.Param3 = p3;
    r.Param4 = p4;
    r.Bool3 = b3;
    TTs7Display d(&wnd, kSystem, kParent, "Display", 40);
    d.InitFromDB(r);
    EXPECT_EQ(static_cast<int>(d.eAnzeige), anzeige) << p3;
    EXPECT_DOUBLE_EQ(d.dWechselzeit, zeit) << p4;
    EXPECT_EQ(d.GetValueOfDisplayFunktion(), b3);
    d.Write(r);
    EXPECT_EQ(r.Param4, p4);
  }
}

TEST(Ts7DisplayModel, ContentsShowingOutsideTemperatureAndCombinations) {
  // content, outside temperature shown, combination
  const std::vector<std::tuple<int, bool, bool>> faelle{
      {0, true, false},  {2, false, false}, {8, false, false}, {3, false, false},
      {4, true, true},   {5, true, true},   {6, true, true},   {7, false, true},
      {9, true, true},   {10, true, true},  {11, false, true}, {1, false, false},
  };
  for (auto [anzeige, aussen, kombi] : faelle) {
    EXPECT_EQ(TTs7Display::ZeigtAussentemperatur(anzeige), aussen) << anzeige;
    EXPECT_EQ(TTs7Display::IstKombination(anzeige), kombi) << anzeige;
  }
}

TEST(Ts7DisplayModel, DatenAbgleichTakesTheDefaultNameOrKeepsIt) {
  for (LRESULT antwort : {0, 1}) {
    Umgebung u;
    u.obj.SetName("alt");
    u.wnd.OnDatenTransport = [&](tagRecDatenTransport& r) -> LRESULT {
      if (r.Kind == DT_DEFAULT_NAME && antwort) *static_cast<std::string*>(r.Data) = "Display";
      return antwort;
    };
    EXPECT_EQ(u.obj.DatenAbgleich(false, false), antwort != 0);
    EXPECT_EQ(u.obj.GetName(false), antwort ? "Display" : "alt");
  }
}

TEST(Ts7DisplayModel, EinfuegenNeedsARecordOfType6901) {
  Umgebung u;
  std::map<int, TDatenStruktur> records;
  records[1].Typ = 114;
  EXPECT_FALSE(u.obj.Einfuegen(records));
  records[2].Typ = 6901;
  EXPECT_EQ(u.obj.Einfuegen(records), u.obj.TDataBasis::Einfuegen(records));
}

}  // namespace
