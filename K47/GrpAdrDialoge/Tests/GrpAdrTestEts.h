#pragma once
// ETS for the tests of the group-address dialogs: etshost's own session on a
// project database of the test, served on a local socket, with a device
// instance of the test whose group addresses are loaded from it. The test
// makes group addresses and their address types in the database and faults
// of ETS with SQL.
#include <DlgGrpAdrText.h>
#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <IxarGrpAdr.h>

#include "EtsTestServer.h"
#include "TestDeviceInstanz.h"

namespace K47Test {

class TGaEtsServer : public TEtsTestServer {
 public:
  explicit TGaEtsServer(const std::filesystem::path& ordner) : TEtsTestServer(ordner, "Projekt GA") {
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Starten();
  }
  // Makes the group address with its ETS address type; answers its id.
  int Gruppe(std::uint16_t adresse, const std::string& name, int typ = -1) {
    const int id = Db.GruppenAdresseAnlegen(adresse, name);
    if (typ != -1) Sql("UPDATE subgroup SET address_type = " + std::to_string(typ) + " WHERE id = " + std::to_string(id));
    return id;
  }
};

// The device instance with its group-address data open to the tests.
class TGaInstanz : public TTestDeviceInstanz {
 public:
  using TTestDeviceInstanz::TTestDeviceInstanz;
  using TDeviceInstanz::EtsGruppenAdressen;
  using TDeviceInstanz::GrpAdrMainMap;
  using TDeviceInstanz::GrpAdrMap;
};

// A project of ETS with group addresses and a device instance over it. The
// test makes its addresses, then calls Laden.
class TGaUmgebung : public TUmgebung {
 protected:
  void SetUp() override {
    TUmgebung::SetUp();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Meldungen.push_back({text, caption, flags});
      if (Antworten.empty()) return (flags & MB_YESNO) ? IDNO : IDOK;
      const int a = Antworten.front();
      Antworten.pop_front();
      return a;
    });
    Ets = std::make_unique<TGaEtsServer>(Ordner);
    Device.DeviceId = Ets->DeviceId;
    Cdi = std::make_unique<TEts2Cdi_Extended1>(nullptr, "244_ID", false);
    ASSERT_TRUE(Cdi->IsConnected());
    Main.Cdi = Cdi.get();
  }
  void TearDown() override {
    Inst.reset();
    Cdi.reset();
    Ets.reset();
    TUmgebung::TearDown();
  }
  // The instance with the project's group addresses loaded, levels as set.
  void Laden(int stufen = 3) {
    Dm.GrpAdrLevel = stufen;
    Inst = std::make_unique<TGaInstanz>(&Main, &Device, nullptr);
    ASSERT_NE(Inst->LoadGrpAdr(), nullptr);
  }
  std::vector<std::string> Texte() const {
    std::vector<std::string> t;
    for (const auto& m : Meldungen) t.push_back(m.Text);
    return t;
  }
  // The sub group of an address in the instance's map.
  TIxarGrpAdrSub* Sub(std::uint16_t adresse) {
    for (auto& [id, g] : Inst->GrpAdrMap)
      if (auto* s = dynamic_cast<TIxarGrpAdrSub*>(g); s && s->GetAdresse(0) == adresse) return s;
    return nullptr;
  }

  std::deque<int> Antworten;
  std::unique_ptr<TGaEtsServer> Ets;
  std::unique_ptr<TEts2Cdi_Extended1> Cdi;
  std::unique_ptr<TGaInstanz> Inst;
};

}  // namespace K47Test
