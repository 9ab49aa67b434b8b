// The device id in ETS's parameter "DeviceId", against etshost's project
// database on the test's ETS link: clearing ETS's parameter flag writes the
// parameter twice (1, then the id). When ETS refuses the second write, the
// parameter would keep 1 and a later ETS import of the device would look
// for the data file of device 1.
#include "EtsTestServer.h"
#include "ProgrammTestHilfen.h"

namespace K47Test {
namespace {

class TEtsIdServer : public TEtsTestServer {
 public:
  explicit TEtsIdServer(const std::filesystem::path& ordner) : TEtsTestServer(ordner, "Projekt K") {
    // The device under test is the second: its id differs from the 1 of the
    // first write.
    Db.GeraetAnlegen(Produkt, 1, 1, 4, 18, 4, "Erster");
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Starten();
  }
  // The display order of the parameter "DeviceId".
  int DeviceIdOrdnung() {
    for (auto& p : Db.Parameter(DeviceId))
      if (p.Name == "DeviceId") return p.DisplayOrder;
    return -1;
  }
};

class TEtsId : public TProgrammUmgebung {};

TEST_F(TEtsId, ResetEtsParFlagWhoseSecondWriteFailsIsReported) {
  auto ets = std::make_unique<TEtsIdServer>(Ordner);
  const int ordnung = ets->DeviceIdOrdnung();
  ASSERT_GE(ordnung, 0);
  Starten();
  ASSERT_NE(Main->Cdi, nullptr);
  ASSERT_TRUE(Main->Cdi->IsConnected());
  TProtokollGeraet* g = Main->Geraet(ets->DeviceId);
  g->CreateNewDevice(nullptr);

  // Both writes go through: the parameter holds the id, nothing is shown.
  Meldungen.clear();
  EXPECT_TRUE(Main->ResetEtsParFlag());
  EXPECT_EQ(ets->Parameter(ordnung), ets->DeviceId);
  EXPECT_TRUE(Meldungen.empty());

  // ETS refuses every write of the id, so the second write fails.
  ets->Sql("CREATE TRIGGER keine_id BEFORE UPDATE OF value ON device_param WHEN NEW.value = " +
           std::to_string(ets->DeviceId) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  EXPECT_FALSE(Main->ResetEtsParFlag());
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Caption, "SetDeviceParameter");
  EXPECT_EQ(Meldungen[0].Text, "Fehler: Parameter konnte nicht in die ETS-Datenbank geschrieben werden.\n\nDeviceId\n"
                               "DeviceId = 1 statt " + std::to_string(ets->DeviceId));
  EXPECT_EQ(Meldungen[0].Flags, MB_ICONERROR);
  Main.reset();
}

}  // namespace
}  // namespace K47Test
