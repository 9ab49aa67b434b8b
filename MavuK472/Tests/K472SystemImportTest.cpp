/*
 * Tests how the system object imports its settings from a record source and which errors it
 * throws. System adds a type-114 record whose Param1 carries the position id and whose Next names
 * a secondary record. Importiere runs Import and returns the text of an E_Ts7System, checking that
 * its number is 3.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <E_Ts7System.h>
#include <K472System.h>

#include <string>
#include <vector>

using namespace MavuK472;

namespace {
constexpr int kSystem = 1;
using TMap = TDatenManager<TDatenStruktur>::TMap;

TDatenStruktur& System(TMap& daten, int handle, int posId, int next) {
  TDatenStruktur& r = daten[handle];
  r.Handle = handle;
  r.Typ = 114;
  r.Param1 = posId;
  r.Next = next;
  return r;
}

struct Umgebung {
  TFakeMainWindow wnd;
  TTs7System obj;
  Umgebung() : obj(&wnd, kSystem, 0, "Taster", 0, 0, 0, false) { obj.SetPosId(7); }
  // The text of the exception, or "" when none was thrown.
  std::string Importiere(TMap daten, int handle) {
    TDatenManager<TDatenStruktur> quelle(daten, nullptr);
    std::string msg;
    try {
      obj.Import(&quelle, false, false, msg, handle);
    } catch (const E_Ts7System& e) {
      EXPECT_EQ(e.Nummer(), 3);
      return e.what();
    }
    return "";
  }
};

// With handle 0 the record whose Param1 equals the object's position id 7 is taken (handle 4,
// alarm value 44), and its Next 5 leads to the secondary record carrying the scene function and
// option 3. A nonzero handle picks the record directly: handle 3 gives 33.
TEST(Ts7SystemImport, FindsTheRecordByPositionIdOrHandle) {
  TMap daten;
  System(daten, 3, 9, 0).Param7 = 33;
  System(daten, 4, 7, 5).Param7 = 44;
  daten[5].Handle = 5;
  daten[5].Bool1 = true;  // scene function
  daten[5].Bool8 = true;  // option 3
  {
    Umgebung u;
    EXPECT_EQ(u.Importiere(daten, 0), "");
    EXPECT_EQ(u.obj.nAlarmWert, 44);
    EXPECT_TRUE(u.obj.GetValueOfSzenenFunktion());
    EXPECT_TRUE(u.obj.bDownload3);
    EXPECT_TRUE(u.wnd.DeviceRequests.empty());  // no request to the device instance
  }
  {
    Umgebung u;
    u.obj.bSzenenFunktion = true;
    EXPECT_EQ(u.Importiere(daten, 3), "");
    EXPECT_EQ(u.obj.nAlarmWert, 33);
    EXPECT_TRUE(u.obj.GetValueOfSzenenFunktion());  // Next 0: kept
  }
}

// A source without a matching position id and an empty source both give "keine gültigen Daten"; a
// missing handle or a Next that leads nowhere names that handle. Every text starts with the
// object's name.
TEST(Ts7SystemImport, MissingRecordsThrowWithTheObjectsName) {
  TMap fremd;
  System(fremd, 3, 9, 0);
  TMap kaputt;
  System(kaputt, 4, 7, 12).Param7 = 44;
  const std::vector<std::tuple<TMap, int, std::string>> faelle{
      {fremd, 0, "Taster:\nEs wurden keine gültigen Daten gefunden."},
      {TMap{}, 0, "Taster:\nEs wurden keine gültigen Daten gefunden."},
      {fremd, 5, "Taster:\nGesuchter Datensatz nicht gefunden.\nHandle:5"},
      {kaputt, 0, "Taster:\nGesuchter Datensatz nicht gefunden.\nHandle:12"},
  };
  for (const auto& [daten, handle, text] : faelle) {
    Umgebung u;
    EXPECT_EQ(u.Importiere(daten, handle), text);
  }
  Umgebung u;  // the main record's settings are taken before the missing secondary record
  u.Importiere(kaputt, 0);
  EXPECT_EQ(u.obj.nAlarmWert, 44);
}

}  // namespace
