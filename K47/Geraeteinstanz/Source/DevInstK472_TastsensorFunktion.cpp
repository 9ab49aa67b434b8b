// TDeviceInstanzK472, the push-button family: the push-button function
// root with its disable behaviour and actuation settings, the buttons and
// rockers of button pairs 2 to 7 after the actuation bytes, the status LEDs
// of each rocker, the check of the buttons' and rockers' functions, and the
// requests of the family's objects. The classes are the push-button sensor
// library's, reached through TTastsensorKlassen.
#include <DataBasis.h>
#include <FunktionsContainer.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>
#include <K472System.h>
#include <LogFkt.h>

#include <algorithm>

#include "DevInstK472.h"
#include "DevInstK472_Tastsensor.h"
#include "FormVerwBasis.h"
#include "Spredit.h"

namespace K47 {

using MavuTsFktK472::TFunktionsContainer;

namespace {

// The installed push-button classes; null until first used.
TTastsensorKlassen* Installiert = nullptr;

constexpr int LetztesPaar = 7;

}  // namespace

void SetTastsensorKlassen(TTastsensorKlassen* klassen) { Installiert = klassen; }
TTastsensorKlassen* GetTastsensorKlassen() { return Installiert ? Installiert : TastsensorBibliothek(); }

static TTastsensorKlassen* Klassen() { return GetTastsensorKlassen(); }

namespace {
// Button count and pairs of the device; false without a system object or
// buttons.
bool Paare(MavuK472::TTs7System* system, int& tasten, int& paare) {
  if (!system || system->GetAnzahlTasten() <= 0) return false;
  tasten = system->GetAnzahlTasten();
  paare = tasten / 2;
  return paare >= 1;
}
}  // namespace

// ============================================================ create

int TDeviceInstanzK472::CreateTastsensorFunktion(HWND, TDataBasis* system, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateTastsensorFunktion");
  if (!system) return 0;
  if (SucheKind(system, ncK472TastsensorFunktion)) return 2;
  TDataBasis* root = Klassen()->NeueTastsensorFunktion(MainWnd(), system->System, system->Handle, NamensText(12197), 0);
  if (!root) return 0;
  NeuesObjekt(system, root, 3, anzeigen);
  const bool sperren = CreateTsSperrverhalten(root, anzeigen);
  const bool betaetigung = sperren && CreateTsBetaetigung(root, anzeigen);
  return sperren && betaetigung ? 1 : 0;
}

bool TDeviceInstanzK472::CreateTsSperrverhalten(TDataBasis* root, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateTsSperrverhalten");
  if (!root || SucheKind(root, ncK472TsSperrverhalten)) return false;
  MavuK472::TTs7System* system = GetPointerFromSystem();
  if (!system || system->GetAnzahlTasten() <= 0) return false;
  TDataBasis* objekt = Klassen()->NeuesSperrverhalten(MainWnd(), root->System, root->Handle, NamensText(12199),
                                                      system->GetAnzahlTasten(), 0);
  if (!objekt) return false;
  NeuesObjekt(root, objekt, 1, anzeigen);
  Klassen()->CreateObjects(objekt);
  return true;
}

bool TDeviceInstanzK472::CreateTsBetaetigung(TDataBasis* root, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateTsBetaetigung");
  if (!root || SucheKind(root, ncK472TsBetaetigung)) return false;
  MavuK472::TTs7System* system = GetPointerFromSystem();
  int tasten = 0, paare = 0;
  if (!Paare(system, tasten, paare)) return false;
  const int funktion = system->GetValueOfTastsensorFunktion() ? 1 : 0;
  TDataBasis* betaetigung =
      Klassen()->NeueBetaetigung(MainWnd(), root->System, root->Handle, NamensText(12198), tasten, 0);
  if (!betaetigung) return false;
  NeuesObjekt(root, betaetigung, 2, anzeigen);
  CleanUpPreviewData();
  for (int p = 2; p <= std::min(paare, LetztesPaar); ++p) {
    bool ok = true;
    switch (Klassen()->GetBetaetigung(betaetigung, p - 1)) {
      case 1:
        ok = CreateTsTaste(betaetigung, anzeigen, funktion, 2 * p - 1) &&
             CreateTsTaste(betaetigung, anzeigen, funktion, 2 * p);
        break;
      case 2: ok = CreateTsWippe(betaetigung, anzeigen, funktion, p); break;
      default: break;
    }
    if (!ok) return false;
  }
  SetPreviewData();
  return true;
}

namespace {
// The button or rocker of that number below the actuation settings.
auto MitNummer(int nummer) {
  return [nummer](TDataBasis* o) { return Klassen()->GetNummer(o) == nummer; };
}
}  // namespace

int TDeviceInstanzK472::NeueTasteOderWippe(TDataBasis* betaetigung, bool anzeigen, int funktion, int nummer,
                                           std::uint8_t art, TDataBasis*& neu) {
  if (!betaetigung) return 0;
  const bool wippe = art == 1;
  if (TDataBasis* da = SucheKind(betaetigung, wippe ? ncK472TsWippe : ncK472TsTaste, MitNummer(nummer))) {
    if (da->Handle > 0) InitializePreviewData(nummer, art, da->Handle);
    return 2;
  }
  const std::string name = NamensText(wippe ? 11058 : 11057) + " " + std::to_string(nummer);
  TFunktionsContainer* objekt =
      wippe ? Klassen()->NeueWippe(MainWnd(), betaetigung->System, betaetigung->Handle, name, nummer, 0)
            : Klassen()->NeueTaste(MainWnd(), betaetigung->System, betaetigung->Handle, name, nummer, 0);
  if (!objekt) return 0;
  objekt->SetPosId(wippe ? 2 * nummer - 1 : nummer);
  SetPointer2List(objekt);
  if (anzeigen && FormVerw) FormVerw->AddChildNode2Data(betaetigung, objekt, true);
  if (!objekt->CreateFunction(funktion)) {
    // A button or rocker without its function and record must not stay: a
    // later creation would make a second one.
    EntferneObjekt(objekt);
    return 0;
  }
  objekt->Write(*GetDatenSatz(objekt));
  if (objekt->Handle > 0) InitializePreviewData(nummer, art, objekt->Handle);
  neu = objekt;
  return 1;
}

bool TDeviceInstanzK472::CreateTsTaste(TDataBasis* betaetigung, bool anzeigen, int funktion, int nummer) {
  LOG_FKT("TDeviceInstanzK472::CreateTsTaste");
  TDataBasis* taste = nullptr;
  return NeueTasteOderWippe(betaetigung, anzeigen, funktion, nummer, 0, taste) != 0;
}

bool TDeviceInstanzK472::CreateTsWippe(TDataBasis* betaetigung, bool anzeigen, int funktion, int nummer) {
  LOG_FKT("TDeviceInstanzK472::CreateTsWippe");
  TDataBasis* wippe = nullptr;
  const int ergebnis = NeueTasteOderWippe(betaetigung, anzeigen, funktion, nummer, 1, wippe);
  if (ergebnis == 1) CreateTsWippeStatus(wippe, anzeigen, nummer);
  return ergebnis != 0;
}

bool TDeviceInstanzK472::CreateTsWippeStatus(TDataBasis* wippe, bool anzeigen, int nummer) {
  LOG_FKT("TDeviceInstanzK472::CreateTsWippeStatus");
  if (!wippe || SucheKind(wippe, ncK472TsWippeStatus)) return false;
  TDataBasis* status =
      Klassen()->NeuerWippeStatus(MainWnd(), wippe->System, wippe->Handle, NamensText(12200), nummer, 0);
  if (!status) return false;
  NeuesObjekt(wippe, status, 1, anzeigen);
  Klassen()->CreateObjects(status);
  return true;
}

// ============================================================ delete
//
// A deletion either removes every part it was asked for or nothing: it is
// one change of the device, the parts are looked up first, and the
// communication objects of all buttons and rockers concerned are given up
// in ETS before the first object goes. When ETS refuses one, the change is
// given back with every object in place.

bool TDeviceInstanzK472::GibObjekteFrei(const std::vector<TDataBasis*>& teile) {
  LOG_FKT("TDeviceInstanzK472::GibObjekteFrei");
  TAenderungSonstZurueck aenderung(*this);
  for (TDataBasis* teil : teile) {
    auto* container = dynamic_cast<TFunktionsContainer*>(teil);
    if (!container) continue;
    if (container->GetTyp() == ncK472TsWippe)
      if (TDataBasis* status = SucheKind(container, ncK472TsWippeStatus))
        if (!Klassen()->DeleteObjects(status)) return false;
    if (!container->DeleteObjects()) return false;
  }
  aenderung.Behalten();
  return true;
}

// The buttons' and rockers' functions as a change found them, to be put
// back without asking ETS when it is given back: ETS gets its objects back
// from the change itself.
struct TDeviceInstanzK472::TFunktionsStaende {
  struct TStand {
    int Handle = 0;
    TFunktionsContainer* Container = nullptr;
    TFunktionsContainer::TFunktionsStand Funktion;
  };
  std::vector<TStand> Liste;
  std::vector<tagPreviewData> Vorschau;
};

void TDeviceInstanzK472::AenderungMerken() {
  LOG_FKT("TDeviceInstanzK472::AenderungMerken");
  Staende = std::make_shared<TFunktionsStaende>();
  for (auto& [h, o] : MapPointer)
    if (auto* c = dynamic_cast<TFunktionsContainer*>(o)) Staende->Liste.push_back({h, c, c->GetFunktionsStand()});
  Staende->Vorschau = PreviewList;
  if (Owner)
    for (TFormVerwBasis* form : Owner->FormVerwList)
      if (form) form->AnsichtMerken();
}

void TDeviceInstanzK472::AenderungZurueckgenommen() {
  LOG_FKT("TDeviceInstanzK472::AenderungZurueckgenommen");
  if (std::shared_ptr<TFunktionsStaende> staende = std::move(Staende)) {
    for (const TFunktionsStaende::TStand& stand : staende->Liste)
      if (FindHandle(stand.Handle) == stand.Container) stand.Container->SetFunktionsStand(stand.Funktion);
    PreviewList = staende->Vorschau;
  }
  SetPreviewData();
  // Every window is built anew from the objects given back, as it was
  // before the change; nothing is left for an alignment later.
  AnsichtNeuAufbauen();
}

void TDeviceInstanzK472::VerwirfFunktion(TDataBasis* funktion) {
  LOG_FKT("TDeviceInstanzK472::VerwirfFunktion");
  if (!funktion) return;
  DeleteDatenSatzAndNext(funktion);
  DeletePointerFromList(funktion);
}

bool TDeviceInstanzK472::TeileDerBetaetigung(TDataBasis* betaetigung, std::vector<TDataBasis*>& teile) {
  LOG_FKT("TDeviceInstanzK472::TeileDerBetaetigung");
  int tasten = 0, paare = 0;
  if (!Paare(GetPointerFromSystem(), tasten, paare)) return false;
  if (!betaetigung) return true;
  for (int p = 2; p <= std::min(paare, LetztesPaar); ++p) {
    switch (Klassen()->GetBetaetigung(betaetigung, p - 1)) {
      case 1:
        for (int n : {2 * p - 1, 2 * p}) {
          TDataBasis* taste = SucheKind(betaetigung, ncK472TsTaste, MitNummer(n));
          if (!taste) return false;
          teile.push_back(taste);
        }
        break;
      case 2: {
        TDataBasis* wippe = SucheKind(betaetigung, ncK472TsWippe, MitNummer(p));
        if (!wippe) return false;
        teile.push_back(wippe);
        break;
      }
      default: break;
    }
  }
  return true;
}

bool TDeviceInstanzK472::TeileDesTastsensors(TDataBasis* system, std::vector<TDataBasis*>& teile) {
  LOG_FKT("TDeviceInstanzK472::TeileDesTastsensors");
  TDataBasis* root = SucheKind(system, ncK472TastsensorFunktion);
  if (!root || !SucheKind(root, ncK472TsSperrverhalten)) return false;
  return TeileDerBetaetigung(SucheKind(root, ncK472TsBetaetigung), teile);
}

bool TDeviceInstanzK472::DeleteTastsensorFunktion(TDataBasis* system) {
  LOG_FKT("TDeviceInstanzK472::DeleteTastsensorFunktion");
  TAenderungSonstZurueck aenderung(*this);
  std::vector<TDataBasis*> teile;
  if (!TeileDesTastsensors(system, teile) || !GibObjekteFrei(teile)) return false;
  TDataBasis* root = SucheKind(system, ncK472TastsensorFunktion);
  if (!DeleteTsSperrverhalten(root) || !EntferneBetaetigung(SucheKind(root, ncK472TsBetaetigung))) return false;
  EntferneObjekt(root);
  aenderung.Behalten();
  return true;
}

bool TDeviceInstanzK472::EntferneBetaetigung(TDataBasis* betaetigung) {
  LOG_FKT("TDeviceInstanzK472::EntferneBetaetigung");
  if (!betaetigung) return true;
  int tasten = 0, paare = 0;
  if (!Paare(GetPointerFromSystem(), tasten, paare)) return false;
  for (int p = 2; p <= std::min(paare, LetztesPaar); ++p) {
    switch (Klassen()->GetBetaetigung(betaetigung, p - 1)) {
      case 1:
        if (!DeleteTsTaste(betaetigung, 2 * p - 1) || !DeleteTsTaste(betaetigung, 2 * p)) return false;
        break;
      case 2:
        if (!EntferneWippe(betaetigung, p)) return false;
        break;
      default: break;
    }
  }
  EntferneObjekt(betaetigung);
  return true;
}

bool TDeviceInstanzK472::DeleteTsSperrverhalten(TDataBasis* root) {
  LOG_FKT("TDeviceInstanzK472::DeleteTsSperrverhalten");
  TDataBasis* objekt = SucheKind(root, ncK472TsSperrverhalten);
  if (!objekt || !Klassen()->DeleteObjects(objekt)) return false;
  EntferneObjekt(objekt);
  return true;
}

bool TDeviceInstanzK472::DeleteTsBetaetigung(TDataBasis* root) {
  LOG_FKT("TDeviceInstanzK472::DeleteTsBetaetigung");
  int tasten = 0, paare = 0;
  if (!Paare(GetPointerFromSystem(), tasten, paare)) return false;
  TDataBasis* betaetigung = SucheKind(root, ncK472TsBetaetigung);
  if (!betaetigung) return true;
  TAenderungSonstZurueck aenderung(*this);
  std::vector<TDataBasis*> teile;
  if (!TeileDerBetaetigung(betaetigung, teile) || !GibObjekteFrei(teile) || !EntferneBetaetigung(betaetigung))
    return false;
  aenderung.Behalten();
  return true;
}

bool TDeviceInstanzK472::DeleteTsTaste(TDataBasis* betaetigung, int nummer) {
  LOG_FKT("TDeviceInstanzK472::DeleteTsTaste");
  auto* taste = dynamic_cast<TFunktionsContainer*>(SucheKind(betaetigung, ncK472TsTaste, MitNummer(nummer)));
  if (!taste) return false;
  // A button left without a function has no function and no objects to
  // give up; it goes as it is.
  if (taste->GetFunctionType() >= 0 && !taste->DeleteFunction()) return false;
  EntferneObjekt(taste);
  return true;
}

int TDeviceInstanzK472::DeleteTastenPaar(TDataBasis* betaetigung, int a, bool fragen, int b) {
  LOG_FKT("TDeviceInstanzK472::DeleteTastenPaar");
  if (!betaetigung || a < 1 || b < 1 || a == b) return 0;
  TAenderungSonstZurueck aenderung(*this);
  if (fragen && !CheckIfDeleteObjectsAllowed({a * 100, b * 100})) return 2;
  TDataBasis* tasteA = SucheKind(betaetigung, ncK472TsTaste, MitNummer(a));
  TDataBasis* tasteB = SucheKind(betaetigung, ncK472TsTaste, MitNummer(b));
  if (!tasteA || !tasteB || !GibObjekteFrei({tasteA, tasteB})) return 0;
  if (!DeleteTsTaste(betaetigung, a) || !DeleteTsTaste(betaetigung, b)) return 0;
  aenderung.Behalten();
  return 1;
}

int TDeviceInstanzK472::DeleteTsWippe(TDataBasis* betaetigung, int nummer, bool fragen) {
  LOG_FKT("TDeviceInstanzK472::DeleteTsWippe");
  auto* wippe = dynamic_cast<TFunktionsContainer*>(SucheKind(betaetigung, ncK472TsWippe, MitNummer(nummer)));
  if (!wippe) return 0;
  TAenderungSonstZurueck aenderung(*this);
  if (fragen && !CheckIfDeleteObjectsAllowed({2100 + (nummer - 1) * 100, 1700 + (nummer - 1) * 10})) return 2;
  if (!GibObjekteFrei({wippe}) || !EntferneWippe(betaetigung, nummer)) return 0;
  aenderung.Behalten();
  return 1;
}

bool TDeviceInstanzK472::EntferneWippe(TDataBasis* betaetigung, int nummer) {
  LOG_FKT("TDeviceInstanzK472::EntferneWippe");
  auto* wippe = dynamic_cast<TFunktionsContainer*>(SucheKind(betaetigung, ncK472TsWippe, MitNummer(nummer)));
  if (!wippe || !DeleteTsWippeStatus(wippe)) return false;
  // A rocker left without a function goes as it is, as a button does.
  if (wippe->GetFunctionType() >= 0 && !wippe->DeleteFunction()) return false;
  EntferneObjekt(wippe);
  return true;
}

bool TDeviceInstanzK472::DeleteTsWippeStatus(TDataBasis* wippe) {
  LOG_FKT("TDeviceInstanzK472::DeleteTsWippeStatus");
  TDataBasis* status = SucheKind(wippe, ncK472TsWippeStatus);
  if (!status) return true;
  TDataBasis* parent = nullptr;
  if (GetDataPointer(status->GetParent(), parent) && parent && parent->GetTyp() == ncK472TsWippe &&
      !Klassen()->DeleteObjects(status))
    return false;
  EntferneObjekt(status);
  return true;
}

// ============================================================ changes

bool TDeviceInstanzK472::ModifyTsBetaetigung(TDataBasis* betaetigung) {
  LOG_FKT("TDeviceInstanzK472::ModifyTsBetaetigung");
  int tasten = 0, paare = 0;
  if (!betaetigung || !Paare(GetPointerFromSystem(), tasten, paare)) return false;
  const int letztes = std::min(paare, LetztesPaar);
  TAenderungSonstZurueck aenderung(*this);

  // One question for every communication object that the new bytes would
  // remove, before anything changes: a No leaves every pair as it was.
  std::list<std::int32_t> orders;
  for (int p = 2; p <= letztes; ++p) {
    const int wert = Klassen()->GetBetaetigung(betaetigung, p - 1);
    const bool tastenDa = SucheKind(betaetigung, ncK472TsTaste, MitNummer(2 * p - 1)) != nullptr;
    const bool wippeDa = SucheKind(betaetigung, ncK472TsWippe, MitNummer(p)) != nullptr;
    if (wert != 1 && tastenDa) orders.insert(orders.end(), {(2 * p - 1) * 100, 2 * p * 100});
    if (wert != 2 && wippeDa) orders.insert(orders.end(), {2100 + (p - 1) * 100, 1700 + (p - 1) * 10});
  }
  if (!orders.empty() && !CheckIfDeleteObjectsAllowed(orders)) return false;

  // The new objects of a pair are made before the old ones go. When one
  // cannot be made, or ETS refuses to give up the old ones' objects, the
  // change is given back: every pair has its old buttons and rockers with
  // their objects, so the old actuation value that the actuation settings
  // put back still describes them.
  CleanUpPreviewData();
  TBaumSperre sperre(FormVerw);
  for (int p = 2; p <= letztes; ++p) {
    const int a = 2 * p - 1, b = 2 * p;
    const bool alteTasteA = SucheKind(betaetigung, ncK472TsTaste, MitNummer(a)) != nullptr;
    const bool alteTasteB = SucheKind(betaetigung, ncK472TsTaste, MitNummer(b)) != nullptr;
    const bool alteWippe = SucheKind(betaetigung, ncK472TsWippe, MitNummer(p)) != nullptr;
    // The old buttons and/or rocker of the pair go, all or none; false
    // when ETS keeps their objects.
    auto alteWeg = [&](bool tastenWeg, bool wippeWeg) {
      std::vector<TDataBasis*> alte;
      if (tastenWeg && alteTasteA) alte.push_back(SucheKind(betaetigung, ncK472TsTaste, MitNummer(a)));
      if (tastenWeg && alteTasteB) alte.push_back(SucheKind(betaetigung, ncK472TsTaste, MitNummer(b)));
      if (wippeWeg && alteWippe) alte.push_back(SucheKind(betaetigung, ncK472TsWippe, MitNummer(p)));
      if (!GibObjekteFrei(alte)) return false;
      if (tastenWeg && alteTasteA && !DeleteTsTaste(betaetigung, a)) return false;
      if (tastenWeg && alteTasteB && !DeleteTsTaste(betaetigung, b)) return false;
      return !(wippeWeg && alteWippe) || EntferneWippe(betaetigung, p);
    };
    switch (Klassen()->GetBetaetigung(betaetigung, p - 1)) {
      case 1:
        if (!CreateTsTaste(betaetigung, true, 1, a) || !CreateTsTaste(betaetigung, true, 1, b) ||
            !alteWeg(false, true))
          return false;
        break;
      case 2:
        if (!CreateTsWippe(betaetigung, true, 1, p) || !alteWeg(true, false)) return false;
        break;
      default:
        if (!alteWeg(true, true)) return false;
        break;
    }
  }
  SetPreviewData();
  aenderung.Behalten();
  return true;
}

bool TDeviceInstanzK472::ModifyTastsensorFunktion(HWND, MavuK472::TTs7System* system) {
  LOG_FKT("TDeviceInstanzK472::ModifyTastsensorFunktion");
  if (!system) return false;
  if (EinSchalterAn(system)) {
    // The buttons' functions adapted to the new switch stay only when the
    // switch change is answered true; else the switch goes back, and so do
    // they.
    TAenderungSonstZurueck aenderung(*this);
    if (!CheckTastenWippenFkt(true)) return false;
    TBaumSperre sperre(FormVerw);
    bool antwort = false;
    switch (CreateTastsensorFunktion(MainWnd(), system, true)) {
      case 1: antwort = true; break;
      case 2:
        antwort = system->GetValueOfReglerFunktion() || system->GetValueOfSzenenFunktion() ||
                  system->GetValueOfSteuerFunktion(1) || system->GetValueOfSteuerFunktion(2);
        break;
      default: break;
    }
    if (antwort) aenderung.Behalten();
    return antwort;
  }
  // All switches off: a family that cannot go all of it is refused, then
  // the question, so that a refusal or a No changes nothing.
  std::vector<TDataBasis*> teile;
  if (!TeileDesTastsensors(system, teile)) return false;
  std::list<std::int32_t> orders;
  FillDONListWithEtsObjectsRecursivFromParent(orders, SucheKind(system, ncK472TastsensorFunktion));
  TAenderungSonstZurueck aenderung(*this);
  if (!orders.empty() && !CheckIfDeleteObjectsAllowed(orders)) return false;
  if (!CheckTastenWippenFkt(true)) return false;
  TBaumSperre sperre(FormVerw);
  if (!DeleteTastsensorFunktion(system)) return false;
  aenderung.Behalten();
  return true;
}

namespace {
bool PruefeFunktionen(TDeviceInstanzK472& inst, TFormVerwBasis* form, bool fragen, bool werte) {
  if (!inst.GetPointerFromSystem()) return false;
  TDataBasis* betaetigung = inst.GetPointerFromDatenTyp(inst.GetDevice(), ncK472TsBetaetigung);
  if (!betaetigung) return true;
  std::vector<TFunktionsContainer*> kandidaten;
  for (auto& [h, o] : *inst.GetMapPointer())
    if (o && o->System == betaetigung->System && o->GetParent() == betaetigung->Handle &&
        (o->GetTyp() == ncK472TsTaste || o->GetTyp() == ncK472TsWippe))
      if (auto* c = dynamic_cast<TFunktionsContainer*>(o)) kandidaten.push_back(c);
  auto pruefe = [werte](TFunktionsContainer* c, bool& geaendert, bool anwenden) {
    return werte ? c->CheckFunctionValues(geaendert, anwenden) : c->CheckFunction(geaendert, anwenden);
  };
  if (fragen) {
    bool geaendert = false;
    for (TFunktionsContainer* c : kandidaten) {
      if (!pruefe(c, geaendert, false)) return false;
      if (geaendert) break;
    }
    if (geaendert &&
        MessageBoxA(nullptr, Spredit::Text(werte ? 9186 : 9185), Spredit::Text(9043),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
  }
  TBaumSperre sperre(form);
  for (TFunktionsContainer* c : kandidaten) {
    bool geaendert = false;
    if (!pruefe(c, geaendert, true)) return false;
    // A function that ETS did not let go is still there: the container
    // reports that through a second look only.
    if (geaendert && !werte && (!pruefe(c, geaendert, false) || geaendert)) return false;
  }
  return true;
}
}  // namespace

bool TDeviceInstanzK472::CheckTastenWippenFkt(bool fragen) {
  LOG_FKT("TDeviceInstanzK472::CheckTastenWippenFkt");
  // All or none: when one button or rocker cannot adapt its function, the
  // change is given back and every one has its function, objects and links
  // again.
  TAenderungSonstZurueck aenderung(*this);
  if (!PruefeFunktionen(*this, FormVerw, fragen, false)) return false;
  aenderung.Behalten();
  return true;
}

bool TDeviceInstanzK472::CheckTastenWippenFktValues(bool fragen) {
  LOG_FKT("TDeviceInstanzK472::CheckTastenWippenFktValues");
  return PruefeFunktionen(*this, FormVerw, fragen, true);
}

// ============================================================ rebuild, preview, requests

bool TDeviceInstanzK472::InitDaten_TastsensorFunktion(TDatenStruktur& r) {
  LOG_FKT("TDeviceInstanzK472::InitDaten_TastsensorFunktion");
  HWND wnd = MainWnd();
  MavuK472::TTs7System* system = GetPointerFromSystem();
  const int tasten = system ? system->GetAnzahlTasten() : 0;
  TDataBasis* objekt = nullptr;
  switch (r.Typ) {
    case ncK472TastsensorFunktion:
      objekt = Klassen()->NeueTastsensorFunktion(wnd, r.System, r.Parent, r.Name, r.Handle);
      break;
    case ncK472TsSperrverhalten:
      if (tasten < 1) return false;
      objekt = Klassen()->NeuesSperrverhalten(wnd, r.System, r.Parent, r.Name, tasten, r.Handle);
      break;
    case ncK472TsBetaetigung:
      if (tasten < 1) return false;
      objekt = Klassen()->NeueBetaetigung(wnd, r.System, r.Parent, r.Name, tasten, r.Handle);
      break;
    case ncK472TsTaste: objekt = Klassen()->NeueTaste(wnd, r.System, r.Parent, r.Name, 0, r.Handle); break;
    case ncK472TsWippe: objekt = Klassen()->NeueWippe(wnd, r.System, r.Parent, r.Name, 0, r.Handle); break;
    case ncK472TsWippeStatus: objekt = Klassen()->NeuerWippeStatus(wnd, r.System, r.Parent, r.Name, 0, r.Handle); break;
    default: objekt = Klassen()->NeueFunktion(wnd, r); break;
  }
  if (!objekt) return false;
  objekt->InitFromDB(r);
  SetPointer2List(objekt);
  return true;
}

bool TDeviceInstanzK472::GetVorschauNummer(TDataBasis* objekt, int& nummer, std::uint8_t& art) {
  if (!objekt) return false;
  const int typ = objekt->GetTyp();
  if (typ != ncK472TsTaste && typ != ncK472TsWippe) return false;
  nummer = Klassen()->GetNummer(objekt);
  art = typ == ncK472TsTaste ? 0 : 1;
  return true;
}

bool TDeviceInstanzK472::UserDeviceMessage_TastsensorFunktion(HWND, tagWmUserDevice* request, bool& erkannt) {
  LOG_FKT("TDeviceInstanzK472::UserDeviceMessage_TastsensorFunktion");
  if (!request) return false;
  int typ = request->Sender ? request->Sender->GetTyp() : (request->SenderRecord ? request->SenderRecord->Typ : 0);
  const int kind = request->Kind;
  auto zeiger = [&](TDataBasis* objekt) {
    if (!objekt) return false;
    request->Data = objekt;
    return true;
  };
  // Some senders are served as another kind of sender.
  if (typ == ncK472TsBetaetigung) {
    if (kind == DEV_BETAETIGUNG_GEAENDERT) {
      erkannt = true;
      return ModifyTsBetaetigung(request->Sender);
    }
    typ = ncK472TsTaste;
  }
  if ((typ == ncK472TsTasteSzenennebenstelle || typ == ncK472TsTasteSteuerfkt) && kind == DEV_FKT_SYSTEM) {
    erkannt = true;
    return zeiger(GetDevice());
  }
  if (typ == ncK472TsTasteSzenennebenstelle) typ = ncK472TsTasteReglerBedienung;
  if (typ == ncK472TsTasteSteuerfkt) typ = ncK472TsWippe;
  if (typ == ncK472TsTasteReglerBedienung) {
    if (kind != DEV_FKT_REGLERFUNKTIONALITAET) return false;
    erkannt = true;
    return zeiger(GetPointerFromDatenTyp(GetDevice(), ncK472ReglerFunktionalitaet));
  }
  if (typ != ncK472TsTaste && typ != ncK472TsWippe) return false;
  if (typ == ncK472TsWippe && kind != DEV_CHECK_CREATE_FUNCTION && kind != DEV_FUNKTION_LOESCHEN &&
      kind != DEV_FKT_SYSTEM && kind != DEV_NEUE_FUNKTION && kind != DEV_GET_REGLERFUNKTION)
    return false;
  bool antwort = false;
  switch (kind) {
    case DEV_CHECK_CREATE_FUNCTION: antwort = CheckCreateKeyFunction(request->Value); break;
    case DEV_FUNKTION_LOESCHEN:
      VerwirfFunktion(static_cast<TDataBasis*>(request->Data));
      antwort = true;
      break;
    case DEV_FKT_SYSTEM: antwort = zeiger(GetDevice()); break;
    case DEV_NEUE_FUNKTION: {
      auto* funktion = static_cast<TDataBasis*>(request->Data);
      if (funktion) {
        funktion->Write(*GetDatenSatz(funktion));
        SetPointer2List(funktion);
      }
      antwort = true;
      break;
    }
    case DEV_GET_REGLERFUNKTION: antwort = zeiger(GetPointerFromDatenTyp(GetDevice(), ncK472ReglerFunktion)); break;
    case DEV_GET_HEIZUNGSUHR: antwort = zeiger(GetPointerFromDatenTyp(GetDevice(), ncK472Heizungsuhr)); break;
    default: return false;
  }
  if (antwort) erkannt = true;
  return antwort;
}

bool TDeviceInstanzK472::WmUserDatenTransport_TastsensorFunktion(HWND, tagRecDatenTransport*, bool&) {
  LOG_FKT("TDeviceInstanzK472::WmUserDatenTransport_TastsensorFunktion");
  return false;
}

}  // namespace K47
