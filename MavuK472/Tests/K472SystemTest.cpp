/*
 * Tests TTs7System against a fake main window: its defaults and class constants, how it lays its
 * settings out in a main record and one secondary record, the round trip through Write and
 * InitFromDB, the device and communication-object requests it sends, and the copying of its global
 * parameters. Every test builds a fresh Umgebung, which registers the object, writes its record
 * once and clears the window's log. Later checks on Sent, DeviceRequests or TransportRequests
 * therefore see only the calls made by the test itself. Records are reached the way the object
 * reaches them: by WM_USER_GETDATENSATZ for the main record and by the window's chain for the
 * secondary one.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <K472System.h>

#include <tuple>
#include <vector>

using namespace MavuK472;

namespace {
// System number given to every constructor and to MakeSystemParentParam; the secondary record's
// System field must equal it.
constexpr int kSystem = 1;

// A new device's system object in a fake main window, its record written as
// the device instance writes it.
struct Umgebung {
  TFakeMainWindow wnd;
  TTs7System obj;
  // A rebuilt object elsewhere passes the existing handle as the seventh argument and 0 in place
  // of 4711 and 2; this one starts without a record.
  Umgebung() : obj(&wnd, kSystem, 0, "Taster", 4711, 2, 0, false) {
    // Registered before Write so the fake window can answer the messages Write sends.
    wnd.Register(&obj);
    obj.Write(*Haupt());
    // Drops the messages of the initial Write, so a test's first logged message is its own.
    wnd.ClearLog();
  }
  // Fetches the main record with the same message and parameters the object uses; the answer is an
  // LRESULT, hence the cast to a record pointer.
  TDatenStruktur* Haupt() {
    return reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, 0), obj.Handle));
  }
  TDatenStruktur* Neben() {
    // The secondary records hanging off the object's handle.
    auto chain = wnd.Chain(obj.Handle);
    // Yields nullptr unless there is exactly one secondary record, so callers ASSERT before
    // dereferencing.
    return chain.size() == 1 ? chain[0] : nullptr;
  }
};

// Gathers the six option outputs in their parameter order, so one EXPECT compares them all.
std::vector<bool> Flags(TTs7System& s) {
  bool o[6];
  s.GetFlags(o[0], o[1], o[2], o[3], o[4], o[5]);
  return {o[0], o[1], o[2], o[3], o[4], o[5]};
}

TEST(Ts7SystemModel, FreshObjectHasTheDefaultsAndTheClassConstants) {
  Umgebung u;
  TTs7System& s = u.obj;
  EXPECT_TRUE(s.GetValueOfReglerFunktion());
  EXPECT_TRUE(s.GetValueOfTastsensorFunktion());
  EXPECT_FALSE(s.GetValueOfSzenenFunktion());
  EXPECT_FALSE(s.GetValueOfSteuerFunktion(1));
  EXPECT_FALSE(s.GetValueOfSteuerFunktion(2));
  EXPECT_FALSE(s.bAlarm);
  EXPECT_TRUE(s.bAlarmSchaltwert);
  EXPECT_EQ(s.eBetaetigungsanzeige, TTs7System::ebl3s);
  EXPECT_EQ(s.eDisplayBeleuchtung, TTs7System::ebAutoAbschaltung);
  EXPECT_EQ(s.eBetriebsLED, TTs7System::ebAutoAbschaltung);
  EXPECT_EQ(s.eDisplayBasis, TTs7System::ebb1s);
  EXPECT_EQ(s.eBetriebsLEDBasis, TTs7System::ebb1s);
  EXPECT_EQ(s.nDisplayFaktor, 10);
  EXPECT_EQ(s.nBetriebsLEDFaktor, 10);
  EXPECT_EQ(s.eZugriffBedienebenen, TTs7System::ezErsteEbene);
  EXPECT_EQ(s.nAlarmWert, 255);
  // -1 is the default key count before one is set; the record test finds the same -1 in Param12.
  EXPECT_EQ(s.GetAnzahlTasten(), -1);
  EXPECT_EQ(Flags(s), std::vector<bool>(6, false));

  EXPECT_EQ(s.GetTyp(), 114);
  EXPECT_EQ(s.GetIcon(), 29);
  EXPECT_EQ(s.ListStyle(), 1);
  EXPECT_EQ(s.GetQuickHelpIndexOffset(), 1);
  EXPECT_TRUE(s.GlobalParameterEnabled());
  EXPECT_EQ(s.GetName(true), "Taster");
  // No child type is accepted, the object's own type 114 included.
  for (int typ : {0, 114, 6901, 6922}) EXPECT_FALSE(s.AllowChild(typ)) << typ;
  EXPECT_FALSE(s.AllowDrop(&s));
}

// Only numbers 1 and 2 reach the two control-function flags; 0, 3 and negative numbers give false
// even with both flags set.
TEST(Ts7SystemModel, ControlFunctionSwitchByNumber) {
  Umgebung u;
  u.obj.bSteuerFunktion1 = true;
  u.obj.bSteuerFunktion2 = true;
  const std::vector<std::tuple<int, bool>> faelle{{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}};
  for (auto [nummer, erwartet] : faelle) EXPECT_EQ(u.obj.GetValueOfSteuerFunktion(nummer), erwartet) << nummer;
}

TEST(Ts7SystemRecord, NewDeviceWritesDefaultsIntoMainAndSecondaryRecord) {
  Umgebung u;
  const TDatenStruktur& r = *u.Haupt();
  EXPECT_EQ(r.Typ, 114);
  const std::vector<int> params{r.Param7,  r.Param8,  r.Param9,  r.Param10, r.Param11,
                                r.Param12, r.Param13, r.Param14, r.Param15, r.Param16};
  // 255 is nAlarmWert, Param8 is the actuation display, Param12 the unknown key count, and the two
  // 10s are the display and LED factors, as the truncation and global-parameter tests trace.
  EXPECT_EQ(params, (std::vector<int>{255, 2, 2, 1, 10, -1, 1, 2, 1, 10}));
  const std::vector<bool> bools{r.Bool3, r.Bool4, r.Bool5, r.Bool6, r.Bool7, r.Bool8, r.Bool10};
  EXPECT_EQ(bools, (std::vector<bool>{true, true, false, false, true, false, false}));
  EXPECT_EQ(r.Param17, 0);
  const TDatenStruktur* n = u.Neben();
  ASSERT_NE(n, nullptr);
  // The secondary record belongs to the object's handle, and Next 0 ends the chain after it.
  EXPECT_EQ(n->Parent, u.obj.Handle);
  EXPECT_EQ(n->System, kSystem);
  EXPECT_EQ(n->Next, 0);
}

// SetFlags puts option 1 into the main record's Bool10 and the others into the secondary record in
// a crossed order: 2 to Bool6, 4 to Bool7, 3 to Bool8, 5 to Bool9 and 6 to Bool10. Its first
// message fetches the main record.
TEST(Ts7SystemRecord, SetFlagsRewritesTheRecordsInTheirFieldOrder) {
  Umgebung u;
  u.obj.SetFlags(true, false, true, false, false, true);
  EXPECT_EQ(Flags(u.obj), (std::vector<bool>{true, false, true, false, false, true}));
  EXPECT_TRUE(u.Haupt()->Bool10);
  const TDatenStruktur* n = u.Neben();
  ASSERT_NE(n, nullptr);
  EXPECT_FALSE(n->Bool6);  // option 2
  EXPECT_FALSE(n->Bool7);  // option 4
  EXPECT_TRUE(n->Bool8);   // option 3
  EXPECT_FALSE(n->Bool9);  // option 5
  EXPECT_TRUE(n->Bool10);  // option 6
  ASSERT_FALSE(u.wnd.Sent.empty());
  EXPECT_EQ(u.wnd.Sent.front().Msg, WM_USER_GETDATENSATZ);
  EXPECT_EQ(u.wnd.Sent.front().wParam, MakeSystemParentParam(kSystem, 0));
  EXPECT_EQ(u.wnd.Sent.front().lParam, u.obj.Handle);

  // Every option lands in its own field and comes back through a rebuild.
  for (int i = 0; i < 6; ++i) {
    bool o[6] = {};
    o[i] = true;
    u.obj.SetFlags(o[0], o[1], o[2], o[3], o[4], o[5]);
    // Built with the existing handle so InitFromDB follows the same record chain.
    TTs7System b(&u.wnd, kSystem, 0, "Taster", 0, 0, u.obj.Handle, false);
    b.InitFromDB(*u.Haupt());
    std::vector<bool> erwartet(6, false);
    erwartet[i] = true;
    EXPECT_EQ(Flags(b), erwartet) << "option " << i + 1;
  }
}

// Writing again must first delete the old secondary record, then chain a new one, leaving one main
// and one secondary record in the window.
TEST(Ts7SystemRecord, WritingTwiceReplacesTheSecondaryRecord) {
  Umgebung u;
  const int alteNext = u.Haupt()->Next;
  ASSERT_GT(alteNext, 0);
  TDatenStruktur* haupt = u.Haupt();
  u.wnd.ClearLog();
  u.obj.Write(*haupt);
  ASSERT_FALSE(u.wnd.Sent.empty());
  const auto& m = u.wnd.Sent.front();
  EXPECT_EQ(m.Msg, WM_USER_DELETENEXTDATENSATZ);
  // Unlike the fetch, this parameter carries the object's handle as parent.
  EXPECT_EQ(m.wParam, MakeSystemParentParam(kSystem, u.obj.Handle));
  EXPECT_EQ(m.lParam, alteNext);
  EXPECT_NE(u.Haupt()->Next, alteNext);
  EXPECT_EQ(u.wnd.Chain(u.obj.Handle).size(), 1u);
  EXPECT_EQ(u.wnd.Records.size(), 2u);
}

// Every setting survives Write and InitFromDB except the key arrangement, which the rebuilt object
// reports as 0 after 0x1234 was set.
TEST(Ts7SystemRecord, RoundTripRebuildsEverySettingButTheArrangement) {
  Umgebung u;
  TTs7System& a = u.obj;
  a.bReglerFunktion = false;
  a.bSzenenFunktion = true;
  a.bSteuerFunktion1 = true;
  a.bSteuerFunktion2 = true;
  a.bTastsensorFunktion = false;
  a.bAlarm = true;
  a.bAlarmSchaltwert = false;
  a.bAlarmWertZuruecksetzen = true;
  a.eAlarmDatenformat = TTs7System::eadWert1Byte;
  a.eBetaetigungsanzeige = TTs7System::ebl1s;
  a.eDisplayBeleuchtung = TTs7System::ebObjektAus;
  a.eDisplayBasis = TTs7System::ebb5s;
  a.eBetriebsLED = TTs7System::ebObjektEin;
  a.eBetriebsLEDBasis = TTs7System::ebb05s;
  a.eZugriffBedienebenen = TTs7System::ezAlleEbenen;
  a.nAlarmWert = 17;
  a.nDisplayFaktor = 255;
  a.nBetriebsLEDFaktor = 1;
  a.SetAnzahlTasten(8);
  a.SetTastenAnordnung(0x1234);
  a.Write(*u.Haupt());

  TTs7System b(&u.wnd, kSystem, 0, "Taster", 0, 0, a.Handle, false);
  b.InitFromDB(*u.Haupt());
  EXPECT_EQ(b.GetValueOfReglerFunktion(), false);
  EXPECT_EQ(b.GetValueOfSzenenFunktion(), true);
  EXPECT_EQ(b.GetValueOfSteuerFunktion(1), true);
  EXPECT_EQ(b.GetValueOfSteuerFunktion(2), true);
  EXPECT_EQ(b.GetValueOfTastsensorFunktion(), false);
  EXPECT_TRUE(b.bAlarm);
  EXPECT_FALSE(b.bAlarmSchaltwert);
  EXPECT_TRUE(b.bAlarmWertZuruecksetzen);
  EXPECT_EQ(b.eAlarmDatenformat, a.eAlarmDatenformat);
  EXPECT_EQ(b.eBetaetigungsanzeige, a.eBetaetigungsanzeige);
  EXPECT_EQ(b.eDisplayBeleuchtung, a.eDisplayBeleuchtung);
  EXPECT_EQ(b.eDisplayBasis, a.eDisplayBasis);
  EXPECT_EQ(b.eBetriebsLED, a.eBetriebsLED);
  EXPECT_EQ(b.eBetriebsLEDBasis, a.eBetriebsLEDBasis);
  EXPECT_EQ(b.eZugriffBedienebenen, a.eZugriffBedienebenen);
  EXPECT_EQ(b.nAlarmWert, 17);
  EXPECT_EQ(b.nDisplayFaktor, 255);
  EXPECT_EQ(b.nBetriebsLEDFaktor, 1);
  EXPECT_EQ(b.GetAnzahlTasten(), 8);
  EXPECT_EQ(b.GetTastenAnordnung(), 0);
}

// The record is built by hand under handle 60. Param8 is cut to its low byte (300 & 0xFF = 44),
// Param7 is kept whole, and Next 999 names no record, so the secondary settings keep their
// defaults.
TEST(Ts7SystemRecord, ByteFieldsAreTruncatedAndAMissingSecondaryRecordKeepsDefaults) {
  TFakeMainWindow wnd;
  TDatenStruktur& r = wnd.AddRecord(60, 114, kSystem, 0);
  r.Param7 = 300;  // the alarm value is taken whole
  r.Param8 = 300;  // a byte setting: 300 & 0xFF = 44
  r.Param12 = 12;
  r.Next = 999;  // no such record
  TTs7System s(&wnd, kSystem, 0, "Taster", 0, 0, 60, false);
  s.InitFromDB(r);
  EXPECT_EQ(static_cast<int>(s.eBetaetigungsanzeige), 44);
  EXPECT_EQ(s.nAlarmWert, 300);
  EXPECT_EQ(s.GetAnzahlTasten(), 12);
  EXPECT_FALSE(s.GetValueOfSzenenFunktion());
  EXPECT_EQ(Flags(s), std::vector<bool>(6, false));
}

// Without a record of type 114 in the map Einfuegen refuses; with one it gives whatever the base
// class's Einfuegen gives.
TEST(Ts7SystemRecord, EinfuegenNeedsARecordOfType114) {
  Umgebung u;
  std::map<int, TDatenStruktur> ohne;
  ohne[1].Typ = 6901;
  EXPECT_FALSE(u.obj.Einfuegen(ohne));
  std::map<int, TDatenStruktur> mit = ohne;
  mit[2].Typ = 114;
  EXPECT_EQ(u.obj.Einfuegen(mit), u.obj.TIxarEtsDevice::Einfuegen(mit));
}

// Each call sends exactly one device request carrying its kind, the control-function number (2 for
// kind 17, otherwise 0), the object's handle and the object as sender. The answer decides the
// result: nonzero means true, and the pointer getters return non-null only then, although Data was
// filled.
TEST(Ts7SystemRequests, EachRequestSendsItsKindAndUsesTheAnswer) {
  struct Fall {
    int kind;
    int nummer;
    std::function<bool(TTs7System&)> rufe;
  };
  const std::vector<Fall> faelle{
      {3, 0, [](TTs7System& s) { return s.CallModifySzenenFunktion(); }},
      {4, 0, [](TTs7System& s) { return s.CallModifyReglerFunktion(); }},
      {5, 0, [](TTs7System& s) { return s.CallModifyOrdnerTastsensorFunktion(); }},
      {17, 2, [](TTs7System& s) { return s.CallModifySteuerFunktion(2); }},
      {13, 0, [](TTs7System& s) { return s.CallGetPointerDisplay() != nullptr; }},
      {9, 0, [](TTs7System& s) { return s.CallGetPointerReglerFunktion() != nullptr; }},
  };
  int ziel = 0;
  for (const Fall& f : faelle) {
    // A fresh Umgebung per answer keeps DeviceRequests at exactly one entry.
    for (LRESULT antwort : {0, 1}) {
      Umgebung u;
      u.wnd.OnDevice = [&](tagWmUserDevice& r) -> LRESULT {
        r.Data = &ziel;
        return antwort;
      };
      EXPECT_EQ(f.rufe(u.obj), antwort != 0) << "kind " << f.kind;
      ASSERT_EQ(u.wnd.DeviceRequests.size(), 1u);
      const tagWmUserDevice& r = u.wnd.DeviceRequests[0];
      EXPECT_EQ(r.Kind, f.kind);
      EXPECT_EQ(r.Value, f.nummer);
      EXPECT_EQ(r.Handle, u.obj.Handle);
      EXPECT_EQ(r.Sender, &u.obj);
    }
  }
}

// The object requests the device instance received, as (set, base, offset, ask).
std::vector<std::tuple<int, int, int, bool>> ObjektAnfragen(TFakeMainWindow& wnd) {
  // Reorders each object request to (Value3, Value2, Value4, Flag) so expectations read as set,
  // base, offset, ask.
  std::vector<std::tuple<int, int, int, bool>> anfragen;
  for (const auto& r : wnd.TransportRequests)
    if (r.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) anfragen.emplace_back(r.Value3, r.Value2, r.Value4, r.Flag);
  return anfragen;
}

// Keeps only the two messages that follow the alarm object, in the order sent.
std::vector<std::tuple<UINT, WPARAM, LPARAM>> AlarmNachrichten(TFakeMainWindow& wnd) {
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> n;
  for (const auto& m : wnd.Sent)
    if (m.Msg == WM_USER_SETNUMBERSELECTABLEGRPADR || m.Msg == WM_USER_SETETSOBJEKTVALUE)
      n.emplace_back(m.Msg, m.wParam, m.lParam);
  return n;
}

// With the alarm on, a 1-bit format gives set 1 and a 1-byte format set 2, each followed by the
// two messages with wParam 1 and 6 and lParam 24. With the alarm off, set 0 is requested and no
// message follows. The base is 1800 and the offset -300, and the ask flag mirrors the argument.
TEST(Ts7SystemObjekte, AlarmObjectFollowsAlarmAndDataFormat) {
  // alarm, data format -> set, messages 1177 and 1178 sent
  const std::vector<std::tuple<bool, TTs7System::TEnumAlarmDatenformat, int, bool>> faelle{
      {true, TTs7System::eadSchalten1Bit, 1, true},
      {true, TTs7System::eadWert1Byte, 2, true},
      {false, TTs7System::eadWert1Byte, 0, false},
  };
  for (auto [alarm, format, set, nachrichten] : faelle) {
    Umgebung u;
    u.wnd.OnDatenTransport = [](tagRecDatenTransport&) -> LRESULT { return 1; };
    u.wnd.OnOther = [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; };
    u.obj.bAlarm = alarm;
    u.obj.eAlarmDatenformat = format;
    EXPECT_TRUE(u.obj.ModifyAlarmmeldungObjekt(true)) << set;
    EXPECT_EQ(ObjektAnfragen(u.wnd), (std::vector<std::tuple<int, int, int, bool>>{{set, 1800, -300, true}}));
    const std::vector<std::tuple<UINT, WPARAM, LPARAM>> erwartet{{WM_USER_SETNUMBERSELECTABLEGRPADR, 1, 24},
                                                                 {WM_USER_SETETSOBJEKTVALUE, 6, 24}};
    EXPECT_EQ(AlarmNachrichten(u.wnd), nachrichten ? erwartet : decltype(erwartet){}) << set;
  }
}

// The object request and the two messages run in order, and the first refusal ends the call with
// false. The message count shows how far the call got: 0 when the object was refused, 1 when the
// first message was refused.
TEST(Ts7SystemObjekte, AlarmObjectFailsOnARefusalInItsChain) {
  // answers of ModifyObject, 1177, 1178 -> result, messages sent
  const std::vector<std::tuple<bool, bool, bool, bool, size_t>> faelle{
      {false, true, true, false, 0},
      {true, false, true, false, 1},
      {true, true, false, false, 2},
      {true, true, true, true, 2},
  };
  for (auto [objekt, gruppen, wert, ergebnis, anzahl] : faelle) {
    Umgebung u;
    u.obj.bAlarm = true;
    u.wnd.OnDatenTransport = [objekt = objekt](tagRecDatenTransport&) -> LRESULT { return objekt ? 1 : 0; };
    u.wnd.OnOther = [gruppen = gruppen, wert = wert](UINT msg, WPARAM, LPARAM) -> LRESULT {
      if (msg == WM_USER_SETNUMBERSELECTABLEGRPADR) return gruppen ? 1 : 0;
      if (msg == WM_USER_SETETSOBJEKTVALUE) return wert ? 1 : 0;
      return 0;
    };
    EXPECT_EQ(u.obj.ModifyAlarmmeldungObjekt(false), ergebnis);
    EXPECT_EQ(AlarmNachrichten(u.wnd).size(), anzahl);
  }
}

// Both lighting objects are requested with set 1 only for modes 3 and 4, and set 0 otherwise. The
// display uses base 1820 and offset -200, the operating LED base 1830 and offset -100, and the ask
// flag follows each argument.
TEST(Ts7SystemObjekte, LightingObjectsExistWhileSwitchedByObject) {
  for (int modus = 0; modus <= 4; ++modus) {
    Umgebung u;
    u.wnd.OnDatenTransport = [](tagRecDatenTransport&) -> LRESULT { return 1; };
    u.obj.eDisplayBeleuchtung = static_cast<TTs7System::TEnumBeleuchtung>(modus);
    u.obj.eBetriebsLED = static_cast<TTs7System::TEnumBeleuchtung>(modus);
    EXPECT_TRUE(u.obj.ModifyDisplayBeleuchtungObjekt(true));
    EXPECT_TRUE(u.obj.ModifyBetriebsLEDObjekt(false));
    const int set = modus >= 3 ? 1 : 0;
    EXPECT_EQ(ObjektAnfragen(u.wnd),
              (std::vector<std::tuple<int, int, int, bool>>{{set, 1820, -200, true}, {set, 1830, -100, false}}))
        << modus;
  }
  // Without a transport handler the requests are refused, and both calls return false.
  Umgebung u;  // a refusal is passed on
  EXPECT_FALSE(u.obj.ModifyDisplayBeleuchtungObjekt(true));
  EXPECT_FALSE(u.obj.ModifyBetriebsLEDObjekt(true));
}

// Tag 10 stands alone, while 12 and 13, and 16 and 17, each pull their partner along when marked.
// After marking 12, only Param10 (ebb5s arriving as 3) and Param11 (77) change. Marking 10 and 17
// then writes Param8 (ebl1s as 0), Param15 (ebb2s as 2) and Param16 (200). On success msg is
// cleared, and a null manager or target gives -9 with msg untouched.
TEST(Ts7SystemGlobal, FiveParametersWithTheirPartnersAreCopiedWhenMarked) {
  Umgebung u;
  TTs7System& a = u.obj;
  EXPECT_EQ(a.GetGlobalParameterCount(), 5);
  const std::vector<std::tuple<int, std::vector<int>>> tabelle{
      {10, {}}, {12, {13}}, {13, {12}}, {16, {17}}, {17, {16}}};
  for (const auto& [tag, partner] : tabelle) {
    const TGlobalParameter* p = a.GetGlobalParameter(tag);
    ASSERT_NE(p, nullptr) << tag;
    EXPECT_EQ(p->Wert, 1);
    EXPECT_EQ(p->CellTag, tag);
    EXPECT_EQ(p->GetDependentCellTags(), partner) << tag;
  }
  a.eBetaetigungsanzeige = TTs7System::ebl1s;
  a.eDisplayBasis = TTs7System::ebb5s;
  a.nDisplayFaktor = 77;
  a.eBetriebsLEDBasis = TTs7System::ebb2s;
  a.nBetriebsLEDFaktor = 200;
  ASSERT_TRUE(a.SetGlobalParameterValue(12, gpvAendern));  // takes 13 along

  // An empty manager; it only has to be non-null.
  TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  TDatenStruktur ziel{};
  ziel.Param8 = 2;
  ziel.Param15 = 1;
  ziel.Param16 = 10;
  std::string msg = "alt";
  EXPECT_EQ(a.WriteGlobalParameter(&manager, &ziel, msg), 4);
  EXPECT_EQ(msg, "");
  const std::vector<int> felder{ziel.Param8, ziel.Param10, ziel.Param11, ziel.Param15, ziel.Param16};
  EXPECT_EQ(felder, (std::vector<int>{2, 3, 77, 1, 10}));

  ASSERT_TRUE(a.SetGlobalParameterValue(10, gpvAendern));
  ASSERT_TRUE(a.SetGlobalParameterValue(17, gpvAendern));
  EXPECT_EQ(a.WriteGlobalParameter(&manager, &ziel, msg), 4);
  const std::vector<int> alle{ziel.Param8, ziel.Param10, ziel.Param11, ziel.Param15, ziel.Param16};
  EXPECT_EQ(alle, (std::vector<int>{0, 3, 77, 2, 200}));

  msg = "x";
  EXPECT_EQ(a.WriteGlobalParameter(&manager, nullptr, msg), -9);
  EXPECT_EQ(a.WriteGlobalParameter(nullptr, &ziel, msg), -9);
  EXPECT_EQ(msg, "x");
}

}  // namespace
