// TDeviceInstanzK472, import of a stored device configuration (an export or
// auto-save file, an init file, a reconstruction) into the open device, with
// or without its group addresses.
//
// The imported data are outside input. Everything that can refuse them (the
// sections, the record lines, the version, the chains of secondary records,
// the group addresses of the project, the user's cancel in the group-address
// check) is decided before the device or ETS changes, so a refused import
// leaves the device as it was. Once the import runs, each failure is
// reported and the import goes on to the end, so that the device is always
// reloaded and the windows refreshed.
#include "DevInstK472_Import.h"

#include <DataBasis.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <StdDialoge.h>
#include <SysUtils.h>
#include <Win1252.h>

#include <cstdio>
#include <set>

#include "DaMoBasis.h"
#include "DevInstK472.h"
#include "FormMainBasis.h"
#include "FormVerwBasis.h"
#include "GrpAdrCheck.h"

// The fields of a communication object mirrored from ETS.
namespace EtsObjektFeld = K472Felder::ObjektEts;

namespace K47 {

namespace {

const char* const Caption = "Import";

TGrpAdrCheckDienst* CheckDienst = nullptr;

bool DreiStufen() { return !DM || DM->GetGrpAdrLevel() == 3; }

std::string Wert(const TStringList& zeilen, const std::string& key) {
  for (int i = 0; i < zeilen.Count(); ++i) {
    const std::string& z = zeilen[i];
    if (z.size() > key.size() && z.compare(0, key.size(), key) == 0 && z[key.size()] == '=')
      return z.substr(key.size() + 1);
  }
  return std::string();
}

// Pointers into the manager's records, in its order; valid while the
// manager keeps its records.
std::vector<TDatenStruktur*> Zeiger(TDatenManager<TDatenStruktur>& daten) {
  std::vector<TDatenStruktur*> v;
  for (TDatenStruktur* r = daten.GetFirst(); r; r = daten.GetNext()) v.push_back(r);
  return v;
}

// The head and its secondary records, for the records behind the map's
// pointers (const or not); ends at a Next that names no record (*fehlt
// becomes true when given), a record already taken or a record of another
// object.
template <class R>
std::vector<R*> KetteVon(const std::map<int, R*>& nachHandle, R& kopf, bool* fehlt) {
  std::vector<R*> kette{&kopf};
  std::set<int> besucht{kopf.Handle};
  for (int next = kopf.Next; next > 0 && besucht.insert(next).second;) {
    auto it = nachHandle.find(next);
    if (it == nachHandle.end()) {
      if (fehlt) *fehlt = true;
      break;
    }
    R& r = *it->second;
    if (r.Typ != ncK472Nebendatensatz || r.Parent != kopf.Handle || r.System != kopf.System) break;
    kette.push_back(&r);
    next = r.Next;
  }
  return kette;
}

// Ends the progress window on every way out.
struct TFortschritt {
  explicit TFortschritt(HWND owner) {
    Rec.Caption = Caption;
    Rec.Text = "";
    Rec.Maximum = 6;
    Rec.Owner = owner;
    StartDlgProgress(Rec);
  }
  ~TFortschritt() { StopDlgProgress(); }
  void Stufe(const std::string& text) {
    ++Schritt;
    Text(text);
  }
  void Text(const std::string& text) {
    Rec.Text = "Lade Daten...\n" + text;
    SetDlgProgress(Schritt, Rec);
  }
  RecDlgProgress Rec;
  int Schritt = 0;
};

}  // namespace

// ============================================================ the check service

void SetGrpAdrCheckDienst(TGrpAdrCheckDienst* dienst) { CheckDienst = dienst; }
TGrpAdrCheckDienst* GetGrpAdrCheckDienst() { return CheckDienst; }

TScriptedGrpAdrCheck::TScriptedGrpAdrCheck() { SetGrpAdrCheckDienst(this); }
TScriptedGrpAdrCheck::~TScriptedGrpAdrCheck() {
  if (GetGrpAdrCheckDienst() == this) SetGrpAdrCheckDienst(nullptr);
}

int TScriptedGrpAdrCheck::CheckGaConsistence(TDatenManager<TDatenStruktur>* records, std::map<int, TIxarGrpAdrBasis*>*,
                                             std::map<int, TIxarGrpAdrBasis*>*, bool, TImportGaWahlMap& wahl,
                                             std::list<TImportNeueGa>& neue) {
  int objekte = 0;
  if (records)
    for (TDatenStruktur* r = records->GetFirst(); r; r = records->GetNext()) objekte += r->Typ == ncK472ObjektEts;
  Aufrufe.push_back("GaCheck " + std::to_string(objekte));
  wahl = Wahl;
  neue = Neue;
  return Antwort;
}

// ============================================================ records from outside

std::vector<TDatenStruktur> Datensaetze(TDatenManager<TDatenStruktur>& daten) {
  std::vector<TDatenStruktur> v;
  for (TDatenStruktur* r = daten.GetFirst(); r; r = daten.GetNext()) v.push_back(*r);
  return v;
}

const TDatenStruktur* KettenBruch(const std::map<int, const TDatenStruktur*>& nachHandle,
                                  const TDatenStruktur& kopf, bool fehltBricht, std::string& text) {
  std::set<int> besucht{kopf.Handle};
  const TDatenStruktur* vorher = &kopf;
  for (int next = kopf.Next; fehltBricht ? next != 0 : next > 0; next = vorher->Next) {
    auto it = nachHandle.find(next);
    std::string grund;
    if (it == nachHandle.end()) {
      if (!fehltBricht) return nullptr;
      grund = "fehlt";
    } else if (!besucht.insert(next).second) {
      grund = "schließt einen Kreis";
    } else if (it->second->Typ != ncK472Nebendatensatz || it->second->Parent != kopf.Handle ||
               it->second->System != kopf.System) {
      grund = "gehört zu einem anderen Objekt";
    }
    if (!grund.empty()) {
      text = kopf.Name + " (Handle " + std::to_string(kopf.Handle) + "): Folgedatensatz " + std::to_string(next) +
             " " + grund;
      return vorher;
    }
    vorher = it->second;
  }
  return nullptr;
}

std::vector<std::string> FehlerhafteKetten(const std::vector<TDatenStruktur>& records) {
  std::map<int, const TDatenStruktur*> nachHandle;
  std::vector<std::string> fehler;
  for (const TDatenStruktur& r : records)
    if (!nachHandle.emplace(r.Handle, &r).second) fehler.push_back("Handle " + std::to_string(r.Handle) + " doppelt");
  if (!fehler.empty()) return fehler;
  for (const TDatenStruktur& kopf : records) {
    std::string text;
    if (kopf.Typ != ncK472Nebendatensatz && KettenBruch(nachHandle, kopf, false, text)) fehler.push_back(text);
  }
  return fehler;
}

std::vector<const TDatenStruktur*> Kette(const std::map<int, const TDatenStruktur*>& nachHandle,
                                         const TDatenStruktur& kopf, bool& fehlt) {
  return KetteVon(nachHandle, kopf, &fehlt);
}

// ============================================================ group addresses

void TDeviceInstanzK472::GetMainMiddleAndSubGroupAddr(int adresse, bool dreiStufen, int& main, int& middle,
                                                      int& sub) {
  if (adresse == 0) {
    main = middle = sub = 0;
    return;
  }
  main = (adresse & 0x7800) >> 11;
  if (dreiStufen) {
    middle = (adresse & 0x0700) >> 8;
    sub = adresse & 0x00FF;
  } else {
    middle = 0;
    sub = adresse & 0x07FF;
  }
}

bool TDeviceInstanzK472::ImportCreateNewGroupAddresses(const std::list<TImportNeueGa>& liste) {
  LOG_FKT("TDeviceInstanzK472::ImportCreateNewGroupAddresses");
  // An address queued twice, or one the project holds already, is made once.
  TNeueGaListe anlegen;
  for (const TImportNeueGa& neu : liste)
    if (!SubGruppe(GrpAdrMap, neu.Adresse)) NeueGaEinreihen(anlegen, {neu.Adresse, neu.Name});
  return NeueGaAnlegen(anlegen, [this](short main, short middle, short sub, const std::string& name) {
    if (CreateGrpAddr(main, middle, sub, name)) return true;
    const auto adresse = static_cast<std::uint16_t>(main << 11 | middle << 8 | sub);
    char text[256];
    std::snprintf(text, sizeof(text), "Gruppenadresse [%s] konnte nicht angelegt werden!",
                  GetGroupAddressString(adresse, DreiStufen()).c_str());
    MessageBoxA(nullptr, text, "Hinweis", MB_ICONINFORMATION);
    return false;
  });
}

void TDeviceInstanzK472::ImportAdressenUmschreiben(TDatenManager<TDatenStruktur>& daten,
                                                   const TImportGaWahlMap& wahl) {
  LOG_FKT("TDeviceInstanzK472::ImportAdressenUmschreiben");
  const std::vector<TDatenStruktur*> alle = Zeiger(daten);
  std::set<std::pair<int, int>> objekte;  // (System, Handle) of the communication objects
  for (TDatenStruktur* r : alle)
    if (r->Typ == ncK472ObjektEts) objekte.insert({r->System, r->Handle});
  // One pass, each record judged by the address it came with: entries that
  // move A to B and B elsewhere never chain.
  for (TDatenStruktur* r : alle) {
    if (r->Typ != ncK472ObjektEts && !objekte.count({r->System, r->Parent})) continue;
    if (r->*EtsObjektFeld::SubGroupId == 0) continue;
    auto it = wahl.find(static_cast<std::uint16_t>(r->*EtsObjektFeld::GruppenAdresse & 0xFFFF));
    if (it == wahl.end() || it->second.SollAdresse == it->second.IstAdresse) continue;
    const std::uint16_t soll = it->second.SollAdresse;
    if (!SubGruppe(GrpAdrMap, soll)) {
      r->*EtsObjektFeld::GruppenAdresse = 0;
      r->*EtsObjektFeld::SubGroupId = 0;
    } else {
      r->*EtsObjektFeld::GruppenAdresse = soll;
    }
  }
}

// ============================================================ import

int TDeviceInstanzK472::IxarImport(TMemoryStream* stream, bool mitGruppenAdressen) {
  LOG_FKT("TDeviceInstanzK472::IxarImport");
  if (!stream) return ImportFehler;
  // No question before linked ETS objects go, for this import only.
  struct TStill {
    bool& Flag;
    bool Vorher;
    ~TStill() { Flag = Vorher; }
  } still{Silent, Silent};
  Silent = true;
  try {
    TMemoryStream versionText;
    ParseData(stream, &versionText, SectionVersion);
    versionText.SetPosition(0);
    TStringList zeilen;
    zeilen.LoadFromStream(versionText);
    const std::string version = Wert(zeilen, "Version");
    const std::string erstellt = Wert(zeilen, "SW-Created-Version");
    const std::string datum = Wert(zeilen, "SW-Created-Date");

    TMemoryStream db;
    if (!ImportAbschnittDB(stream, &db, Caption)) return ImportFehler;
    TDatenManager<TDatenStruktur> daten(&db);
    if (!VersionCheck(&daten, version, true)) return ImportFehler;
    const std::vector<TDatenStruktur> records = Datensaetze(daten);
    const std::vector<std::string> fehler = FehlerhafteKetten(records);
    if (!fehler.empty()) {
      std::string text = "Die Daten sind fehlerhaft und werden nicht importiert:";
      for (const std::string& f : fehler) text += "\n" + f;
      MessageBoxA(nullptr, text, Caption, MB_ICONSTOP);
      return ImportFehler;
    }
    if (!LoadGrpAdr()) return ImportFehler;

    TImportGaWahlMap wahl;
    std::list<TImportNeueGa> neue;
    if (mitGruppenAdressen && CheckDienst) {
      // The check reads its own copy: whatever it does with it (sort, filter)
      // does not reach the records the import applies its decisions to.
      std::string text;
      for (TDatenStruktur r : records) text += r.GetDatensatz() + "\r\n";
      const std::string bytes = Utf8ToWin1252(text);
      TDatenManager<TDatenStruktur> kopie(bytes.data(), static_cast<int>(bytes.size()));
      const int antwort =
          CheckDienst->CheckGaConsistence(&kopie, &GrpAdrMainMap, &GrpAdrMap, DreiStufen(), wahl, neue);
      if (antwort != 1) return ImportAbgebrochen;
    }

    // From here on the device changes.
    if (Owner)
      for (TFormVerwBasis* form : Owner->FormVerwList)
        if (form) form->DeleteTreeViewNodes();
    if (mitGruppenAdressen) {
      if (!neue.empty() && !ImportCreateNewGroupAddresses(neue))
        MessageBoxA(nullptr, "Fehler beim GAs anlegen", Caption, MB_ICONWARNING);
      ImportAdressenUmschreiben(daten, wahl);
    }
    // The imported creation marks go with the records into the reload.
    SetzeErstellung(erstellt, datum);
    if (!IxarImportAbgleich(&daten, mitGruppenAdressen)) return ImportFehler;
    CompDataStream->Clear();
    CleanUpBlob(true);
    return ImportErfolg;
  } catch (const E_DatenManager& e) {
    MessageBoxA(nullptr, "Die Daten sind nicht lesbar:\n" + e.Message(), Caption, MB_ICONSTOP);
  } catch (const E_DatenStruktur& e) {
    MessageBoxA(nullptr, "Die Daten sind nicht lesbar:\n" + e.Message(), Caption, MB_ICONSTOP);
  } catch (const std::exception& e) {
    MessageBoxA(nullptr, e.what(), Caption, MB_ICONSTOP);
  }
  return ImportFehler;
}

bool TDeviceInstanzK472::IxarImportAbgleich(TDatenManager<TDatenStruktur>* daten, bool mitGruppenAdressen) {
  LOG_FKT("TDeviceInstanzK472::IxarImportAbgleich");
  if (!daten) return false;
  TFortschritt fortschritt(MainWnd());
  bool ergebnis = true;
  const std::vector<TDatenStruktur*> alle = Zeiger(*daten);
  std::map<int, TDatenStruktur*> nachHandle;
  for (TDatenStruktur* r : alle) nachHandle.emplace(r->Handle, r);

  // The device's objects go and the imported ones come as one change: when
  // ETS refuses one of either, the change is given back and the device is
  // as it was.
  TAenderungSonstZurueck aenderung(*this);

  fortschritt.Stufe("Lösche Ets-Objekte");
  if (!EtsObjekteEntfernen()) return false;

  TEtsDeviceParam* param = GetEtsDeviceParam();
  fortschritt.Stufe("Erzeuge Ets-Objekte");
  for (TDatenStruktur* r : alle) {
    if (r->Typ != ncK472ObjektEts) continue;
    std::list<tagDAL_OBJECT_INFO> info;
    const auto displayOrder = static_cast<std::uint16_t>(r->*EtsObjektFeld::DisplayOrder);
    const std::int32_t wert = r->*EtsObjektFeld::ParameterWert;
    if (!param) return false;
    std::int32_t vorher = 0;
    if (!CheckObjectParamResult(param->GetDeviceParamData(displayOrder, vorher), displayOrder, wert)) return false;
    MerkeEtsSchritt(displayOrder, vorher, {});
    if (!CheckObjectParamResult(param->SetDeviceParamData(displayOrder, wert, info), displayOrder, wert))
      return false;
  }

  fortschritt.Stufe("Konvertiere Daten");
  TEts2Cdi* cdi = Cdi();
  for (TDatenStruktur* r : alle) {
    if (r->Typ != ncK472ObjektEts) continue;
    std::list<tagDAL_OBJECT_INFO> info;
    if (param) {
      param->SetDeviceParamData(static_cast<std::uint16_t>(r->*EtsObjektFeld::DisplayOrder),
                                r->*EtsObjektFeld::ParameterWert, info);
    }
    for (const tagDAL_OBJECT_INFO& o : info)
      if (o.ObjectNumber == r->*EtsObjektFeld::ObjektNummer) {
        r->*EtsObjektFeld::CommObjectId = o.CommObjectId;
        r->*EtsObjektFeld::ParameterId = o.ParameterId;
        r->*EtsObjektFeld::DeviceObjectId = o.DeviceObjectId;
      }
    if (!mitGruppenAdressen) {
      r->Next = 0;
      r->*EtsObjektFeld::GruppenAdresse = 0;
      r->*EtsObjektFeld::SubGroupId = 0;
      continue;
    }
    fortschritt.Text("Konvertiere Daten: " + r->Name);
    std::set<int> verbunden;
    for (TDatenStruktur* k : KetteVon(nachHandle, *r, nullptr)) {
      if (k->*EtsObjektFeld::SubGroupId == 0) continue;
      const auto adresse = static_cast<std::uint16_t>(k->*EtsObjektFeld::GruppenAdresse & 0xFFFF);
      int id = 0;
      std::string fehler;
      if (!KonvertEtsGAId(id, adresse, fehler, r->*EtsObjektFeld::ObjektTyp)) {
        k->*EtsObjektFeld::GruppenAdresse = 0;
        k->*EtsObjektFeld::SubGroupId = 0;
        MessageBoxA(nullptr, "Fehler beim konvertieren der Gruppenadresse aufgetreten.\n" + fehler, Caption,
                    MB_ICONWARNING);
        ergebnis = false;
        continue;
      }
      if (!verbunden.insert(id).second) {
        // Two links of one object to one address (two addresses moved onto
        // one): the object keeps one.
        k->*EtsObjektFeld::GruppenAdresse = 0;
        k->*EtsObjektFeld::SubGroupId = 0;
        continue;
      }
      k->*EtsObjektFeld::SubGroupId = id;
      const int link =
          cdi ? cdi->CoLinkObjectToSubGroup(r->*EtsObjektFeld::DeviceObjectId, id, -1, false, true, true) : -1;
      if (link == -1 || link == -2) {
        const std::string text = link == -1
                                     ? "Herstellen der Verbindung fehlgeschlagen."
                                     : "Herstellen der Verbindung nicht möglich.\n Objekt hat den falschen Typ.";
        MessageBoxA(nullptr,
                    text + "\nDie Gruppenadresse wird benutzt von: " + r->Name + "\n" +
                        GetGroupAddressString(adresse, DreiStufen()),
                    "Verbindung Objekt <-> Gruppenadresse", MB_ICONWARNING);
        // The record keeps no link that ETS does not have.
        k->*EtsObjektFeld::GruppenAdresse = 0;
        k->*EtsObjektFeld::SubGroupId = 0;
      }
    }
  }

  fortschritt.Stufe("Abgleich der importierten Daten.");
  for (TDatenStruktur* r : alle)
    if (r->Typ == ncK472System) {
      // The device system object keeps its ETS device id and its physical
      // address: this device's, not the one the data were made for.
      r->*K472Felder::SystemDatensatz::EtsGeraeteId = DeviceId;
      if (const std::string physAdr = GetPhysAdr(DeviceId); !physAdr.empty()) {
        r->*K472Felder::SystemDatensatz::PhysAdresse = physAdr;
      }
      break;
    }

  // From here on the device is reloaded from the imported records.
  aenderung.Behalten();
  fortschritt.Stufe("Lade Daten");
  ClearDatenStream();
  TStringList davor, danach;
  davor.Add(TagVersionBegin);
  davor.Add("Version=" + GetVersion());
  davor.Add("SW-Created-Version=" + SwCreatedVersion);
  davor.Add("SW-Created-Date=" + SwCreatedDate);
  davor.Add(TagVersionEnde);
  davor.Add(TagDBBegin);
  danach.Add(TagDBEnde);
  daten->SaveToStream(DatenStream, &davor, &danach);
  if (!InitData()) {
    MessageBoxA(nullptr,
                "Fehler: Beim Daten Import ist ein Fehler aufgetreten. Die vorhandenen Daten können fehlerhaft sein.",
                Caption, MB_ICONWARNING);
    ergebnis = false;
  }
  if (!DatenAbgleich(true, true)) {
    MessageBoxA(nullptr, "Fehler: Die Importierten Daten konnten nicht vollständig abgeglichen werden.", Caption,
                MB_ICONWARNING);
    ergebnis = false;
  }

  fortschritt.Stufe("Aktualisiere Ansicht");
  AnsichtNeuAufbauen();
  return ergebnis;
}

}  // namespace K47
