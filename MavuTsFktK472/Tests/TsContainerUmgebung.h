#pragma once
// A device for the tests of button and rocker: the test main window with a
// device system object, optionally a controller and a heating clock, and a
// device instance stand-in that answers the requests of the containers,
// takes new functions into its own list (kind 7) and deletes them on
// request (kind 1); each answer can be refused.
#include <FakeMainWindow.h>
#include <ScriptedMessageBox.h>

#include <Heizungsuhr.h>
#include <K472System.h>
#include <ReglerFunktion.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "TestFunktionen.h"

namespace MavuTsFktK472 {

struct TSchalter {
  bool Tastsensor = true;
  bool Regler = false;
  bool Szenen = false;
  bool Steuer1 = false;
  bool Steuer2 = false;
  bool ReglerObjekt = false;
  int Gesperrt = 0;  // controller operation lockable: 1 = always locked
  bool UhrObjekt = false;
  bool UhrAktiv = false;
};

struct TContainerUmgebung {
  static constexpr int kSystem = 1;
  using Objekt = std::tuple<int, int, int, bool>;  // set, base, offset, ask

  TFakeMainWindow wnd;
  TScriptedMessageBox boxes;
  MavuK472::TTs7System system{&wnd, kSystem, 0, "Taster", 0, 0, 0, false};
  MavuRtrFktK472::TReglerFunktion regler{&wnd, kSystem, 0, "Regler", 0};
  MavuRtrFktK472::THeizungsuhr uhr{&wnd, kSystem, 0, "Heizungsuhr", 0};
  bool MitSystem = true;
  bool MitRegler = false;
  bool MitUhr = false;

  // Answers of the device instance.
  bool ErlaubeFunktion = true;  // kind 0
  bool NimmFunktion = true;     // kind 7
  bool LoescheFunktion = true;  // kind 1
  bool ObjekteOk = true;        // ModifyObject
  std::vector<std::unique_ptr<TDataBasis>> Funktionen;  // taken with kind 7
  std::vector<int> Geloescht;                           // Handles deleted with kind 1

  TContainerUmgebung() {
    wnd.OnDevice = [this](tagWmUserDevice& r) -> LRESULT {
      switch (r.Kind) {
        case 0:
          return ErlaubeFunktion ? 1 : 0;
        case 1: {
          if (!LoescheFunktion) return 0;
          auto* f = static_cast<TDataBasis*>(r.Data);
          auto it = std::find_if(Funktionen.begin(), Funktionen.end(), [f](auto& p) { return p.get() == f; });
          if (it == Funktionen.end()) return 0;
          Geloescht.push_back(f->Handle);
          wnd.Unregister(f);
          Funktionen.erase(it);
          return 1;
        }
        case 2:
          r.Data = MitSystem ? &system : nullptr;
          return MitSystem ? 1 : 0;
        case 7: {
          if (!NimmFunktion) return 0;
          auto* f = static_cast<TDataBasis*>(r.Data);
          Funktionen.emplace_back(f);
          wnd.Register(f);
          return 1;
        }
        case 9:
          r.Data = MitRegler ? &regler : nullptr;
          return MitRegler ? 1 : 0;
        case 20:
          r.Data = MitUhr ? &uhr : nullptr;
          return MitUhr ? 1 : 0;
        default:
          return 0;
      }
    };
    wnd.OnDatenTransport = [this](tagRecDatenTransport& r) -> LRESULT {
      return r.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER && ObjekteOk ? 1 : 0;
    };
  }

  void Setze(const TSchalter& s) {
    system.bTastsensorFunktion = s.Tastsensor;
    system.bReglerFunktion = s.Regler;
    system.bSzenenFunktion = s.Szenen;
    system.bSteuerFunktion1 = s.Steuer1;
    system.bSteuerFunktion2 = s.Steuer2;
    MitRegler = s.ReglerObjekt;
    TDatenStruktur rr{};
    regler.Write(rr);
    rr.Param5 = s.Gesperrt;
    regler.InitFromDB(rr);
    MitUhr = s.UhrObjekt;
    TDatenStruktur r{};
    r.Bool3 = s.UhrAktiv;
    uhr.InitFromDB(r);
  }

  std::vector<Objekt> Objekte() const {
    std::vector<Objekt> a;
    for (const auto& r : wnd.TransportRequests)
      if (r.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) a.emplace_back(r.Value3, r.Value2, r.Value4, r.Flag);
    return a;
  }
  std::vector<int> Kinds() const {
    std::vector<int> k;
    for (const auto& r : wnd.DeviceRequests) k.push_back(r.Kind);
    return k;
  }
  static std::vector<int> Werte(const std::list<TComboWert>& liste) {
    std::vector<int> w;
    for (const auto& e : liste) w.push_back(e.Wert);
    return w;
  }
};

// A container whose factory makes test functions of the Datentyp of the
// index (the real classes are tested with their own factory).
template <class Container>
class TMitTestFunktionen : public Container {
 public:
  using Container::Container;
  std::vector<std::string> Namen;

 protected:
  TFunktionBasis* NeueFunktion(int index, const std::string& name) override {
    constexpr int anzahl = sizeof(Container::ncFunktionTyp) / sizeof(int);
    if (index < 0 || index >= anzahl) return nullptr;
    Namen.push_back(name);
    auto* f = new TTestFunktion(this->GetWindowHandle(), this->System, this->Handle, name, 0);
    f->Typ = Container::ncFunktionTyp[index];
    return f;
  }
};

}  // namespace MavuTsFktK472
