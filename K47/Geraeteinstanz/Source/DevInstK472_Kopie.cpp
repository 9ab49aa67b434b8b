// TDeviceInstanzK472, copy and paste of a button's configuration. The copy
// data are record lines: the button's record and its chain of secondary
// records, then each child record with its chain and, for a live child, the
// child's own children. Paste finds, for the target and then for each of its
// children, the copied record of the same Datentyp (a communication object:
// of the same state value) and hands it with its chain to the object's own
// Paste; the copy may come from another device, since only Datentyp and
// chains are used, never the copied Handles.
//
// Copy data come from the clipboard and are outside input: a chain that
// leads back into itself or into another object's records refuses the whole
// paste before anything changes. A chain whose Next names no record ends
// there, and the paste goes on and answers false.
#include <DataBasis.h>
#include <EtsObjekt.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <TsTaste.h>
#include <TsWippe.h>
#include <Win1252.h>

#include <map>
#include <memory>
#include <set>

#include "DevInstK472.h"
#include "DevInstK472_Import.h"

namespace K47 {

namespace {

std::map<int, const TDatenStruktur*> NachHandle(const std::vector<TDatenStruktur>& records) {
  std::map<int, const TDatenStruktur*> m;
  for (const TDatenStruktur& r : records) m.emplace(r.Handle, &r);
  return m;
}

// A record manager holding the records, in their order.
std::unique_ptr<TDatenManager<TDatenStruktur>> Manager(const std::vector<const TDatenStruktur*>& records) {
  std::string text;
  for (const TDatenStruktur* r : records) text += TDatenStruktur(*r).GetDatensatz() + "\r\n";
  const std::string bytes = Utf8ToWin1252(text);
  return std::make_unique<TDatenManager<TDatenStruktur>>(bytes.data(), static_cast<int>(bytes.size()));
}

void Melde(const std::string& text) { MessageBoxA(nullptr, text, "Fehler", 0); }

// The first record of the Datentyp, or null.
const TDatenStruktur* ErsterVomTyp(const std::vector<TDatenStruktur>& records, int datentyp) {
  for (const TDatenStruktur& r : records)
    if (r.Typ == datentyp) return &r;
  return nullptr;
}

// Pastes the source record with its chain of secondary records into the
// object and writes the object's record; false when there is no source, the
// chain names a missing record or the object refuses.
bool EinfuegenAus(TDeviceInstanz& inst, TDataBasis* ziel, const TDatenStruktur* quelle,
                  const std::map<int, const TDatenStruktur*>& nachHandle, std::string& text) {
  if (!quelle) return false;
  bool fehlt = false;
  const auto kette = Kette(nachHandle, *quelle, fehlt);
  auto teil = Manager(kette);
  const bool eingefuegt = ziel->Paste(teil.get(), text);
  ziel->Write(*inst.GetDatenSatz(ziel));
  return eingefuegt && !fehlt;
}

}  // namespace

// ============================================================ copy

bool TDeviceInstanzK472::GetCopyData(TDataBasis* objekt, TStringList* liste) {
  LOG_FKT("TDeviceInstanzK472::GetCopyData");
  if (!objekt || !liste) return true;
  if (objekt->GetTyp() != ncK472TsTaste) return false;
  try {
    // Collected first, so that a failure on the way appends nothing.
    TStringList zeilen;
    TDatenStruktur satz = *GetDatenSatz(objekt);
    zeilen.Add(satz.GetDatensatz());
    for (TDatenStruktur& folge : LebendeFolge(satz)) zeilen.Add(folge.GetDatensatz());
    std::set<int> besucht{objekt->Handle};
    KinderZeilen(objekt, zeilen, besucht);
    for (int i = 0; i < zeilen.Count(); ++i) liste->Add(zeilen[i]);
    return true;
  } catch (const std::exception& e) {
    Melde(e.what());
  }
  return false;
}

void TDeviceInstanzK472::GetAllChildData(TDataBasis* objekt, TStringList* liste) {
  LOG_FKT("TDeviceInstanzK472::GetAllChildData");
  if (!objekt || !liste) return;
  std::set<int> besucht{objekt->Handle};
  KinderZeilen(objekt, *liste, besucht);
}

std::vector<TDatenStruktur> TDeviceInstanzK472::LebendeFolge(const TDatenStruktur& kopf) {
  // The device's own chain: each secondary record is looked up below its
  // head, so that a damaged Next can reach neither another object's record
  // nor one of the chain again.
  std::vector<TDatenStruktur> kette;
  auto system = MapSystem.find(kopf.System);
  if (system == MapSystem.end() || !system->second) return kette;
  std::set<int> besucht{kopf.Handle};
  int next = kopf.Next;
  while (next > 0 && besucht.insert(next).second) {
    const TDatenStruktur* gefunden = nullptr;
    auto [von, bis] = system->second->equal_range(kopf.Handle);
    for (auto it = von; it != bis && !gefunden; ++it)
      if (it->second.Handle == next && it->second.Typ == ncK472Nebendatensatz) gefunden = &it->second;
    if (!gefunden) break;
    kette.push_back(*gefunden);
    next = gefunden->Next;
  }
  return kette;
}

void TDeviceInstanzK472::KinderZeilen(TDataBasis* objekt, TStringList& zeilen, std::set<int>& besucht) {
  std::vector<TDatenStruktur> kinder;
  auto [von, bis] = GetChildIteratorPair(objekt);
  for (auto it = von; it != bis; ++it)
    if (it->second.Typ != ncK472Nebendatensatz) kinder.push_back(it->second);  // secondary records go with their head
  for (TDatenStruktur& kind : kinder) {
    zeilen.Add(kind.GetDatensatz());
    for (TDatenStruktur& folge : LebendeFolge(kind)) zeilen.Add(folge.GetDatensatz());
    TDataBasis* lebend = FindHandle(kind.Handle);
    if (lebend && besucht.insert(kind.Handle).second) KinderZeilen(lebend, zeilen, besucht);
  }
}

// ============================================================ paste

bool TDeviceInstanzK472::Einfuegen(TDataBasis* ziel, TStringList* liste) {
  LOG_FKT("TDeviceInstanzK472::Einfuegen");
  if (!ziel || !liste) return true;
  // One change of the device: what ETS refuses on the way gives back every
  // value and object the paste changed.
  TAenderungSonstBehalten aenderung(*this);
  bool ergebnis = true;
  try {
    const std::string bytes = Utf8ToWin1252(liste->Text());
    TDatenManager<TDatenStruktur> daten(bytes.data(), static_cast<int>(bytes.size()));
    const std::vector<TDatenStruktur> records = Datensaetze(daten);
    const std::vector<std::string> fehler = FehlerhafteKetten(records);
    if (!fehler.empty()) {
      std::string text = "Die Daten der Zwischenablage sind fehlerhaft und werden nicht eingefügt:";
      for (const std::string& f : fehler) text += "\n" + f;
      Melde(text);
      return false;
    }
    const auto nachHandle = NachHandle(records);
    std::string meldung;
    if (!EinfuegenAus(*this, ziel, ErsterVomTyp(records, ziel->GetTyp()), nachHandle, meldung)) ergebnis = false;
    std::set<int> besucht{ziel->Handle};
    if (!PasteKinder(ziel, records, meldung, besucht)) ergebnis = false;
    // The communication objects follow the pasted values: the target's own,
    // or, for a pasted button function, its button's.
    if (!ObjekteNachEinfuegen(ziel)) ergebnis = false;
    if (TDataBasis* parent = FindHandle(ziel->GetParent()); parent && parent->GetTyp() != ziel->GetTyp())
      if (!ObjekteNachEinfuegen(parent)) ergebnis = false;
  } catch (const E_DatenManager& e) {
    Melde(e.Message().empty() ? std::string("Die Daten der Zwischenablage sind nicht lesbar.") : e.Message());
    ergebnis = false;
  } catch (const E_DatenStruktur& e) {
    Melde(e.Message());
    ergebnis = false;
  } catch (const std::exception& e) {
    Melde(e.what());
    ergebnis = false;
  }
  return ergebnis;
}

bool TDeviceInstanzK472::PasteDataToAllChilds(TDataBasis* parent, TDatenManager<TDatenStruktur>* daten,
                                              std::string& text) {
  LOG_FKT("TDeviceInstanzK472::PasteDataToAllChilds");
  if (!parent || !daten) return false;
  const std::vector<TDatenStruktur> records = Datensaetze(*daten);
  std::set<int> besucht{parent->Handle};
  return PasteKinder(parent, records, text, besucht);
}

bool TDeviceInstanzK472::PasteKinder(TDataBasis* parent, const std::vector<TDatenStruktur>& records,
                                     std::string& text, std::set<int>& besucht) {
  const auto nachHandle = NachHandle(records);
  bool ergebnis = true;
  std::set<int> erledigt;
  for (;;) {
    // A paste may add and remove records of the parent (a button replaces
    // its function), so the walk starts again each time; the handled list
    // keeps it from repeating.
    TDataBasis* kind = nullptr;
    {
      auto [von, bis] = GetChildIteratorPair(parent);
      for (auto it = von; it != bis && !kind; ++it) {
        const TDatenStruktur& r = it->second;
        if (r.Typ == ncK472Nebendatensatz || erledigt.count(r.Handle)) continue;
        kind = FindHandle(r.Handle);
      }
    }
    if (!kind) break;
    erledigt.insert(kind->Handle);

    const TDatenStruktur* quelle = nullptr;
    if (kind->GetTyp() == ncK472ObjektEts) {
      auto* ets = dynamic_cast<TEtsObjekt*>(kind);
      for (const TDatenStruktur& r : records)
        if (ets && r.Typ == ncK472ObjektEts && r.*K472Felder::ObjektEts::EtsStatus == ets->GetEtsStatus()) {
          quelle = &r;
          break;
        }
    } else {
      quelle = ErsterVomTyp(records, kind->GetTyp());
    }
    if (!EinfuegenAus(*this, kind, quelle, nachHandle, text)) ergebnis = false;
    if (besucht.insert(kind->Handle).second) {
      if (!PasteKinder(kind, records, text, besucht)) ergebnis = false;
      if (!ObjekteNachEinfuegen(kind)) ergebnis = false;
    }
  }
  return ergebnis;
}

bool TDeviceInstanzK472::ObjekteNachEinfuegen(TDataBasis* objekt) {
  // A pasted function may need another set of the button's objects (the
  // kind of an analogue value transmitter, what a scene extension does);
  // the set of the present values is made, an unchanged set stays as it is.
  if (auto* taste = dynamic_cast<MavuTsFktK472::TTsTaste*>(objekt)) return taste->CreateObjects(false);
  if (auto* wippe = dynamic_cast<MavuTsFktK472::TTsWippe*>(objekt)) return wippe->CreateObjects(false);
  return true;
}

}  // namespace K47
