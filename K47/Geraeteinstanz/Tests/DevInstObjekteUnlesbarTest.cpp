// Where ETS cannot read the device's objects (a group address linked to one
// of them is damaged in its database), the program's roads say so in their
// own words, once, and go no further: the open, the download over the bus,
// the serial download, and the open of a device whose stored data are gone.
// The main form with the program's own device instance, on etshost's session
// code; outside an editing session that code refuses the one request (under
// etshost itself the whole session is refused instead).
#include <MainStrassen.h>
#include <Sprmavuixaretsf.h>

#include "EtsTestServer.h"
#include "ProgrammTestHilfen.h"

namespace K47Test::ObjekteUnlesbar {
namespace {

// The device (four buttons) and the group address its object 0 is linked to.
class TUnlesbarEts : public TEtsTestServer {
 public:
  explicit TUnlesbarEts(const std::filesystem::path& ordner) : TEtsTestServer(ordner, "Projekt K") {
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Licht = Db.GruppenAdresseAnlegen(0x0801, "Licht");
    Starten();
  }
  int Licht = 0;
};

// The main form whose devices are the program's.
class TK472Main : public TTestMain {
 public:
  TDeviceInstanz* NeueDeviceInstanz(const DAL_DEVICE* device, TFormVerwBasis* formVerw) override {
    return TFormMainKern::NeueDeviceInstanz(device, formVerw);
  }
};

enum class TWeg { Oeffnen, BusDownload, SerielleDownload, OhneDaten };

struct TUnlesbarFall {
  const char* Name;
  TWeg Weg;
  const char* Text;  // what the road says
};
void PrintTo(const TUnlesbarFall& f, std::ostream* os) { *os << f.Name; }

constexpr const char* Unbekannt =
    "Die ETS konnte die Objekte des Gerätes nicht lesen. Ob die gespeicherten Daten des Gerätes und die ETS "
    "übereinstimmen, ist nicht bekannt.\n\nBitte überprüfen Sie die ETS-Datenbank; bis dahin wird das Gerät nicht "
    "programmiert.";

const TUnlesbarFall UnlesbarFaelle[] = {
    {"Open", TWeg::Oeffnen, Unbekannt},
    {"BusDownload", TWeg::BusDownload, Unbekannt},
    {"SerialDownload", TWeg::SerielleDownload, Unbekannt},
    {"WithoutStoredData", TWeg::OhneDaten,
     "Die gespeicherten Daten des Gerätes fehlen in der ETS. Die ETS konnte die Objekte des Gerätes nicht lesen. Ob "
     "die ETS seine Konfiguration enthält, ist nicht bekannt: das Gerät wird nicht neu erstellt und nicht "
     "geöffnet.\n\nBitte überprüfen Sie die ETS-Datenbank."},
};

class DevInstObjekteUnlesbar : public TProgrammUmgebung, public ::testing::WithParamInterface<TUnlesbarFall> {
 protected:
  void SetUp() override {
    TProgrammUmgebung::SetUp();
    Sprmavuixaretsf::Initialize();
    Ets = std::make_unique<TUnlesbarEts>(Ordner);
    Dm = std::make_unique<TDM>((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
    Main = std::make_unique<TK472Main>();
    Main->FormCreate();
    ASSERT_NE(Main->Cdi, nullptr);
    ASSERT_TRUE(Main->Cdi->IsConnected());
    // The device made new, its object 0 linked in ETS, and opened again.
    ASSERT_TRUE(Main->SetDevice(Ets->DeviceId, false));
    ASSERT_FALSE(Ets->Blob().empty());
    for (const auto& o : Ets->Db.Objekte(Ets->DeviceId))
      if (o.Nummer == 0) Ets->Db.Verbinden(o.Id, Ets->Licht, 1);
    ASSERT_EQ(Ets->Db.Links(Ets->DeviceId).size(), 1u);
    ASSERT_TRUE(Main->SetDevice(Ets->DeviceId, false));
    ASSERT_TRUE(Meldungen.empty()) << Meldungen[0].Text;
  }
  void TearDown() override {
    Main.reset();
    Dm.reset();
    Ets.reset();
    Sprmavuixaretsf::Finalize();
    TProgrammUmgebung::TearDown();
  }
  // ETS's objects of the device, their parameters and links.
  std::string EtsStand() {
    std::ostringstream s;
    for (const auto& o : Ets->Db.Objekte(Ets->DeviceId)) s << "object " << o.Id << " " << o.Nummer << "\n";
    for (const auto& p : Ets->Db.Parameter(Ets->DeviceId)) s << "param " << p.DisplayOrder << "=" << p.Wert << "\n";
    for (const auto& l : Ets->Db.Links(Ets->DeviceId)) s << "link " << l.DeviceObjectId << " " << l.SubgroupId << "\n";
    return s.str();
  }
  std::unique_ptr<TUnlesbarEts> Ets;
};

TEST_P(DevInstObjekteUnlesbar, EachRoadSaysItOnceAndGoesNoFurther) {
  const TUnlesbarFall& f = GetParam();
  if (f.Weg == TWeg::OhneDaten) Ets->SetzeBlob("");
  const std::string blob = Ets->Blob();
  const std::string etsVorher = EtsStand();
  Ets->Sql("UPDATE subgroup SET number = 'abc' WHERE id = " + std::to_string(Ets->Licht));

  switch (f.Weg) {
    case TWeg::Oeffnen:
      Main->SetDevice(Ets->DeviceId, false);
      break;
    case TWeg::BusDownload: {
      bool fertig = false;
      int ergebnis = -1;
      tagEIB_BASE_PROGRAMMING prog{};
      Main->OnCdiDoDownload2(fertig, ergebnis, 2, &prog, 0x1105, 0x1105, Ets->DeviceId, nullptr);
      EXPECT_EQ(ergebnis, 0);
      EXPECT_TRUE(fertig);
      break;
    }
    case TWeg::SerielleDownload:
      EXPECT_FALSE(Main->DoDownloadRs232(nullptr, TDownloadRs232Options{}));
      break;
    case TWeg::OhneDaten:
      EXPECT_FALSE(Main->SetDevice(Ets->DeviceId, false));
      break;
  }
  // One message: the road's own.
  std::vector<std::string> texte;
  for (const TMeldung& m : Meldungen) texte.push_back(m.Text);
  EXPECT_EQ(texte, std::vector<std::string>{f.Text});
  // Nothing was made new, written or downloaded.
  Ets->Sql("UPDATE subgroup SET number = 1 WHERE id = " + std::to_string(Ets->Licht));
  EXPECT_EQ(EtsStand(), etsVorher);
  EXPECT_EQ(Ets->Blob(), blob);
}

INSTANTIATE_TEST_SUITE_P(Faelle, DevInstObjekteUnlesbar, ::testing::ValuesIn(UnlesbarFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace K47Test::ObjekteUnlesbar
