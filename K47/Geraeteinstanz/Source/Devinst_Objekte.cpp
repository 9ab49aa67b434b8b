// TDeviceInstanz, ETS side: the communication objects that a device
// parameter (display order) switches on, and the ETS flags of the objects
// with the list of objects linked to a sub group.
#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <IxarEtsDevice.h>
#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <LogFkt.h>
#include <Win1252.h>

#include <algorithm>
#include <set>

#include "AenderungsHalt.h"
#include "CursorHourGlass.h"
#include "DaMoBasis.h"
#include "DevInst.h"
#include "FormMainBasis.h"
#include "FormVerwBasis.h"
#include "Spredit.h"
#include "Sprmavuixaretsf.h"

namespace K47 {

namespace {

HWND MainWnd() { return DM ? DM->MainWindowHandle : nullptr; }

template <typename R>
R Satz() {
  R r{};
  r.Size = static_cast<std::uint16_t>(sizeof(R));
  return r;
}

// "1 Bit" ... "VARDATA" by type code, "Frei" for -1, else the text for an
// unknown type with the code.
std::string TypText(int code) {
  static const int ids[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                            1009, 1010, 1011, 1013, 1015, 1016, 1033, 1017};
  if (code >= 0 && code <= 15) return Sprmavuixaretsf::Text(ids[code]);
  if (code == -1) return Sprmavuixaretsf::Text(1035);
  return Sprmavuixaretsf::Text(1018) + " " + std::to_string(code);
}

// A link of an object that has to be made again after a failed change.
struct TAlterLink {
  int ObjektNummer;
  std::int32_t SubGroupId;
  std::uint16_t Adresse;
};

}  // namespace

// ============================================================ display order

TEtsDeviceParam* TDeviceInstanz::GetEtsDeviceParam() {
  LOG_FKT("TDeviceInstanz::GetEtsDeviceParam");
  if (!EtsDeviceParam) EtsDeviceParam = new TEtsDeviceParam(Cdi(), DeviceId);
  return EtsDeviceParam;
}

bool TDeviceInstanz::CheckObjectParamResult(std::uint8_t code, std::uint16_t displayOrder, std::int32_t wert) {
  LOG_FKT("TDeviceInstanz::CheckObjectParamResult");
  if (code == 0) return true;
  // Within a change the first refusal is shown; the change is given back
  // as a whole, so a second one would only say the same again.
  if (Aenderung) {
    Aenderung->Verweigert = true;
    if (Aenderung->Gemeldet) return false;
    Aenderung->Gemeldet = true;
  }
  std::string text = Spredit::Text(code == 1 ? 9120 : code == 2 ? 9119 : 9121);
  text += "\n" + Spredit::Text(9038) + ": " + std::to_string(displayOrder);
  text += "\n" + Spredit::Text(9224) + ": " + std::to_string(wert);
  MessageBoxA(nullptr, text, Spredit::Text(9099), 0);
  return false;
}

bool TDeviceInstanz::AddEtsObjectByDisplayOrder(std::uint16_t displayOrder, std::int32_t wert, bool fragen,
                                                TDataBasis* parent, std::int32_t basis) {
  LOG_FKT("TDeviceInstanz::AddEtsObjectByDisplayOrder");
  // A change that was refused is given back; nothing more is asked of ETS
  // or of the user on its way.
  if (AenderungVerweigert()) return false;
  TAenderungSonstZurueck aenderung(*this);
  TCursorHourGlass cursor;
  TEtsDeviceParam* param = GetEtsDeviceParam();
  std::int32_t aktuell = 0;
  std::list<tagDAL_OBJECT_INFO> objekte;
  if (!CheckObjectParamResult(param->GetDeviceParamData(displayOrder, aktuell, objekte), displayOrder, aktuell))
    return false;

  // The old objects are only collected (and the user asked) here; they are
  // held once ETS has taken the new value.
  std::vector<TEtsObjekt*> alte;
  if (!objekte.empty()) {
    if (aktuell > 0 && aktuell == wert) {
      aenderung.Behalten();
      return true;
    }
    AskBeforeDelete = fragen;
    const bool erlaubt = SammleObjektInstanzen(objekte, alte);
    AskBeforeDelete = true;
    if (!erlaubt) return false;
  }
  if (objekte.empty() && wert == 0) {
    aenderung.Behalten();
    return true;
  }

  // Noted before ETS is asked: ETS may drop the old objects with their
  // links even when it refuses the new value.
  MerkeEtsSchritt(displayOrder, aktuell, alte, objekte);
  std::list<tagDAL_OBJECT_INFO> neue;
  const std::uint8_t code = param->SetDeviceParamData(displayOrder, wert, neue);
  if (!CheckObjectParamResult(code, displayOrder, wert)) return false;
  // ETS dropped the old objects with their links; the instance holds them
  // until the change is kept.
  for (TEtsObjekt* objekt : alte) EntferneObjekt(objekt);
  if (!CreateObjects(neue, basis, displayOrder, parent)) return false;
  aenderung.Behalten();
  return true;
}

bool TDeviceInstanz::BindeObjekteWieder(std::uint16_t displayOrder, std::int32_t wert,
                                        const std::vector<TEtsObjekt*>& alte,
                                        const std::vector<std::array<std::int16_t, 5>>* flags,
                                        const std::map<int, std::vector<TEtsLink>>* etsLinks) {
  LOG_FKT("TDeviceInstanz::BindeObjekteWieder");
  // A parameter that ETS holds at the old value still has its objects (ETS
  // refused the change before it made it); else it is set back.
  std::list<tagDAL_OBJECT_INFO> wieder;
  std::int32_t jetzt = 0;
  TEtsDeviceParam* param = GetEtsDeviceParam();
  const bool unveraendert = param->GetDeviceParamData(displayOrder, jetzt, wieder) == 0 && jetzt == wert;
  if (!unveraendert) {
    wieder.clear();
    if (param->SetDeviceParamData(displayOrder, wert, wieder) != 0) return false;
  }
  TEts2Cdi* cdi = Cdi();
  for (std::size_t i = 0; i < alte.size(); ++i) {
    TEtsObjekt* alt = alte[i];
    auto it = std::find_if(wieder.begin(), wieder.end(),
                           [&](const tagDAL_OBJECT_INFO& info) { return info.ObjectNumber == alt->GetObjektNummer(); });
    if (it == wieder.end()) continue;
    alt->SetDevObjId(it->DeviceObjectId);
    alt->SetCommObjId(it->CommObjectId);
    if (flags && i < flags->size()) SetzeEtsFlags(alt, (*flags)[i]);
    // In the object's order: the sending link stands first and is made first.
    for (const auto& link : alt->GetSubGroupLinks())
      if (!cdi || cdi->CoLinkObjectToSubGroup(it->DeviceObjectId, link.SubGroupId, -1, false, true, true) != 1)
        alt->DeleteSubGroupLink(link.SubGroupId);
    alt->Write(*GetDatenSatz(alt));
    SetzeKnotenBild(alt);
  }
  // ETS's objects hold the links ETS held before, also those of an object
  // no live object stood for (its id in the records was stale): a change
  // given back loses no link in ETS.
  if (etsLinks)
    for (const tagDAL_OBJECT_INFO& info : wieder) {
      auto noch = etsLinks->find(info.ObjectNumber);
      std::vector<TEtsLink> ist;
      if (noch == etsLinks->end() || !LiesEtsLinks(info.DeviceObjectId, ist)) continue;
      std::vector<TEtsLink> soll = ist;
      for (const TEtsLink& l : noch->second)
        if (std::none_of(soll.begin(), soll.end(), [&](const TEtsLink& e) { return e.SubGroupId == l.SubGroupId; }))
          soll.push_back({l.SubGroupId, l.Sendend && std::none_of(soll.begin(), soll.end(),
                                                                  [](const TEtsLink& e) { return e.Sendend; })});
      if (soll.size() != ist.size()) SetzeEtsLinks(info.DeviceObjectId, soll);
    }
  return true;
}

void TDeviceInstanz::SetzeEtsFlags(TEtsObjekt* objekt, const std::array<std::int16_t, 5>& flags) {
  LOG_FKT("TDeviceInstanz::SetzeEtsFlags");
  TEts2Cdi* cdi = Cdi();
  if (!cdi || !objekt) return;
  auto jetzt = Satz<DAL_DEVICE_OBJECT>();
  const int id = objekt->GetDevObjId();
  if (cdi->DalGetDeviceObjectData(DAL_BY_ID, id, DeviceId, jetzt) != DAL_OK) return;
  const std::int16_t ist[5] = {jetzt.CommFlag, jetzt.ReadFlag, jetzt.WriteFlag, jetzt.TransFlag, jetzt.UpdateFlag};
  if (ist[0] != flags[0]) cdi->SqlSetDeviceObjectCommFlag(id, flags[0] != 0);
  if (ist[1] != flags[1]) cdi->SqlSetDeviceObjectReadFlag(id, flags[1] != 0);
  if (ist[2] != flags[2]) cdi->SqlSetDeviceObjectWriteFlag(id, flags[2] != 0);
  if (ist[3] != flags[3]) cdi->SqlSetDeviceObjectTransFlag(id, flags[3] != 0);
  if (ist[4] != flags[4]) cdi->SqlSetDeviceObjectUpdateFlag(id, flags[4] != 0);
}

// ============================================================ one change

bool TDeviceInstanz::AenderungVerweigert() const { return Aenderung && Aenderung->Verweigert; }

void TDeviceInstanz::BeginneAenderung() {
  LOG_FKT("TDeviceInstanz::BeginneAenderung");
  AenderungsHaltNehmen();
  if (Aenderung) {
    ++Aenderung->Tiefe;
    return;
  }
  Aenderung = std::make_unique<TAenderungsStand>();
  for (const auto& [system, records] : MapSystem)
    if (records) Aenderung->Datensaetze.emplace(system, *records);
  Aenderung->Objekte = MapPointer;
  Aenderung->Device = Device;
  for (const auto& [handle, objekt] : MapPointer) {
    auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
    if (!ets) continue;
    TEtsObjektStand& stand = Aenderung->EtsObjekte[ets];
    for (const auto& link : ets->GetSubGroupLinks()) stand.Links.push_back({link.SubGroupId, link.Adresse});
    auto& f = stand.Flags;
    ets->GetFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
    stand.Flag = ets->GetEtsObjektFlag();
    stand.Wert = ets->GetEtsObjektValue();
    stand.Auswahl = ets->GetNumberSelectableGrpAdr();
    stand.EtsStatus = ets->GetEtsStatus();
  }
  AenderungMerken();
}

void TDeviceInstanz::AenderungsHaltNehmen() {
  if (TAenderungsHalt::Nehmen(this) && Owner) Owner->AenderungBegonnen();
}

void TDeviceInstanz::AenderungsHaltGeben() {
  if (TAenderungsHalt::Geben(this) && Owner) Owner->AenderungBeendet();
}

void TDeviceInstanz::VerweigereAenderung() {
  LOG_FKT("TDeviceInstanz::VerweigereAenderung");
  if (Aenderung) Aenderung->Verweigert = true;
}

void TDeviceInstanz::EndeAenderung(bool behalten) {
  LOG_FKT("TDeviceInstanz::EndeAenderung");
  // Last, after the change is kept or given back (also by an exception).
  struct THaltGeben {
    TDeviceInstanz* I;
    ~THaltGeben() { I->AenderungsHaltGeben(); }
  } haltGeben{this};
  if (!Aenderung) return;
  if (!behalten) VerweigereAenderung();
  if (--Aenderung->Tiefe > 0) return;
  // The change leaves the instance first: what keeping or giving back does
  // is done at once, not held again.
  std::unique_ptr<TAenderungsStand> stand = std::move(Aenderung);
  if (stand->Verweigert)
    AenderungZuruecknehmen(*stand);
  else
    AenderungGeben(*stand);
}

void TDeviceInstanz::MerkeEtsSchritt(std::uint16_t displayOrder, std::int32_t wert,
                                     const std::vector<TEtsObjekt*>& alte,
                                     const std::list<tagDAL_OBJECT_INFO>& etsObjekte) {
  LOG_FKT("TDeviceInstanz::MerkeEtsSchritt");
  if (!Aenderung) return;
  for (const TEtsSchritt& s : Aenderung->EtsSchritte)
    if (s.DisplayOrder == displayOrder) return;
  TEtsSchritt schritt{displayOrder, wert, alte, {}, {}};
  TEts2Cdi* cdi = Cdi();
  for (TEtsObjekt* alt : alte) {
    std::array<std::int16_t, 5> flags{1, 1, 1, 1, 0};
    auto objekt = Satz<DAL_DEVICE_OBJECT>();
    if (cdi && cdi->DalGetDeviceObjectData(DAL_BY_ID, alt->GetDevObjId(), DeviceId, objekt) == DAL_OK)
      flags = {objekt.CommFlag, objekt.ReadFlag, objekt.WriteFlag, objekt.TransFlag, objekt.UpdateFlag};
    schritt.Flags.push_back(flags);
  }
  for (const tagDAL_OBJECT_INFO& info : etsObjekte)
    if (std::vector<TEtsLink> links; LiesEtsLinks(info.DeviceObjectId, links) && !links.empty())
      schritt.EtsLinks.emplace(info.ObjectNumber, std::move(links));
  Aenderung->EtsSchritte.push_back(std::move(schritt));
}

bool TDeviceInstanz::LiesEtsLinks(int deviceObjectId, std::vector<TEtsLink>& links) {
  LOG_FKT("TDeviceInstanz::LiesEtsLinks");
  links.clear();
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return false;
  auto link = Satz<DAL_SUB_TO_OBJECT>();
  int r = DAL_OK;
  for (int mode = DAL_FIRST; (r = cdi->DalGetSubgroupToObjectData(mode, -1, -1, deviceObjectId, link)) == DAL_OK;
       mode = DAL_NEXT)
    links.push_back({link.SubgroupId, link.SendFlag > 0});
  return r == DAL_END;
}

void TDeviceInstanz::MerkeEtsLinks(int deviceObjectId) {
  LOG_FKT("TDeviceInstanz::MerkeEtsLinks");
  if (!Aenderung || Aenderung->EtsLinks.count(deviceObjectId)) return;
  std::vector<TEtsLink> links;
  // Links that ETS cannot tell are not put back: nothing would say which.
  if (LiesEtsLinks(deviceObjectId, links)) Aenderung->EtsLinks.emplace(deviceObjectId, std::move(links));
}

void TDeviceInstanz::SetzeEtsLinks(int deviceObjectId, const std::vector<TEtsLink>& soll) {
  LOG_FKT("TDeviceInstanz::SetzeEtsLinks");
  TEts2Cdi* cdi = Cdi();
  std::vector<TEtsLink> ist;
  if (!cdi || !LiesEtsLinks(deviceObjectId, ist)) return;
  auto hat = [](const std::vector<TEtsLink>& v, std::int32_t sub) {
    return std::any_of(v.begin(), v.end(), [sub](const TEtsLink& l) { return l.SubGroupId == sub; });
  };
  for (const TEtsLink& l : ist)
    if (!hat(soll, l.SubGroupId)) cdi->CoUnlinkObjectFromSubGroup(deviceObjectId, l.SubGroupId, true);
  // The sending link first, as the object holds it.
  for (bool sendend : {true, false})
    for (const TEtsLink& l : soll)
      if (l.Sendend == sendend && !hat(ist, l.SubGroupId))
        cdi->CoLinkObjectToSubGroup(deviceObjectId, l.SubGroupId, sendend ? 1 : 0, false, true, true);
  // ETS makes a link the sending one by its own rule; each link gets its
  // sending flag as it was.
  auto link = Satz<DAL_SUB_TO_OBJECT>();
  std::vector<std::pair<std::int32_t, bool>> flags;
  for (int mode = DAL_FIRST; cdi->DalGetSubgroupToObjectData(mode, -1, -1, deviceObjectId, link) == DAL_OK;
       mode = DAL_NEXT)
    for (const TEtsLink& l : soll)
      if (l.SubGroupId == link.SubgroupId && l.Sendend != (link.SendFlag > 0))
        flags.push_back({link.LinkId, l.Sendend});
  for (bool sendend : {false, true})
    for (const auto& [linkId, wert] : flags)
      if (wert == sendend) cdi->SqlSetSubGroupToObjectSendFlag(linkId, wert);
}

void TDeviceInstanz::AenderungGeben(TAenderungsStand& stand) {
  LOG_FKT("TDeviceInstanz::AenderungGeben");
  // ETS has dropped the held communication objects already; the instance's
  // objects go now.
  for (TDataBasis* objekt : stand.Gehalten) delete objekt;
  stand.Gehalten.clear();
}

TDatenStruktur* TDeviceInstanz::FindeDatenSatz(int system, int handle) {
  auto records = MapSystem.find(system);
  if (records == MapSystem.end() || !records->second) return nullptr;
  for (auto& [parent, record] : *records->second)
    if (record.Handle == handle) return &record;
  return nullptr;
}

void TDeviceInstanz::AenderungZuruecknehmen(TAenderungsStand& stand) {
  LOG_FKT("TDeviceInstanz::AenderungZuruecknehmen");
  const std::set<TDataBasis*> alte = ObjekteWieAmAnfang(stand);
  DatensaetzeWieAmAnfang(stand);
  EtsObjektStaendeWieAmAnfang(stand, alte);
  EtsLinksWieAmAnfang(stand);
  EtsParameterWieAmAnfang(stand);
  EtsIdsAbgleichen();
  AenderungZurueckgenommen();
}

std::set<TDataBasis*> TDeviceInstanz::ObjekteWieAmAnfang(TAenderungsStand& stand) {
  LOG_FKT("TDeviceInstanz::ObjekteWieAmAnfang");
  // The objects made during the change go; those held come back.
  std::set<TDataBasis*> alte;
  for (const auto& [handle, objekt] : stand.Objekte) alte.insert(objekt);
  std::vector<TDataBasis*> neue;
  for (const auto& [handle, objekt] : MapPointer)
    if (!alte.count(objekt)) {
      DeleteNodeAllFormVerw(objekt);
      neue.push_back(objekt);
    }
  for (TDataBasis* objekt : stand.Gehalten)
    if (!alte.count(objekt) && std::find(neue.begin(), neue.end(), objekt) == neue.end()) neue.push_back(objekt);
  stand.Gehalten.clear();
  MapPointer = stand.Objekte;
  Device = stand.Device;
  for (TDataBasis* objekt : neue) delete objekt;
  return alte;
}

void TDeviceInstanz::DatensaetzeWieAmAnfang(TAenderungsStand& stand) {
  LOG_FKT("TDeviceInstanz::DatensaetzeWieAmAnfang");
  // The records as they were, and every object with its values again.
  MapSystem.clear();
  for (auto& [system, records] : stand.Datensaetze)
    MapSystem.emplace(system, std::make_unique<TDatenMultiMap>(std::move(records)));
  for (const auto& [handle, objekt] : MapPointer)
    if (TDatenStruktur* record = FindeDatenSatz(objekt->System, handle)) objekt->InitFromDB(*record);
}

void TDeviceInstanz::EtsObjektStaendeWieAmAnfang(const TAenderungsStand& stand, const std::set<TDataBasis*>& alte) {
  LOG_FKT("TDeviceInstanz::EtsObjektStaendeWieAmAnfang");
  // A communication object holds what it held at the start, also what its
  // record did not have yet.
  for (const auto& [ets, alt] : stand.EtsObjekte) {
    if (!alte.count(ets)) continue;
    const std::size_t vorher = ets->GetSubGroupLinks().size();
    ets->ClearAllSubGroupLink();
    for (const RecGroupAddress& link : alt.Links) ets->AddSubGroupLink(link.SubGroupId, link.GroupAddress);
    const auto& f = alt.Flags;
    ets->SetFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
    ets->SetEtsObjektFlag(alt.Flag);
    ets->SetEtsObjektValue(alt.Wert);
    ets->SetNumberSelectableGrpAdr(alt.Auswahl);
    ets->SetObjIdent(alt.EtsStatus);
    if (vorher != alt.Links.size()) SetzeKnotenBild(ets);
  }
}

void TDeviceInstanz::EtsLinksWieAmAnfang(const TAenderungsStand& stand) {
  LOG_FKT("TDeviceInstanz::EtsLinksWieAmAnfang");
  // The links of a surviving object that the change made or removed are as
  // they were. The objects of a display order set back get theirs with
  // their parameter, on ETS's new objects.
  std::set<TDataBasis*> gebunden;
  for (const TEtsSchritt& schritt : stand.EtsSchritte) gebunden.insert(schritt.Alte.begin(), schritt.Alte.end());
  for (const auto& [deviceObjectId, links] : stand.EtsLinks) {
    TEtsObjekt* ets = GetObjectFromDeviceObjectId(deviceObjectId);
    if (ets && !gebunden.count(ets)) SetzeEtsLinks(deviceObjectId, links);
  }
}

void TDeviceInstanz::EtsParameterWieAmAnfang(TAenderungsStand& stand) {
  LOG_FKT("TDeviceInstanz::EtsParameterWieAmAnfang");
  // Each display order its value before, the old objects bound to ETS's
  // objects again with their flags and links. An object whose value ETS
  // does not take back cannot stay.
  for (TEtsSchritt& schritt : stand.EtsSchritte) {
    if (BindeObjekteWieder(schritt.DisplayOrder, schritt.Wert, schritt.Alte, &schritt.Flags, &schritt.EtsLinks))
      continue;
    for (TEtsObjekt* objekt : schritt.Alte) EntferneObjekt(objekt);
  }
}

bool TDeviceInstanz::CreateObjects(std::list<tagDAL_OBJECT_INFO>& objekte, std::int32_t basis,
                                   std::uint16_t displayOrder, TDataBasis* parent) {
  LOG_FKT("TDeviceInstanz::CreateObjects");
  int laufIndex = 0;
  for (const tagDAL_OBJECT_INFO& info : objekte) {
    std::string name = info.Name;
    if (!info.FunctionText.empty()) name += " [" + info.FunctionText + "]";
    if (!parent) return false;
    auto* objekt = new TEtsObjekt(MainWnd(), Device ? Device->System : 0, parent->Handle, name, info.CommObjectId,
                                  info.DeviceObjectId, info.ObjectNumber, info.ParameterId, displayOrder,
                                  info.ParameterValue, T_DB_EnumEtsObjekt::eoaStandard,
                                  static_cast<TEnumObjectType>(info.ObjectType + 1),
                                  T_DB_EnumObjektBasis::iotAusgang, laufIndex++, 0);
    objekt->SetPosId(info.ObjectNumber + basis);
    SetPointer2List(objekt);
    if (FindHandle(objekt->Handle) != objekt) {
      // A Handle that is already taken would leave the object unowned.
      delete objekt;
      return false;
    }
    if (FormVerw) FormVerw->AddChildNode2Data(parent, objekt, true);
    objekt->SetFlags(true, true, true, true, false, false);
    objekt->DatenAbgleich(true, false);
    objekt->Write(*GetDatenSatz(objekt));
  }
  return true;
}

bool TDeviceInstanz::GetEtsObjectByDisplayOrder(std::uint16_t displayOrder, std::int32_t& wert,
                                                std::list<TEtsObjekt*>& liste, bool melden) {
  LOG_FKT("TDeviceInstanz::GetEtsObjectByDisplayOrder");
  TCursorHourGlass cursor;
  std::list<tagDAL_OBJECT_INFO> objekte;
  const std::uint8_t code = GetEtsDeviceParam()->GetDeviceParamData(displayOrder, wert, objekte);
  if (code != 0 && !melden) return false;
  if (!CheckObjectParamResult(code, displayOrder, wert)) return false;
  for (const tagDAL_OBJECT_INFO& info : objekte)
    if (TEtsObjekt* objekt = GetObjectFromDeviceObjectId(info.DeviceObjectId)) liste.push_back(objekt);
  return true;
}

bool TDeviceInstanz::CheckIfDeleteObjectsAllowed(std::list<std::int32_t> displayOrders) {
  LOG_FKT("TDeviceInstanz::CheckIfDeleteObjectsAllowed");
  std::list<TEtsObjekt*> liste;
  bool verbunden = false;
  for (std::int32_t displayOrder : displayOrders) {
    std::int32_t wert = 0;
    // Only a question is asked here: a display order that ETS does not know
    // is reported once, by the step that changes it.
    if (!GetEtsObjectByDisplayOrder(static_cast<std::uint16_t>(displayOrder), wert, liste, false)) continue;
    for (TEtsObjekt* objekt : liste) {
      try {
        if (CheckObjectVerbunden(objekt)) {
          verbunden = true;
          break;
        }
      } catch (const std::exception&) {
        // An object that cannot be checked does not decide.
      }
    }
    if (verbunden) break;
  }
  if (verbunden && !Silent &&
      MessageBoxA(nullptr, Spredit::Text(9044), Spredit::Text(9043), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    VerweigereAenderung();
    return false;
  }
  return true;
}

bool TDeviceInstanz::SammleObjektInstanzen(std::list<tagDAL_OBJECT_INFO>& objekte, std::vector<TEtsObjekt*>& liste) {
  LOG_FKT("TDeviceInstanz::SammleObjektInstanzen");
  bool gefragt = false;
  for (const tagDAL_OBJECT_INFO& info : objekte) {
    TEtsObjekt* objekt = GetObjectFromDeviceObjectId(info.DeviceObjectId);
    if (!objekt) continue;
    if (objekt->GetSubGroupLinkCount() > 0 && !gefragt && AskBeforeDelete && !Silent) {
      if (MessageBoxA(nullptr, Spredit::Text(9044), Spredit::Text(9043), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
      gefragt = true;
    }
    liste.push_back(objekt);
  }
  return true;
}

void TDeviceInstanz::EntferneObjekt(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::EntferneObjekt");
  if (!objekt) return;
  DeleteDatenSatzAndNext(objekt);
  DeleteNodeAllFormVerw(objekt);
  DeletePointerFromList(objekt);
}

void TDeviceInstanz::DeleteNodeAllFormVerw(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::DeleteNodeAllFormVerw");
  // The other windows align their trees with the active one's only when
  // the main form gets to its messages; until then their nodes, and the
  // grid of a window that shows the object, would hold it after it is
  // freed. Every window lets go of it now.
  if (Owner)
    for (TFormVerwBasis* form : Owner->FormVerwList)
      if (form && form != FormVerw) form->DeleteNode(objekt);
  if (FormVerw) FormVerw->DeleteNode(objekt);
}

void TDeviceInstanz::LoescheObjektInstanzen(const std::vector<TEtsObjekt*>& liste) {
  LOG_FKT("TDeviceInstanz::LoescheObjektInstanzen");
  for (TEtsObjekt* objekt : liste) {
    UnLinkAllSubGroups(objekt);
    EntferneObjekt(objekt);
  }
}

bool TDeviceInstanz::DeleteObjektInstanzen(std::list<tagDAL_OBJECT_INFO>& objekte) {
  LOG_FKT("TDeviceInstanz::DeleteObjektInstanzen");
  std::vector<TEtsObjekt*> liste;
  if (!SammleObjektInstanzen(objekte, liste)) return false;
  LoescheObjektInstanzen(liste);
  return true;
}

bool TDeviceInstanz::DeleteEtsObjekt(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::DeleteEtsObjekt");
  auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
  if (!ets || FindHandle(ets->Handle) != ets) return false;
  LoescheObjektInstanzen({ets});
  return true;
}

bool TDeviceInstanz::FillDONListWithEtsObjectsRecursivFromParent(std::list<std::int32_t>& liste,
                                                                 TDataBasis* parent) {
  LOG_FKT("TDeviceInstanz::FillDONListWithEtsObjectsRecursivFromParent");
  if (!parent) return false;
  std::set<int> besucht{parent->Handle};
  auto sammle = [&](auto& selbst, TDataBasis* p) -> void {
    auto [von, bis] = GetChildIteratorPair(p);
    std::vector<int> kinder;
    for (auto it = von; it != bis; ++it) kinder.push_back(it->second.Handle);
    for (int handle : kinder) {
      TDataBasis* kind = FindHandle(handle);
      if (!kind || !besucht.insert(handle).second) continue;
      if (kind->GetTyp() == ncK472ObjektEts) {
        if (auto* ets = dynamic_cast<TEtsObjekt*>(kind); ets && ets->GetDisplayOrder() > 0)
          liste.push_back(ets->GetDisplayOrder());
      } else {
        selbst(selbst, kind);
      }
    }
  };
  sammle(sammle, parent);
  return !liste.empty();
}

// ============================================================ flags

bool TDeviceInstanz::ChangeObjektFlag(tagRecObjektFlag* request) {
  LOG_FKT("TDeviceInstanz::ChangeObjektFlag");
  if (!request) return false;
  TEts2Cdi* cdi = Cdi();
  const int id = request->DeviceObjectId;
  const bool wert = request->FlagWert != 0;
  int antwort = 0;
  switch (request->FlagArt) {
    case 0: antwort = cdi ? cdi->SqlSetDeviceObjectCommFlag(id, wert) : 0; break;
    case 1: antwort = cdi ? cdi->SqlSetDeviceObjectReadFlag(id, wert) : 0; break;
    case 2: antwort = cdi ? cdi->SqlSetDeviceObjectWriteFlag(id, wert) : 0; break;
    case 3: antwort = cdi ? cdi->SqlSetDeviceObjectTransFlag(id, wert) : 0; break;
    case 4: antwort = cdi ? cdi->SqlSetDeviceObjectUpdateFlag(id, wert) : 0; break;
    case 5: antwort = 1; break;
    default: antwort = 0;
  }
  if (antwort == 1) return true;
  if (antwort == 0)
    MessageBoxA(nullptr, "Setting flag: " + std::to_string(request->FlagArt), "Error: TDeviceInstanz::ChangeObjektFlag",
                MB_ICONWARNING);
  return false;
}

bool TDeviceInstanz::CheckObjektFlag(tagRecObjektFlag* request) {
  LOG_FKT("TDeviceInstanz::CheckObjektFlag");
  const std::string caption = "Error: TDeviceInstanz::CheckObjektFlag";
  if (!request) return false;
  TEts2Cdi* cdi = Cdi();
  auto objekt = Satz<DAL_DEVICE_OBJECT>();
  const int r = cdi ? cdi->DalGetDeviceObjectData(DAL_BY_ID, request->DeviceObjectId, DeviceId, objekt) : DAL_ERR;
  if (r == DAL_END) {
    MessageBoxA(nullptr, "DAL_END: DalGetDeviceObjectData", caption, 0);
    throw Exception("Error DAL_END at DalGetDeviceObjectData");
  }
  if (r == DAL_ERR) {
    MessageBoxA(nullptr, "DAL_ERR: DalGetDeviceObjectData", caption, 0);
    throw Exception("Error DALE_ERR at DalGetDeviceObjectData");
  }
  if (r != DAL_OK) {
    MessageBoxA(nullptr, "unknown return value", caption, 0);
    throw Exception("Error unknown value at DalGetDeviceObjectData");
  }
  std::int16_t flag = 0;
  switch (request->FlagArt) {
    case 0: flag = objekt.CommFlag; break;
    case 1: flag = objekt.ReadFlag; break;
    case 2: flag = objekt.WriteFlag; break;
    case 3: flag = objekt.TransFlag; break;
    case 4: flag = objekt.UpdateFlag; break;
    default: {
      const std::string text = "unknown flag: " + std::to_string(request->FlagArt);
      MessageBoxA(nullptr, text, caption, 0);
      throw Exception(text);
    }
  }
  return flag == request->FlagWert;
}

bool TDeviceInstanz::GetObjektDataFromSubGroup(TIxarGrpAdrSub* sub, std::list<tagRecLinkedObjectData>* liste) {
  LOG_FKT("TDeviceInstanz::GetObjektDataFromSubGroup");
  TEts2Cdi* cdi = Cdi();
  if (!sub || !liste || !cdi) return true;
  std::vector<int> ids;
  auto link = Satz<DAL_SUB_TO_OBJECT>();
  for (int mode = DAL_FIRST; cdi->DalGetSubgroupToObjectData(mode, -1, sub->GetEtsId(), -1, link) == DAL_OK;
       mode = DAL_NEXT)
    ids.push_back(link.DeviceObjectId);
  const bool dreiStufen = !DM || DM->GetGrpAdrLevel() == 3;
  for (int id : ids) {
    auto objekt = Satz<DAL_DEVICE_OBJECT>();
    if (cdi->DalGetDeviceObjectData(DAL_BY_ID, id, -1, objekt) != DAL_OK) continue;
    tagRecLinkedObjectData e;
    e.Komm = objekt.CommFlag != 0;
    e.Lesen = objekt.ReadFlag != 0;
    e.Schreiben = objekt.WriteFlag != 0;
    e.Uebertragen = objekt.TransFlag != 0;
    e.Aktualisieren = objekt.UpdateFlag != 0;
    e.ObjektNummer = objekt.ObjectNumber;
    e.GrpAdrText = dreiStufen ? Win1252Feld(objekt.GroupAddresses3) : Win1252Feld(objekt.GroupAddresses2);
    e.PhysAdr = GetPhysAdr(objekt.DeviceId);
    e.TypText = TypText(objekt.ObjectType);
    auto comm = Satz<DAL_COMM_OBJECT>();
    if (cdi->DalGetCommunicationObjectData(DAL_BY_ID, objekt.CommObjectId, -1, -1, comm) == DAL_OK) {
      e.Funktion = Win1252Feld(comm.Function);
      e.Name = Win1252Feld(comm.Name);
    }
    auto device = Satz<DAL_DEVICE>();
    if (cdi->DalGetDeviceData(DAL_BY_ID, objekt.DeviceId, -1, -1, -1, -1, device) == DAL_OK) {
      e.DeviceText34 = Win1252Feld(device.Description);
      e.DeviceText198 = Win1252Feld(device.Name);
    }
    e.Reserve = -1;
    liste->push_back(e);
  }
  return true;
}

bool TDeviceInstanz::GetObjektDataFromSubGroup(TIxarGrpAdrSub* sub, std::list<TEtsObjekt*>* liste) {
  LOG_FKT("TDeviceInstanz::GetObjektDataFromSubGroup");
  if (!sub || !liste) return false;
  for (auto& [handle, objekt] : MapPointer) {
    auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
    if (!ets) continue;
    for (const auto& link : ets->GetSubGroupLinks())
      if (link.SubGroupId == sub->GetEtsId()) {
        liste->push_back(ets);
        break;
      }
  }
  return true;
}

bool TDeviceInstanz::SetObjIdentToData(int handle, signed char state) {
  LOG_FKT("TDeviceInstanz::SetObjIdentToData");
  TDataBasis* objekt = FindHandle(handle);
  return objekt ? objekt->SetObjIdent(state) : false;
}

}  // namespace K47
