// TDeviceInstanzK472, what the four function families share: finding a
// child of a Datentyp through the parent's child records, making and
// removing one object with its record and tree node, and switching a
// family on or off after the device system object's switches; and the
// tree's redrawing switched off for a scope (TBaumSperre).
#include <DataBasis.h>
#include <K472Datentypen.h>
#include <K472System.h>
#include <LogFkt.h>

#include "DevInstK472.h"
#include "FormVerwBasis.h"

namespace K47 {

TBaumSperre::TBaumSperre(TFormVerwBasis* form) : Form(form) {
  if (Form) Form->TreeBeginUpdate();
}
TBaumSperre::~TBaumSperre() {
  if (Form) Form->TreeEndUpdate();
}

TDataBasis* TDeviceInstanzK472::SucheKind(TDataBasis* parent, int datentyp,
                                          const std::function<bool(TDataBasis*)>& passt) {
  LOG_FKT("TDeviceInstanzK472::SucheKind");
  if (!parent) return nullptr;
  // A System without records has no children.
  auto system = MapSystem.find(parent->System);
  if (system == MapSystem.end() || !system->second) return nullptr;
  auto [von, bis] = GetChildIteratorPair(parent);
  for (auto it = von; it != bis; ++it) {
    TDataBasis* kind = nullptr;
    if (!GetDataPointer(it->second.Handle, kind) || !kind) continue;
    if (kind->GetTyp() == datentyp && (!passt || passt(kind))) return kind;
  }
  return nullptr;
}

void TDeviceInstanzK472::NeuesObjekt(TDataBasis* parent, TDataBasis* objekt, int posId, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::NeuesObjekt");
  objekt->SetPosId(posId);
  objekt->Write(*GetDatenSatz(objekt));
  SetPointer2List(objekt);
  if (anzeigen && FormVerw && parent) FormVerw->AddChildNode2Data(parent, objekt, true);
}

bool TDeviceInstanzK472::EinSchalterAn(MavuK472::TTs7System* system) {
  return system && (system->GetValueOfTastsensorFunktion() || system->GetValueOfReglerFunktion() ||
                    system->GetValueOfSzenenFunktion() || system->GetValueOfSteuerFunktion(1) ||
                    system->GetValueOfSteuerFunktion(2));
}

bool TDeviceInstanzK472::FamilieSchalten(MavuK472::TTs7System* system, bool ein,
                                         const std::function<bool()>& erzeugen, TDataBasis* wurzel,
                                         const std::function<bool()>& loeschen,
                                         const std::function<bool()>& loeschbar) {
  LOG_FKT("TDeviceInstanzK472::FamilieSchalten");
  if (!system) return false;
  // One change of the device: the buttons' functions adapted to the new
  // switches, the family and the push-button family stay together, or all
  // of it is given back.
  if (ein) {
    TAenderungSonstZurueck aenderung(*this);
    if (!CheckTastenWippenFkt(true)) return false;
    TBaumSperre sperre(FormVerw);
    if (!erzeugen() || CreateTastsensorFunktion(MainWnd(), system, true) == 0) return false;
    aenderung.Behalten();
    return true;
  }
  // Off. A family that cannot be deleted is refused first. The deletion
  // question comes before the buttons' functions are adapted, so that a No
  // leaves the device exactly as it was.
  if (!wurzel || (loeschbar && !loeschbar())) return false;
  const bool behalten = EinSchalterAn(system);
  // Without any switch on, the push-button family goes with this one, when
  // there is one: every part of it must be able to go as well.
  const bool mitTastsensor = !behalten && SucheKind(system, ncK472TastsensorFunktion);
  std::vector<TDataBasis*> teile;
  if (mitTastsensor && !TeileDesTastsensors(system, teile)) return false;
  std::list<std::int32_t> orders;
  if (!behalten)
    FillDONListWithEtsObjectsRecursivFromParent(orders, GetPointerFromDatenTyp(system, ncK472TastsensorFunktion));
  if (wurzel) FillDONListWithEtsObjectsRecursivFromParent(orders, wurzel);
  TAenderungSonstZurueck aenderung(*this);
  if (!orders.empty() && !CheckIfDeleteObjectsAllowed(orders)) return false;
  if (!CheckTastenWippenFkt(true)) return false;
  TBaumSperre sperre(FormVerw);
  if (!loeschen() || (mitTastsensor && !DeleteTastsensorFunktion(system))) return false;
  aenderung.Behalten();
  return true;
}

}  // namespace K47
