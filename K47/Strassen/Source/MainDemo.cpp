// TFormMainKern::DemoKonfiguration: the small configuration of the demo,
// made through the device's object model the way the grid makes it: the
// buttons 3, 4 and 5 get switching, dimming and blinds, the device system
// switches the scenes on and one scene stays, the controller stays on.
#include "FormMainKern.h"

#include "DevInstK472.h"

#include <FunktionsContainer.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>
#include <K472System.h>
#include <LogFkt.h>
#include <WmUserMessages.h>

#include <map>

namespace K47 {

bool TFormMainKern::DemoKonfiguration() {
  LOG_FKT("TFormMainKern::DemoKonfiguration");
  auto* inst = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!inst) return false;
  bool ok = true;

  // The buttons by their number.
  std::map<int, MavuTsFktK472::TFunktionsContainer*> tasten;
  for (auto& [handle, objekt] : *inst->GetMapPointer())
    if (objekt && objekt->GetTyp() == ncK472TsTaste)
      if (auto* t = dynamic_cast<MavuTsFktK472::TFunktionsContainer*>(objekt)) tasten[t->GetPosId()] = t;
  // Function indexes of a button: 1 switching, 2 dimming, 3 blinds.
  const std::pair<int, int> funktionen[] = {{3, 1}, {4, 2}, {5, 3}};
  for (const auto& [nummer, index] : funktionen) {
    const auto it = tasten.find(nummer);
    if (it == tasten.end()) {
      ok = false;
      continue;
    }
    if (it->second->GetFunctionIndex() != index && !it->second->CreateFunction(index)) ok = false;
  }

  // Scenes on, then exactly one scene.
  MavuK472::TTs7System* system = inst->GetPointerFromSystem();
  if (!system) return false;
  if (!system->bSzenenFunktion) {
    system->bSzenenFunktion = true;
    if (!system->CallModifySzenenFunktion()) ok = false;
  }
  if (TDataBasis* szenen = inst->GetPointerFromDatenTyp(inst->GetDevice(), ncK472SzenenFunktion)) {
    int anzahl = 0;
    for (auto& [handle, objekt] : *inst->GetMapPointer())
      if (objekt && objekt->GetTyp() == ncK472Szene && objekt->GetParent() == szenen->Handle) ++anzahl;
    if (anzahl != 1) {
      tagWmUserDevice alleWeg;
      alleWeg.Kind = DEV_SZ_SZENEN_LOESCHEN;
      alleWeg.Sender = szenen;
      alleWeg.Handle = szenen->Handle;
      tagWmUserDevice eine;
      eine.Kind = DEV_SZ_SZENE_NEU;
      eine.Sender = szenen;
      eine.Handle = szenen->Handle;
      if (!inst->UserDeviceMessage(Handle(), &alleWeg) || !inst->UserDeviceMessage(Handle(), &eine)) ok = false;
    }
  } else {
    ok = false;
  }

  // The controller is on in a new device; switch it on otherwise.
  if (!system->bReglerFunktion) {
    system->bReglerFunktion = true;
    if (!system->CallModifyReglerFunktion()) ok = false;
  }
  return ok;
}

bool TFormMainKern::StrassenBedienung(const std::string& befehl, const std::string& /*rest*/) {
  if (befehl == "demo") {
    const bool ok = DemoKonfiguration();
    if (Protokoll) Protokoll(std::string("demo configuration ") + (ok ? "made" : "failed"));
    return true;
  }
  if (befehl == "reconstruct-device") {
    RekonstruiereGeraet(false);
    return true;
  }
  if (befehl == "read-device-image") {
    std::string datei;
    const bool ok = ReadDeviceImage(false, datei);
    if (Protokoll) Protokoll("device image " + (ok ? datei : std::string("not read")));
    return true;
  }
  return false;
}

}  // namespace K47
