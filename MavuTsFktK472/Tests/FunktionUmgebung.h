#pragma once
// The surroundings of a button or rocker function in the tests: a main
// window that keeps the records and answers the device requests (device
// system, controller functionality), scripted message boxes and a grid
// whose events reach the function as the container forwards them.
#include <FakeMainWindow.h>
#include <K472System.h>
#include <ReglerFunktionalitaet.h>
#include <ScriptedMessageBox.h>

#include <memory>
#include <string>
#include <vector>

#include "../Source/FunktionVorlage.h"

namespace MavuTsFktK472 {

struct TFunktionUmgebung {
  static constexpr int kSystem = 1;
  static constexpr int kTaste = 30;  // Handle of the owning button or rocker

  TFakeMainWindow wnd;
  TScriptedMessageBox boxen;
  TDrawGridSE grid;
  std::unique_ptr<MavuK472::TTs7System> system;
  std::unique_ptr<MavuRtrFktK472::TReglerFunktionalitaet> funktionalitaet;

  TFunktionUmgebung() {
    wnd.OnDevice = [this](tagWmUserDevice& r) -> LRESULT {
      if (r.Kind == DEV_FKT_SYSTEM && system) r.Data = system.get();
      else if (r.Kind == DEV_FKT_REGLERFUNKTIONALITAET && funktionalitaet) r.Data = funktionalitaet.get();
      else return 0;
      return 1;
    };
  }

  // The device system with the push-button sensor, scene and control
  // functions switched as given.
  void System(bool tastsensor, bool szenen, bool steuer1, bool steuer2) {
    system = std::make_unique<MavuK472::TTs7System>(&wnd, kSystem, 0, "System", 0, 0, 0, false);
    system->bTastsensorFunktion = tastsensor;
    system->bSzenenFunktion = szenen;
    system->bSteuerFunktion1 = steuer1;
    system->bSteuerFunktion2 = steuer2;
  }
  // The controller functionality with that presence detection.
  void Anwesenheit(int erfassung) {
    funktionalitaet = std::make_unique<MavuRtrFktK472::TReglerFunktionalitaet>(&wnd, kSystem, 0, "Regler", 0);
    TDatenStruktur r;
    funktionalitaet->Write(r);
    r.Param4 = erfassung;
    funktionalitaet->InitFromDB(r);
  }

  // A new function as its container makes it: Handle 0, then the defaults.
  template <class T>
  std::unique_ptr<T> Neu(int parent = kTaste) {
    auto f = std::make_unique<T>(&wnd, kSystem, parent, "F", 0);
    f->SetDefaultFunctionValues();
    wnd.Register(f.get());
    return f;
  }

  // Builds the rows of f and binds the grid's events to f; the tags in
  // row order. The log is cleared afterwards. The function shown before
  // may be gone: the grid lets go of it before it is emptied (emptying
  // hands a value standing in the editor to the object it is bound to).
  std::vector<int> Zeigen(TFunktionBasis& f) {
    grid.UnbindEvents();
    grid.Clear();
    f.BuildInfoWindow(&grid, nullptr, false, -1, -1);
    BindGridEvents(grid, &f);
    std::vector<int> tags;
    for (int i = 0; i < grid.RowCount(); ++i) tags.push_back(grid.Row(i).Tag);
    wnd.Pump();
    wnd.ClearLog();
    return tags;
  }
  int Zeile(int tag) const { return grid.FindRow(tag); }
  // The user's actions on the row of that tag.
  bool Waehlen(int tag, int wert) { return grid.ChooseComboValue(1, Zeile(tag), wert); }
  bool WaehlenIndex(int tag, int index) { return grid.ChooseComboIndex(1, Zeile(tag), index); }
  bool Spin(int tag, int wert) {
    if (!grid.TypeSpinValue(1, Zeile(tag), wert)) return false;
    grid.LeaveCell();
    return true;
  }
  bool Text(int tag, const std::string& text) {
    if (!grid.TypeText(1, Zeile(tag), text)) return false;
    grid.LeaveCell();
    return true;
  }
  // The entries' values of a combo row.
  std::vector<int> Werte(int tag) const {
    std::vector<int> werte;
    for (const auto& e : grid.Row(Zeile(tag)).Editor.Entries) werte.push_back(e.Value);
    return werte;
  }
  // Delivers what was posted; the numbers in posting order.
  std::vector<UINT> Gepostet() {
    wnd.Pump();
    return wnd.PostedNumbers();
  }
  TDatenStruktur* Satz(TDataBasis& f) { return wnd.Record(f.Handle); }
};

}  // namespace MavuTsFktK472
