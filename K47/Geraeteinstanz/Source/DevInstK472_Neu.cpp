// TDeviceInstanzK472, a fresh object tree: the new device (from the init
// file or with its defaults: the device system object with its
// communication object, the display and the families the system object
// switches on), the reset to that state, and the synchronisation of every
// live object with ETS after a load, which also rebuilds the preview list.
#include <DataBasis.h>
#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <K472Display.h>
#include <K472System.h>
#include <LogFkt.h>
#include <StdDialoge.h>
#include <Win1252.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "DaMoBasis.h"
#include "DevInstK472.h"
#include "FormMainBasis.h"
#include "FormVerwBasis.h"

// The fields of a communication object mirrored from ETS.
namespace EtsObjektFeld = K472Felder::ObjektEts;

namespace K47 {

namespace {

TGeraetImportDienst* ImportDienst = nullptr;

const char* const TextLoeschFehler = "Beim Löschen des Objektes in der ETS ist ein Fehler aufgetreten.";
const char* const TextAbgleichFehler = "Beim Abgleich der Daten sind Fehler aufgetreten.";
const char* const TextNichtErstellt = "Das Gerät konnte nicht erstellt werden.";
const char* const TextGeraetErzeugen = "Gerät erzeugen";

}  // namespace

void SetGeraetImportDienst(TGeraetImportDienst* dienst) { ImportDienst = dienst; }

std::string TDeviceInstanzK472::GeraeteName() const { return Win1252Feld(EtsDevice.Name); }

// ============================================================ new device

bool TDeviceInstanzK472::CreateNewDevice(HWND mainWnd) {
  LOG_FKT("TDeviceInstanzK472::CreateNewDevice");
  // An empty device with the program's creation marks. The project windows
  // let go of the objects first: a failed import may have shown its own.
  auto leeren = [this] {
    if (Owner)
      for (TFormVerwBasis* form : Owner->FormVerwList)
        if (form) form->DeleteTreeViewNodes();
    SetzeErstellung(DM ? DM->GetSwVersion() : std::string(), JetztText());
    ClearDatenStream();
    return InitData();
  };
  auto nichtErstellt = [] {
    MessageBoxA(nullptr, TextNichtErstellt, TextGeraetErzeugen, MB_ICONSTOP);
    return false;
  };

  // What the device is made of is read before anything changes: the
  // number of its buttons.
  TEtsDeviceParam* param = Owner && Owner->Cdi ? GetEtsDeviceParam() : nullptr;
  std::int32_t tasten = 0;
  if (!param || param->GetDeviceParamData(61, tasten) != 0 || tasten == 0) return nichtErstellt();
  // The device has 1 to 14 buttons; another count is no device to build.
  if (!TastenAnzahlGueltig(tasten)) {
    MessageBoxA(nullptr, TastenAnzahlFehler(tasten), "Fehler", MB_ICONSTOP);
    return false;
  }

  if (InitModus == 1 || InitModus == 2) {
    if (!leeren()) return nichtErstellt();
    NeuesSystem(mainWnd, tasten);
    bool importiert = false;
    std::error_code ec;
    // Only a regular file is read: a pipe or a device would hold the
    // program in its open for ever.
    if (InitModus == 2 && !InitDatei.empty() && std::filesystem::is_regular_file(InitDatei, ec))
      importiert = ImportDienst && ImportDienst->DatenImport(InitDatei);
    else
      importiert = ImportDienst && ImportDienst->ImportUserDaten();
    if (importiert) return true;
    InitModus = 0;
    MessageBoxA(nullptr, "Die Initialisierung erfolgt ohne weitere Daten.", TextGeraetErzeugen, MB_ICONWARNING);
    // A failed import may have replaced the objects made above (the
    // system object among them) by what it read, and made their
    // communication objects in ETS: the defaults start again from an
    // empty device.
    EtsObjekteEntfernen();
    if (!leeren()) return nichtErstellt();
  } else if (MapPointer.empty() && !leeren()) {
    // A device new to this instance starts from an empty data area; a
    // device that has objects (a reset) is emptied by the change below.
    return nichtErstellt();
  }

  // The defaults as one change: what the device had (the objects of a
  // reset, or communication objects that ETS holds for a device without
  // data) goes, and the new objects come; when ETS refuses any step, the
  // device and ETS are given back as they were.
  bool gemacht = false;
  {
    TAenderungSonstZurueck aenderung(*this);
    gemacht = GeraetEntfernen() && StandardObjekte(mainWnd, tasten);
    if (gemacht)
      aenderung.Behalten();
    else if (!AenderungGemeldet())
      nichtErstellt();
  }
  if (!gemacht) return false;
  SetzeErstellung(DM ? DM->GetSwVersion() : std::string(), JetztText());
  ClearDatenStream();
  return true;
}

bool TDeviceInstanzK472::ParameterEinesNeuenGeraets(HWND mainWnd) {
  LOG_FKT("TDeviceInstanzK472::ParameterEinesNeuenGeraets");
  TEts2Cdi* cdi = Cdi();
  // ETS's parameters of the device: display order -> (value, default);
  // none when ETS refused a read.
  using TWerte = std::map<int, std::pair<std::int32_t, std::int32_t>>;
  const auto etsWerte = [this, cdi]() -> std::optional<TWerte> {
    TWerte werte;
    std::list<DAL_DEVICE_PARAM> geraet;
    std::list<DAL_DEVICE_OBJECT> objekte;
    if (!cdi) return werte;
    if (!CreateEtsDBList(geraet, objekte)) return std::nullopt;
    for (const DAL_DEVICE_PARAM& g : geraet) {
      DAL_PARAMETER parameter{};
      parameter.Size = sizeof(parameter);
      if (cdi->DalGetParameterData(DAL_BY_ID, g.ParameterId, -1, -1, parameter) != DAL_OK) return std::nullopt;
      werte[parameter.DisplayOrder] = {g.Value, parameter.DefaultValue};
    }
    return werte;
  };
  const auto jetzt = etsWerte();
  if (!jetzt) return false;
  // Those below 100 are the device's own (the program's id mark, the type,
  // the button count), no choice. A device whose others are all at their
  // defaults is one as ETS adds it: nothing of it is a user's.
  if (std::all_of(jetzt->begin(), jetzt->end(),
                  [](const auto& e) { return e.first < 100 || e.second.first == e.second.second; }))
    return true;
  // A device made from an init file has that file's values: they cannot
  // be told from a user's.
  if (InitModus != 0) return false;
  TEtsDeviceParam* param = GetEtsDeviceParam();
  std::int32_t tasten = 0;
  if (!param || param->GetDeviceParamData(61, tasten) != 0 || !TastenAnzahlGueltig(tasten)) return false;
  // The new device made as a change that is given back in any case: what
  // it sets in ETS is what a new device has; a parameter it leaves alone
  // has its default on a new device, whatever ETS holds now. Nothing of it
  // is shown, and a refusal says nothing (the making that follows says
  // it).
  if (MapPointer.empty()) {
    ClearDatenStream();
    if (!InitData()) return false;
  }
  std::optional<TWerte> neu;
  std::set<int> gesetzt;
  {
    const bool warStill = Silent;
    Silent = true;
    TAenderungSonstZurueck probe(*this);
    AenderungStill();
    if (GeraetEntfernen() && StandardObjekte(mainWnd, tasten) && !AenderungVerweigert() && Aenderung) {
      neu = etsWerte();
      for (const TEtsSchritt& schritt : Aenderung->EtsSchritte) gesetzt.insert(schritt.DisplayOrder);
    }
    Silent = warStill;
  }
  if (!neu) return false;
  // Compared both ways: a value off its default that the making does not
  // set, and a default (or another value) where the making sets one, are
  // each a user's.
  return std::all_of(jetzt->begin(), jetzt->end(), [&](const auto& e) {
    if (e.first < 100) return true;
    if (!gesetzt.count(e.first)) return e.second.first == e.second.second;
    const auto it = neu->find(e.first);
    return it != neu->end() && it->second.first == e.second.first;
  });
}

MavuK472::TTs7System* TDeviceInstanzK472::NeuesSystem(HWND mainWnd, std::int32_t tasten) {
  LOG_FKT("TDeviceInstanzK472::NeuesSystem");
  auto* system = new MavuK472::TTs7System(mainWnd, 0, 0, GeraeteName(), DeviceId, -1, 0, false);
  system->SetAnzahlTasten(tasten);
  system->SetTastenAnordnung(0);
  system->Write(*GetDatenSatz(system));
  SetPointer2List(system);
  SetDevice(system);
  return system;
}

bool TDeviceInstanzK472::GeraetEntfernen() {
  LOG_FKT("TDeviceInstanzK472::GeraetEntfernen");
  // The communication objects of the records, then those ETS holds for the
  // device without a record (a device made part-way by an older program).
  if (!EtsObjekteEntfernen() || !EtsRestEntfernen()) return false;
  // Every other object with its records and nodes; within a change the
  // objects are held.
  std::vector<TDataBasis*> objekte;
  for (const auto& [handle, objekt] : MapPointer) objekte.push_back(objekt);
  for (TDataBasis* objekt : objekte) EntferneObjekt(objekt);
  DeleteAll();
  CleanUpPreviewData();
  return true;
}

bool TDeviceInstanzK472::EtsRestEntfernen() {
  LOG_FKT("TDeviceInstanzK472::EtsRestEntfernen");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return true;
  std::vector<std::int32_t> kommObjekte;
  DAL_DEVICE_OBJECT objekt{};
  objekt.Size = sizeof(objekt);
  for (int mode = DAL_FIRST; cdi->DalGetDeviceObjectData(mode, -1, DeviceId, objekt) == DAL_OK; mode = DAL_NEXT)
    if (objekt.Present > 0 && !GetObjectFromDeviceObjectId(objekt.DeviceObjectId))
      kommObjekte.push_back(objekt.CommObjectId);
  // The display order of each: its parameter goes back to 0, which brings
  // no object.
  std::set<std::uint16_t> ordnungen;
  for (const std::int32_t id : kommObjekte) {
    DAL_COMM_OBJECT komm{};
    komm.Size = sizeof(komm);
    DAL_PARAMETER parameter{};
    parameter.Size = sizeof(parameter);
    if (cdi->DalGetCommunicationObjectData(DAL_BY_ID, id, -1, -1, komm) != DAL_OK ||
        cdi->DalGetParameterData(DAL_BY_ID, komm.ParameterId, -1, -1, parameter) != DAL_OK)
      continue;
    ordnungen.insert(static_cast<std::uint16_t>(parameter.DisplayOrder));
  }
  for (const std::uint16_t ordnung : ordnungen)
    if (!AddEtsObjectByDisplayOrder(ordnung, 0, false, nullptr, 0)) return false;
  return true;
}

bool TDeviceInstanzK472::StandardObjekte(HWND mainWnd, std::int32_t tasten) {
  LOG_FKT("TDeviceInstanzK472::StandardObjekte");
  MavuK472::TTs7System* system = NeuesSystem(mainWnd, tasten);
  if (!AddEtsObjectByDisplayOrder(3300, 1, false, system, -400)) return false;
  TEtsObjekt* objekt57 = GetObjectFromObjectNr(57);
  if (!objekt57) return false;
  objekt57->SetEtsObjektValue(0);
  objekt57->SetEtsObjektFlag(true);
  objekt57->Write(*GetDatenSatz(objekt57));

  if (!CreateDisplay(mainWnd, system, false)) return false;
  const bool tastsensor = system->GetValueOfTastsensorFunktion();
  const bool regler = system->GetValueOfReglerFunktion();
  const bool szenen = system->GetValueOfSzenenFunktion();
  if ((tastsensor || regler) && CreateTastsensorFunktion(mainWnd, system, false) == 0) return false;
  if (regler && !CreateReglerFunktion(mainWnd, system, false)) return false;
  if (szenen && !CreateSzenenFunktion(mainWnd, system, false)) return false;
  return true;
}

bool TDeviceInstanzK472::CreateDisplay(HWND, TDataBasis* parent, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateDisplay");
  if (!parent) return false;
  auto [von, bis] = GetChildIteratorPair(parent);
  for (auto it = von; it != bis; ++it) {
    TDataBasis* kind = FindHandle(it->second.Handle);
    if (kind && kind->GetTyp() == ncK472Display) return false;
  }
  auto* display = new MavuK472::TTs7Display(MainWnd(), parent->System, parent->Handle, "Display", 0);
  display->SetPosId(2);
  display->Write(*GetDatenSatz(display));
  SetPointer2List(display);
  if (anzeigen && FormVerw) FormVerw->AddChildNode2Data(parent, display, true);
  return true;
}

// ============================================================ reset

bool TDeviceInstanzK472::Reset(bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::Reset");
  RecDlgProgress fortschritt;
  int schritt = 0;
  auto stufe = [&](const std::string& text) {
    if (!anzeigen) return;
    fortschritt.Text = "Lade Daten...\n" + text;
    SetDlgProgress(++schritt, fortschritt);
  };
  if (anzeigen) {
    fortschritt.Caption = "Reset";
    fortschritt.Text = "Reset";
    fortschritt.Maximum = 18;
    fortschritt.Option = 2;
    fortschritt.Owner = MainWnd();
    StartDlgProgress(fortschritt);
  }
  // No question before linked communication objects go, for this reset
  // only: the user's later changes ask again.
  const bool warStill = Silent;
  Silent = true;
  bool ergebnis = true;

  // A reset to the defaults is one change, the old objects going and the
  // new ones coming (CreateNewDevice): when ETS refuses a step, the device
  // is as it was. A reset from an init file removes the communication
  // objects as one change first; the import then reloads the device.
  if (InitModus != 0) {
    stufe("Lösche Ets-Objekte");
    TAenderungSonstZurueck aenderung(*this);
    if (!EtsObjekteEntfernen()) {
      if (anzeigen) StopDlgProgress();
      Silent = warStill;
      return false;
    }
    aenderung.Behalten();
  }

  stufe("Lade Daten");
  if (!CreateNewDevice(MainWnd())) {
    if (anzeigen) StopDlgProgress();
    Silent = warStill;
    return false;
  }

  if (auto* system = GetPointerFromSystem()) {
    system->SetPhysAdr(GetPhysAdr(DeviceId));
    system->Write(*GetDatenSatz(system));
  }

  if (InitModus == 0) {
    stufe("Aktualisiere Ansicht");
    AnsichtNeuAufbauen();
  }
  if (anzeigen) StopDlgProgress();
  Silent = warStill;
  return ergebnis;
}

bool TDeviceInstanzK472::EtsObjekteEntfernen() {
  LOG_FKT("TDeviceInstanzK472::EtsObjekteEntfernen");
  std::unique_ptr<TDatenManager<TDatenStruktur>> daten = AktuelleDatensaetze();
  bool ergebnis = true;
  for (TDatenStruktur* r = daten->GetFirst(); r; r = daten->GetNext()) {
    if (r->Typ != ncK472ObjektEts) continue;
    if (AddEtsObjectByDisplayOrder(static_cast<std::uint16_t>(r->*EtsObjektFeld::DisplayOrder), 0, false, nullptr,
                                   0))
      continue;
    // The object is named unless ETS's refusal has been shown already.
    if (!AenderungGemeldet()) {
      std::string text = TextLoeschFehler;
      text += "\nObjektname: " + r->Name + "\nNummer: " + std::to_string(r->*EtsObjektFeld::ObjektNummer);
      MessageBoxA(nullptr, text, "Import", MB_ICONWARNING);
    }
    ergebnis = false;
    // Within a change the first refusal ends the walk: the change is given back.
    if (AenderungOffen()) break;
  }
  return ergebnis;
}

void TDeviceInstanzK472::AnsichtNeuAufbauen() {
  LOG_FKT("TDeviceInstanzK472::AnsichtNeuAufbauen");
  if (!Owner) return;
  // Every window lets go first: the rebuild of one may move the focus and
  // so leave another's grid, which must not reach an object or note a view
  // on the way.
  for (TFormVerwBasis* form : Owner->FormVerwList)
    if (form) form->AnsichtLoslassen();
  for (TFormVerwBasis* form : Owner->FormVerwList)
    if (form) form->AnsichtNeuAufbauen(&MapPointer, MainWnd(), this, GrpAdrOrdner, &GrpAdrMainMap, &GrpAdrMap);
}

// ============================================================ synchronisation

bool TDeviceInstanzK472::DatenAbgleich(bool flag1, bool flag2) {
  LOG_FKT("TDeviceInstanzK472::DatenAbgleich");
  CleanUpPreviewData();
  bool ergebnis = true;
  // An object's own synchronisation may delete other objects (a button
  // whose function the switches no longer allow replaces it, a failed
  // communication object leaves) or make new ones. So the walk keeps the
  // Handles, not the objects, and looks each one up again when its turn
  // comes: an object deleted on the way is passed over, and one made on the
  // way (its maker has set it up) is not visited. Handles are never given
  // twice, so a Handle found again is still the same object.
  std::vector<int> handles;
  handles.reserve(MapPointer.size());
  for (auto& [handle, objekt] : MapPointer) handles.push_back(handle);
  for (const int handle : handles) {
    auto lebt = MapPointer.find(handle);
    if (lebt == MapPointer.end() || !lebt->second) continue;
    TDataBasis* objekt = lebt->second;
    const bool ok = objekt->DatenAbgleich(flag1, flag2);
    auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
    if (ok) {
      if (ets) {
        const signed char status = ets->GetEtsStatus();
        if (status == 2 || status == 3)
          CheckEtsObjektStatus(status);
        else
          SetObjIdentToData(ets->GetParent(), status);
      } else if (objekt->Handle > 0) {
        int nummer = 0;
        std::uint8_t art = 0;
        if (GetVorschauNummer(objekt, nummer, art)) InitializePreviewData(nummer, art, objekt->Handle);
      }
      continue;
    }
    if (!ets) continue;
    const bool warStill = Silent;
    Silent = true;
    std::string meldung = TextAbgleichFehler;
    meldung += "\n" + ets->GetName(true);
    if (!DeleteEtsObjekt(ets))
      MessageBoxA(nullptr, meldung + "\nTDeviceInstanz::DatenAbgleich", "Fehler: Datenabgleich", MB_ICONSTOP);
    Silent = warStill;
    MessageBoxA(nullptr, meldung, "Fehler: Datenabgleich", MB_ICONSTOP);
    ergebnis = false;
  }
  SetPreviewData();
  return ergebnis;
}

}  // namespace K47
