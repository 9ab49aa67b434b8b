// TDeviceInstanz, ETS side: the project's group addresses as tree objects,
// links of the communication objects to group addresses in ETS and in the
// objects' link lists, the sending link, the group-address texts, the
// lookup of addresses by sub-group id and the association table that the
// compiler receives.
#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <FehlerAnzeige.h>
#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <LogFkt.h>
#include <OrdnerNamen.h>
#include <SysUtils.h>

#include <algorithm>
#include <set>

#include "CursorHourGlass.h"
#include "DaMoBasis.h"
#include "DevInst.h"
#include "FormMainBasis.h"
#include "FormVerwBasis.h"
#include "Spredit.h"

namespace K47 {

namespace {

const char* const QuellDatei = "DevInst";

// Function-local static that holds the selection dialog service, returned by reference so
// SetDlgSelGrpAddrDienst can assign it. It stays nullptr until set, and OpenDlgGrpAdrToObject then
// behaves as if the dialog were cancelled.
TDlgSelGrpAddrDienst*& DlgSelGrpAddr() {
  static TDlgSelGrpAddrDienst* dienst = nullptr;
  return dienst;
}

// Without DM there is no main window, so message boxes get no owner and the posted refresh
// messages go to a null handle.
HWND MainWnd() { return DM ? DM->MainWindowHandle : nullptr; }
// Three-level addressing (main/middle/sub) is assumed whenever DM is absent.
bool DreiStufen() { return !DM || DM->GetGrpAdrLevel() == 3; }

// Value-initialises a record, zeroing every field, and stores the record's own size in Size before
// it is handed to the Dal reads below.
template <typename R>
R Satz() {
  R r{};
  r.Size = static_cast<std::uint16_t>(sizeof(R));
  return r;
}

// Packs the ETS data for one tree object; nummer is cut to 16 bits, and ets keeps the ETS group
// object itself alongside its id.
TIxarEtsGruppe Gruppe(std::int32_t id, int nummer, std::uint16_t adresse, std::int16_t typ, const std::string& name,
                      void* ets) {
  TIxarEtsGruppe g;
  g.EtsId = id;
  g.Nummer = static_cast<std::uint16_t>(nummer);
  g.Adresse = adresse;
  g.AdrTyp = typ;
  g.Name = name;
  g.EtsGruppe = ets;
  return g;
}

// The position id of a sub-group object: its number, with two levels its
// address within the main group.
int SubPosId(TIxarGrpAdrSub* sub) {
  // With two levels, address 1/300 is 2348, and 2348 & 0x7FF gives 300.
  return DreiStufen() ? sub->GetNummer() : (sub->GetAdresse(0) & 0x7FF);
}

// The caller receives a new object it must keep or delete. The position id is set after
// construction because SubPosId reads the finished object.
TIxarGrpAdrSub* NeuesSubObjekt(TEtsSubGroup* s) {
  auto* objekt = new TIxarGrpAdrSub(MainWnd(), 0, 0, std::string(), 1,
                                    Gruppe(s->GetId(), s->GetNumber(), s->GetAddress(), s->GetAddressType(),
                                           s->GetName(), s));
  objekt->SetPosId(SubPosId(objekt));
  return objekt;
}

// A middle group's address is its main number times 2048 plus its own number times 256, so main 2,
// middle 3 gives 4864, shown as 2/3/0. The type -1 marks it as carrying no object type.
TIxarGrpAdrMiddle* NeuesMiddleObjekt(TEtsMiddleGroup* m, int mainNummer) {
  auto* objekt = new TIxarGrpAdrMiddle(
      MainWnd(), 0, 0, std::string(), 1,
      Gruppe(m->GetId(), m->GetNumber(), static_cast<std::uint16_t>(mainNummer * 2048 + m->GetNumber() * 256), -1,
             m->GetName(), m));
  objekt->SetPosId(m->GetNumber());
  return objekt;
}

}  // namespace

void SetDlgSelGrpAddrDienst(TDlgSelGrpAddrDienst* dienst) { DlgSelGrpAddr() = dienst; }

// Null whenever there is no Owner; every caller here checks the result before use.
TEts2Cdi* TDeviceInstanz::Cdi() const {
  LOG_FKT("TDeviceInstanz::Cdi");
  return Owner ? Owner->Cdi : nullptr;
}

// Changes the tree node image only when both the tree form and the object exist.
void TDeviceInstanz::SetzeKnotenBild(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::SetzeKnotenBild");
  if (FormVerw && objekt) FormVerw->SetNodeImage(objekt, objekt->GetIcon());
}

// Loads middle and sub groups on first use, so GrpAdrMap is complete before the id is looked up;
// objekt is left untouched on a miss.
bool TDeviceInstanz::GetGrpAdrDataPointer(int id, TIxarGrpAdrBasis*& objekt) {
  LOG_FKT("TDeviceInstanz::GetGrpAdrDataPointer");
  LoadGrpAdr();
  auto it = GrpAdrMap.find(id);
  if (it == GrpAdrMap.end()) return false;
  objekt = it->second;
  return true;
}

// ============================================================ group addresses

std::string TDeviceInstanz::GetGroupAddressString(std::uint16_t adresse, bool dreiStufen) {
  LOG_FKT("TDeviceInstanz::GetGroupAddressString");
  // Bits 11 to 14 hold the main group, bits 8 to 10 the middle group and bits 0 to 7 the sub
  // group. For 2565 (0x0A05) that gives 1/2/5 with three levels, and 1/517 with two levels, where
  // the low 11 bits form one number.
  if (dreiStufen)
    return std::to_string((adresse >> 11) & 15) + "/" + std::to_string((adresse >> 8) & 7) + "/" +
           std::to_string(adresse & 255);
  return std::to_string((adresse >> 11) & 15) + "/" + std::to_string(adresse & 2047);
}

bool TDeviceInstanz::InsertGrpAddr(std::uint16_t adresse, TEtsMainGroup* main, TEtsMiddleGroup* middle,
                                   TEtsSubGroup* sub) {
  LOG_FKT("TDeviceInstanz::InsertGrpAddr");
  // The masks match GetGroupAddressString: for 2565 they give main 1 and middle 2.
  const int mainNr = (adresse & 0x7800) >> 11;
  const int midNr = (adresse & 0x700) >> 8;
  // Missing ETS groups are searched level by level: the main group by number, the middle group
  // within it by number, then the sub group by its full address. A level is searched only when the
  // level above was found.
  if (!main && EtsGruppenAdressen)
    for (TEtsMainGroup* m = EtsGruppenAdressen->GetMainGroupFirst(); m; m = EtsGruppenAdressen->GetMainGroupNext())
      if (m->GetNumber() == mainNr) {
        main = m;
        break;
      }
  if (!middle && main)
    for (TEtsMiddleGroup* m = main->GetMiddleGroupFirst(); m; m = main->GetMiddleGroupNext())
      if (m->GetNumber() == midNr) {
        middle = m;
        break;
      }
  if (!sub && middle)
    for (TEtsSubGroup* s = middle->GetSubGroupFirst(); s; s = middle->GetSubGroupNext())
      if (s->GetAddress() == adresse) {
        sub = s;
        break;
      }

  TDataBasis* mainObjekt = nullptr;
  TDataBasis* midObjekt = nullptr;
  TDataBasis* subObjekt = nullptr;
  if (main) {
    // One tree object exists per ETS main group id; it is created on first sight at address
    // main*2048 and reused afterwards.
    auto it = GrpAdrMainMap.find(main->GetId());
    if (it == GrpAdrMainMap.end()) {
      auto* objekt = new TIxarGrpAdrMain(MainWnd(), 0, 0, std::string(), 1,
                                         Gruppe(main->GetId(), main->GetNumber(),
                                                static_cast<std::uint16_t>(main->GetNumber() * 2048), -1,
                                                main->GetName(), main));
      objekt->SetPosId(main->GetNumber());
      it = GrpAdrMainMap.emplace(main->GetId(), objekt).first;
    }
    mainObjekt = it->second;
  }
  // With two levels no middle object is made, so midObjekt stays null when the nodes are created.
  if (DreiStufen() && middle) {
    auto it = GrpAdrMap.find(middle->GetId());
    if (it == GrpAdrMap.end()) it = GrpAdrMap.emplace(middle->GetId(), NeuesMiddleObjekt(middle, mainNr)).first;
    midObjekt = it->second;
  }
  if (sub) {
    auto it = GrpAdrMap.find(sub->GetId());
    if (it == GrpAdrMap.end()) it = GrpAdrMap.emplace(sub->GetId(), NeuesSubObjekt(sub)).first;
    subObjekt = it->second;
  }
  // Returns true even when nothing was found; Owner then receives null for the missing levels.
  if (Owner) Owner->CreateGroupAddressNodes(mainObjekt, midObjekt, subObjekt);
  return true;
}

void TDeviceInstanz::MakeMidSubAdrGrp() {
  LOG_FKT("TDeviceInstanz::MakeMidSubAdrGrp");
  // Only main groups already in GrpAdrMainMap are expanded. emplace keeps an existing entry, so a
  // duplicate new object is deleted and earlier objects, and any pointers to them, stay valid.
  for (auto& [id, mainObjekt] : GrpAdrMainMap) {
    auto* main = static_cast<TEtsMainGroup*>(mainObjekt->GetGroup());
    if (!main) continue;
    // The middle groups are collected first, so the main group's First/Next walk ends before any
    // sub-group walk starts.
    std::vector<TEtsMiddleGroup*> middles;
    for (TEtsMiddleGroup* m = main->GetMiddleGroupFirst(); m; m = main->GetMiddleGroupNext()) {
      middles.push_back(m);
      TIxarGrpAdrMiddle* objekt = NeuesMiddleObjekt(m, main->GetNumber());
      if (!GrpAdrMap.emplace(m->GetId(), objekt).second) delete objekt;
    }
    for (TEtsMiddleGroup* m : middles)
      for (TEtsSubGroup* s = m->GetSubGroupFirst(); s; s = m->GetSubGroupNext()) {
        TIxarGrpAdrSub* objekt = NeuesSubObjekt(s);
        if (!GrpAdrMap.emplace(s->GetId(), objekt).second) delete objekt;
      }
  }
}

TIxarGrpAdrSub* TDeviceInstanz::CreateGrpAddr(short main, short middle, short sub, const std::string& name) {
  LOG_FKT("TDeviceInstanz::CreateGrpAddr");
  // Returns null for a negative address part or when no group list is loaded, before anything is
  // created in ETS.
  if (main < 0 || middle < 0 || sub < 0 || !EtsGruppenAdressen) return nullptr;
  TEtsSubGroup* neu = nullptr;
  if (!EtsGruppenAdressen->CreateGroupAddress(neu, main, middle, sub, name) || !neu) return nullptr;
  // The new sub group gets its tree objects through InsertGrpAddr. The object is then read back
  // from GrpAdrMap by ETS id, and a miss is reported in a message box.
  InsertGrpAddr(neu->GetAddress(), nullptr, nullptr, neu);
  auto it = GrpAdrMap.find(neu->GetId());
  auto* objekt = it == GrpAdrMap.end() ? nullptr : dynamic_cast<TIxarGrpAdrSub*>(it->second);
  if (!objekt) {
    MessageBoxA(nullptr, "Gruppenadresse nicht erstellt, neu starten", "FEHLER: TDeviceInstanz::CreateGrpAddr", 0);
    return nullptr;
  }
  return objekt;
}

// ============================================================ links

void TDeviceInstanz::LinkObjectToGrpAddr(TDataBasis* objekt, short main, short middle, short sub,
                                         const std::string& name) {
  LOG_FKT("TDeviceInstanz::LinkObjectToGrpAddr");
  if (main < 0 || middle < 0 || sub < 0 || !objekt) return;
  // When the group cannot be created, no link is made, yet the object is still written and the
  // views are refreshed.
  if (TIxarGrpAdrSub* gruppe = CreateGrpAddr(main, middle, sub, name)) {
    auto* basis = dynamic_cast<TObjektBasis*>(objekt);
    // An existing link is not made twice. A failed link ends the method before the object is
    // written.
    if (!basis || !basis->ExistSubGroupId(gruppe->GetEtsId()))
      if (!LinkToSubGroup(gruppe->GetEtsId(), objekt->Handle, true)) return;
  }
  objekt->Write(*GetDatenSatz(objekt));
  PostMessageA(MainWnd(), WM_USER_AKTUALISIEREANSICHT, 0, 0);
  PostMessageA(MainWnd(), WM_USER_UPDATETREENAMES, 0, 0);
}

bool TDeviceInstanz::LinkToSubGroup(int subgroupId, int handle, bool linkInEts) {
  LOG_FKT("TDeviceInstanz::LinkToSubGroup");
  const std::string caption = "Error: TDeviceInstanz::LinkToSubGroup";
  // The checks run in order: object by handle, group by ETS id (this loads the groups), types,
  // link count, then duplicate link. Each failure returns false before ETS is touched.
  TDataBasis* objekt = FindHandle(handle);
  if (!objekt) {
    MessageBoxA(nullptr, "Object not found.\nAbort function", caption, 0);
    return false;
  }
  TIxarGrpAdrBasis* gruppe = nullptr;
  if (!GetGrpAdrDataPointer(subgroupId, gruppe)) {
    MessageBoxA(nullptr, "Group Address not found.\nAbort function", caption, 0);
    return false;
  }
  auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
  auto* sub = dynamic_cast<TIxarGrpAdrSub*>(gruppe);
  if (!ets || !sub) {
    MessageBoxA(nullptr, "Invalid DataPointer", caption, 0);
    return false;
  }
  if (!ets->CheckAnzahlVerbindungen()) return false;
  if (ets->ExistSubGroupId(subgroupId)) {
    MessageBoxA(nullptr, Spredit::Text(9069), Spredit::Text(9070), MB_ICONWARNING);
    return false;
  }
  TCursorHourGlass cursor;
  // The device resource check comes before any change in ETS, so a refused link leaves both sides
  // unchanged.
  if (!DeviceRessourceCheckVerbindungen(subgroupId, true)) return false;
  if (linkInEts) {
    MerkeEtsLinks(ets->GetDevObjId());
    TEts2Cdi* cdi = Cdi();
    // Without a Cdi, r is -1 and the first warning is shown. The results -1 and -2 select
    // different warning texts.
    const int r = cdi ? cdi->CoLinkObjectToSubGroup(ets->GetDevObjId(), subgroupId, -1, false, true, true) : -1;
    if (r == -1) {
      MessageBoxA(nullptr, Spredit::Text(9050), Spredit::Text(9070), MB_ICONWARNING);
      return false;
    }
    if (r == -2) {
      MessageBoxA(nullptr, Spredit::Text(9071), Spredit::Text(9070), MB_ICONWARNING);
      return false;
    }
    // The sub group takes the object's ETS type only when the link was made in ETS.
    sub->SetSubAdrTyp(ets->GetEtsObjektTyp());
  }
  // Before the groups are loaded the link is stored with address 0, which CheckKeineNullAdresse
  // later reports.
  const std::uint16_t adresse = GrpAdrGeladen && EtsGruppenAdressen ? EtsGruppenAdressen->GetGrpAddr(subgroupId) : 0;
  ets->AddSubGroupLink(subgroupId, adresse, false);
  ets->Write(*GetDatenSatz(ets));
  SetzeKnotenBild(ets);
  return true;
}

bool TDeviceInstanz::UnLinkFromSubGroup(int subgroupId, int deviceObjectId) {
  LOG_FKT("TDeviceInstanz::UnLinkFromSubGroup");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return false;
  MerkeEtsLinks(deviceObjectId);
  bool ergebnis = true;
  auto link = Satz<DAL_SUB_TO_OBJECT>();
  int r = DAL_OK;
  // The device object's ETS links are walked until the wanted sub group turns up. If ETS has no
  // such link (DAL_END), ergebnis stays true and only the local link is dropped.
  for (int mode = DAL_FIRST; (r = cdi->DalGetSubgroupToObjectData(mode, -1, -1, deviceObjectId, link)) == DAL_OK;
       mode = DAL_NEXT) {
    if (link.SubgroupId != subgroupId) continue;
    ergebnis = cdi->CoUnlinkObjectFromSubGroup(deviceObjectId, subgroupId, true);
    break;
  }
  // A read that failed before the link was found leaves it open whether
  // ETS still has the link; the object keeps it then, as it does when ETS
  // refused to remove it.
  if (r != DAL_OK && r != DAL_END) ergebnis = false;
  if (ergebnis) RemoveObjektVerbindung(subgroupId, deviceObjectId);
  return ergebnis;
}

// Stops at the first failed unlink; links removed before it stay removed.
bool TDeviceInstanz::UnLinkAllSubGroups(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::UnLinkAllSubGroups");
  auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
  if (!ets) return false;
  const int deviceObjectId = ets->GetDevObjId();
  for (const auto& link : ets->GetSubGroupLinks())
    if (!UnLinkFromSubGroup(link.SubGroupId, deviceObjectId)) return false;
  return true;
}

void TDeviceInstanz::RemoveObjektVerbindung(int subgroupId, int deviceObjectId) {
  LOG_FKT("TDeviceInstanz::RemoveObjektVerbindung");
  // The object is found by its device object id, not by handle; nothing happens when none matches.
  TEtsObjekt* ets = GetObjectFromDeviceObjectId(deviceObjectId);
  if (!ets) return;
  ets->DeleteSubGroupLink(subgroupId);
  SetzeKnotenBild(ets);
}

bool TDeviceInstanz::CheckObjectVerbunden(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::CheckObjectVerbunden");
  auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
  // Throws instead of returning false when the object is not a TEtsObjekt.
  if (!ets) throw Exception("TDeviceInstanz::CheckObjectVerbunden : Object not exist");
  return ets->GetSubGroupLinkCount() > 0;
}

bool TDeviceInstanz::GrpAdrSendend(int subgroupId, int deviceObjectId, bool sendend) {
  LOG_FKT("TDeviceInstanz::GrpAdrSendend");
  TCursorHourGlass cursor;
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return false;
  auto link = Satz<DAL_SUB_TO_OBJECT>();
  // ETS may answer an error and then find the link on the next read; an
  // error that repeats ends the search.
  for (int mode = DAL_FIRST, fehler = 0;; mode = DAL_NEXT) {
    const int r = cdi->DalGetSubgroupToObjectData(mode, -1, subgroupId, deviceObjectId, link);
    if (r == DAL_OK) break;
    if (r == DAL_END || ++fehler >= 2) return false;
  }
  MerkeEtsLinks(deviceObjectId);
  // The sending flag is set by removing the link and making it again with flag 1.
  if (sendend) {
    if (!cdi->CoUnlinkObjectFromSubGroup(deviceObjectId, subgroupId, true)) {
      MessageBoxA(nullptr, "Unlink geht nicht", "Fehler", 0);
      return false;
    }
    const int r = cdi->CoLinkObjectToSubGroup(deviceObjectId, subgroupId, 1, false, true, true);
    if (r == -1 || r == -2) {
      MessageBoxA(nullptr, Spredit::Text(r == -1 ? 9050 : 9071), Spredit::Text(9070), MB_ICONWARNING);
      // The link was removed in ETS: put it back as it was, or, when ETS
      // refuses that too, let the object forget it, so both sides agree.
      const std::int16_t alt = link.SendFlag > 0 ? 1 : 0;
      if (cdi->CoLinkObjectToSubGroup(deviceObjectId, subgroupId, alt, false, true, true) != 1) {
        RemoveObjektVerbindung(subgroupId, deviceObjectId);
        if (TEtsObjekt* ets = GetObjectFromDeviceObjectId(deviceObjectId)) ets->Write(*GetDatenSatz(ets));
      }
      return false;
    }
    return true;
  }
  // Clearing the flag uses the LinkId of the link found above. Result 1 is success, 0 shows the
  // sub-group id, and any other value returns false silently.
  const int r = cdi->SqlSetSubGroupToObjectSendFlag(link.LinkId, false);
  if (r == 1) return true;
  if (r == 0)
    MessageBoxA(nullptr, "SubGroupId " + std::to_string(subgroupId), "Error: TDeviceInstanz::GrpAdrSendend",
                MB_ICONWARNING);
  return false;
}

bool TDeviceInstanz::OpenDlgGrpAdrToObject(TDataBasis* objekt) {
  LOG_FKT("TDeviceInstanz::OpenDlgGrpAdrToObject");
  auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
  if (!ets) return false;
  std::vector<RecGroupAddress> auswahl;
  // auswahl starts as the current links and is edited by the dialog; alt keeps the state before
  // the dialog for comparison.
  for (const auto& l : ets->GetSubGroupLinks()) auswahl.push_back({l.SubGroupId, l.Adresse});
  std::vector<RecGroupAddress> alt = auswahl, verbinden;
  int antwort = IDCANCEL;
  {
    // The hourglass is scoped to loading only and ends before the modal dialog opens.
    TCursorHourGlass cursor;
    LoadGrpAdr();
  }
  if (TDlgSelGrpAddrDienst* dlg = DlgSelGrpAddr())
    antwort = dlg->ShowModal(MainWnd(), DM ? DM->GetGrpAdrLevel() : 3, ets, auswahl, &GrpAdrMap,
                             EtsGruppenAdressen);
  if (antwort != IDOK) return false;
  // After this loop alt holds the removed links and verbinden the new ones. Current {10, 11} and
  // selection {11, 12} unlink 10 and link 12.
  for (const RecGroupAddress& a : auswahl) {
    auto it = std::find_if(alt.begin(), alt.end(), [&](const RecGroupAddress& o) { return o.SubGroupId == a.SubGroupId; });
    if (it != alt.end())
      alt.erase(it);
    else
      verbinden.push_back(a);
  }
  for (const RecGroupAddress& a : alt)
    if (UnLinkFromSubGroup(a.SubGroupId, ets->GetDevObjId())) {
      ets->DeleteSubGroupLink(a.SubGroupId);
      ets->Write(*GetDatenSatz(ets));
    }
  for (const RecGroupAddress& a : verbinden)
    if (!ets->ExistSubGroupId(a.SubGroupId) && !LinkToSubGroup(a.SubGroupId, ets->Handle, true)) return false;
  PostMessageA(MainWnd(), WM_USER_UPDATETREENAMES, 0, 0);
  return true;
}

bool TDeviceInstanz::GetGrpAdrNr(int subgroupId, std::string& text) {
  LOG_FKT("TDeviceInstanz::GetGrpAdrNr");
  RecGroupAddress adresse;
  std::string fehler;
  // The text uses the current level, so address 2565 reads 1/2/5 with three levels and 1/517 with
  // two.
  if (!GetSubGroupAddressInfo(subgroupId, adresse, fehler)) {
    ShowDetailMessageBox(Spredit::Text(9115), GeraetName, "Groupaddress not found", QuellDatei, __LINE__,
                         "TDeviceInstanz::GetGrpAdrNr", 16);
    return false;
  }
  text = GetGroupAddressString(adresse.GroupAddress, DreiStufen());
  return true;
}

bool TDeviceInstanz::GetGrpAdrNrAsZahl(int subgroupId, int& zahl) {
  LOG_FKT("TDeviceInstanz::GetGrpAdrNrAsZahl");
  RecGroupAddress adresse;
  std::string fehler;
  if (!GetSubGroupAddressInfo(subgroupId, adresse, fehler)) {
    ShowDetailMessageBox(Spredit::Text(9115), GeraetName, "Groupaddress not found", QuellDatei, __LINE__,
                         "TDeviceInstanz::GetGrpAdrNrAsZahl", 16);
    return false;
  }
  // The raw 16-bit address, such as 2565 for 1/2/5.
  zahl = adresse.GroupAddress;
  return true;
}

TEtsObjekt* TDeviceInstanz::GetObjectFromDeviceObjectId(int deviceObjectId) {
  LOG_FKT("TDeviceInstanz::GetObjectFromDeviceObjectId");
  // Linear search over all objects of type ncK472ObjektEts; the first match is returned, and
  // ncK472ObjektEtsWeitere objects are not searched.
  for (auto& [handle, objekt] : MapPointer)
    if (objekt && objekt->GetTyp() == ncK472ObjektEts)
      if (auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
          ets && ets->GetDevObjId() == deviceObjectId)
        return ets;
  return nullptr;
}

TEtsObjekt* TDeviceInstanz::GetObjectFromObjectNr(int objektNummer) {
  LOG_FKT("TDeviceInstanz::GetObjectFromObjectNr");
  for (auto& [handle, objekt] : MapPointer)
    if (objekt && objekt->GetTyp() == ncK472ObjektEts)
      if (auto* ets = dynamic_cast<TEtsObjekt*>(objekt); ets && ets->GetObjektNummer() == objektNummer) return ets;
  return nullptr;
}

// ============================================================ lookup and association table

TEtsGruppenAdressen* TDeviceInstanz::LoadGrpAdr() {
  LOG_FKT("TDeviceInstanz::LoadGrpAdr");
  TCursorHourGlass cursor;
  // The main groups are fetched from the server only when no group list exists yet. The middle and
  // sub groups are loaded once, guarded by GrpAdrGeladen.
  if (!EtsGruppenAdressen) GetGrpAdrFromServer();
  if (!GrpAdrGeladen) {
    if (Owner) {
      Owner->SetStatusText(3, Spredit::Text(9175) + " " + Spredit::Text(9225));
      // Lets the status text paint before the possibly long load.
      Owner->ProcessMessages();
    }
    EtsGruppenAdressen->LoadMidSubGroups();
    MakeMidSubAdrGrp();
    GrpAdrGeladen = true;
    if (Owner) Owner->SetStatusText(3, std::string());
  }
  return EtsGruppenAdressen;
}

std::string TDeviceInstanz::GetNextHighestAndFreeGrpAddr(std::int32_t& stufen, std::string& text) {
  LOG_FKT("TDeviceInstanz::GetNextHighestAndFreeGrpAddr");
  LoadGrpAdr();
  stufen = DM ? DM->GetGrpAdrLevel() : 3;
  std::set<int> benutzt;
  // Collects every sub group's address. The suggestion is one above the highest, or 1 when none
  // exist. Used {5, 9} gives 10, shown as 0/0/10.
  for (auto& [id, objekt] : GrpAdrMap)
    if (auto* sub = dynamic_cast<TIxarGrpAdrSub*>(objekt)) benutzt.insert(sub->GetAdresse(0));
  int vorschlag = -1;
  if (benutzt.empty()) {
    vorschlag = 1;
  } else if (*benutzt.rbegin() + 1 != 0x8000) {
    vorschlag = *benutzt.rbegin() + 1;
  } else {
    // The highest address is taken: the lowest free one below it.
    for (int a = 1; a < 0x7FFF; ++a)
      if (!benutzt.count(a)) {
        vorschlag = a;
        break;
      }
  }
  text = vorschlag < 0 ? std::string() : GetGroupAddressString(static_cast<std::uint16_t>(vorschlag), stufen == 3);
  return text;
}

bool TDeviceInstanz::GetSubGroupAddressInfo(std::int32_t subgroupId, RecGroupAddress& adresse, std::string& fehler) {
  LOG_FKT("TDeviceInstanz::GetSubGroupAddressInfo");
  // Answers from the cache first. Otherwise it reads the sub, middle and main group by id in turn,
  // and each failed read appends a note to fehler.
  if (auto it = GrpAdrCache.find(subgroupId); it != GrpAdrCache.end()) {
    adresse = {subgroupId, it->second};
    return true;
  }
  TEts2Cdi* cdi = Cdi();
  auto sub = Satz<DAL_SUBGROUP>();
  if (!cdi || cdi->DalGetSubgroupData(DAL_BY_ID, subgroupId, -1, sub) != DAL_OK) {
    fehler += "\nEts2Cdi->DalGetSubgroupData()--> SubGroup not found!";
    return false;
  }
  auto mid = Satz<DAL_MIDDLEGROUP>();
  if (cdi->DalGetMiddlegroupData(DAL_BY_ID, sub.MiddlegroupId, -1, mid) != DAL_OK) {
    fehler += "\nEts2Cdi->DalGetMiddlegroupData()--> MiddleGroup not found!";
    return false;
  }
  auto main = Satz<DAL_MAINGROUP>();
  if (cdi->DalGetMaingroupData(DAL_BY_ID, mid.MaingroupId, -1, main) != DAL_OK) {
    fehler += "\nEts2Cdi->DalGetMaingroupData()--> MainGroup not found!";
    return false;
  }
  // Main 1, middle 2, sub 5 gives 2048 + 512 + 5 = 2565.
  const auto wert = static_cast<std::uint16_t>(main.Number * 2048 + mid.Number * 256 + sub.Number);
  adresse = {subgroupId, wert};
  GrpAdrCache[subgroupId] = wert;
  return true;
}

bool TDeviceInstanz::GetEtsAssociationTable(std::int32_t deviceObjectId, std::list<RecGroupAddress>& liste,
                                            std::string& fehler) {
  LOG_FKT("TDeviceInstanz::GetEtsAssociationTable");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return false;
  std::vector<DAL_SUB_TO_OBJECT> links;
  auto link = Satz<DAL_SUB_TO_OBJECT>();
  // All links are read before any address lookup, so the FIRST/NEXT walk ends before other Dal
  // reads are made.
  for (int mode = DAL_FIRST; cdi->DalGetSubgroupToObjectData(mode, -1, -1, deviceObjectId, link) == DAL_OK;
       mode = DAL_NEXT)
    links.push_back(link);
  bool ok = true;
  for (const DAL_SUB_TO_OBJECT& l : links) {
    RecGroupAddress adresse;
    // A link whose address cannot be found is skipped and makes the result false; the rest are
    // still added to liste, which is not cleared first.
    if (!GetSubGroupAddressInfo(l.SubgroupId, adresse, fehler)) {
      ok = false;
      continue;
    }
    // Sending links go to the front, in reverse read order. A(sending), B, C(sending) gives C, A,
    // B.
    if (l.SendFlag > 0)
      liste.push_front(adresse);
    else
      liste.push_back(adresse);
  }
  return ok;
}

bool TDeviceInstanz::GetAssociationTable(std::map<std::int32_t, std::uint16_t>& tabelle) {
  LOG_FKT("TDeviceInstanz::GetAssociationTable");
  // Addresses may have changed in ETS since they were read.
  GrpAdrCache.clear();
  bool ok = true;
  std::string fehler;
  for (auto& [handle, objekt] : MapPointer) {
    if (!objekt || objekt->GetTyp() != ncK472ObjektEts) continue;
    auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
    if (!ets) continue;
    std::list<RecGroupAddress> liste;
    if (!GetEtsAssociationTable(ets->GetDevObjId(), liste, fehler)) ok = false;
    // emplace keeps the first address seen for a sub-group id shared by several objects.
    for (const RecGroupAddress& a : liste) tabelle.emplace(a.SubGroupId, a.GroupAddress);
  }
  if (!ok)
    ShowDetailMessageBox(Spredit::Text(9115), GeraetName, fehler, QuellDatei, __LINE__,
                         "TDeviceInstanz::GetAssociationTable", 16);
  return ok;
}

bool TDeviceInstanz::UpdateObjectAssociations() {
  LOG_FKT("TDeviceInstanz::UpdateObjectAssociations");
  bool ok = true;
  std::string fehler;
  // An object whose device object ETS lacks (none under its id, or one of
  // another communication object) has no links in ETS to take: it keeps
  // its own while that disagreement stands (the open says it), as every
  // object does when ETS refuses to read its objects.
  std::list<DAL_DEVICE_PARAM> parameter;
  std::list<DAL_DEVICE_OBJECT> etsObjekte;
  if (!Cdi() || !CreateEtsDBList(parameter, etsObjekte)) etsObjekte.clear();
  const TEtsObjekteNachId bekannt = EtsObjekteNachId(etsObjekte);
  for (auto& [handle, objekt] : MapPointer) {
    if (!objekt || (objekt->GetTyp() != ncK472ObjektEts && objekt->GetTyp() != ncK472ObjektEtsWeitere)) continue;
    auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
    if (!ets || !EtsObjektStimmt(bekannt, *ets)) continue;
    std::list<RecGroupAddress> liste;
    if (!GetEtsAssociationTable(ets->GetDevObjId(), liste, fehler)) ok = false;
    // The object's links are replaced by the ETS list. A link whose address lookup failed is
    // therefore dropped, and the object is written even then.
    ets->ClearAllSubGroupLink();
    for (const RecGroupAddress& a : liste) ets->AddSubGroupLink(a.SubGroupId, a.GroupAddress, false);
    ets->Write(*GetDatenSatz(ets));
  }
  if (!ok)
    ShowDetailMessageBox(Spredit::Text(9115), GeraetName, fehler, QuellDatei, __LINE__,
                         "TDeviceInstanz::UpdateObjectAssociations", 16);
  return ok;
}

bool TDeviceInstanz::CheckKeineNullAdresse() {
  LOG_FKT("TDeviceInstanz::CheckKeineNullAdresse");
  std::string ungueltig;
  for (auto& [handle, objekt] : MapPointer) {
    if (!objekt || (objekt->GetTyp() != ncK472ObjektEts && objekt->GetTyp() != ncK472ObjektEtsWeitere)) continue;
    auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
    if (!ets) continue;
    // Each object is listed once, by number and name, however many links it has with address 0.
    for (const auto& link : ets->GetSubGroupLinks())
      if (link.Adresse == 0) {
        ungueltig += "\n" + std::to_string(ets->GetObjektNummer()) + " " + ets->GetName(false);
        break;
      }
  }
  if (ungueltig.empty()) return true;
  // 0/0/0 is no group address (the address dialogs refuse it).
  MessageBoxA(nullptr,
              "Ungültige Gruppenadresse 0/0/0 verbunden mit den Objekten:" + ungueltig +
                  "\n\nBitte eine gültige Gruppenadresse verbinden; das Gerät wird nicht programmiert.",
              GeraetName, MB_ICONERROR);
  return false;
}

bool TDeviceInstanz::UpdateGroupAddressFromId() {
  LOG_FKT("TDeviceInstanz::UpdateGroupAddressFromId");
  // Addresses may have changed in ETS since they were read.
  GrpAdrCache.clear();
  bool ok = true;
  std::string fehler;
  for (auto& [handle, objekt] : MapPointer) {
    if (!objekt || (objekt->GetTyp() != ncK472ObjektEts && objekt->GetTyp() != ncK472ObjektEtsWeitere)) continue;
    auto* basis = dynamic_cast<TObjektBasis*>(objekt);
    if (!basis) continue;
    // Every object is written whether or not its update succeeded; the errors are collected in
    // fehler and shown once at the end.
    if (!basis->UpdateAssociatedAddress(fehler)) ok = false;
    basis->Write(*GetDatenSatz(basis));
  }
  if (!ok)
    ShowDetailMessageBox(Spredit::Text(9115), "Vr386", fehler, QuellDatei, __LINE__,
                         "TDeviceInstanz::UpdateGroupAddressFromId", 16);
  return ok;
}

}  // namespace K47
