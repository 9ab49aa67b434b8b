// TDeviceInstanz, ETS side: the device information, the check of the
// device's communication objects against ETS, the conversion of ETS ids
// after an import or copy, and the import of reconstructed project data.
#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <IxarEtsDevice.h>
#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <Ordner.h>
#include <StdDialoge.h>
#include <SysUtils.h>
#include <Win1252.h>

#include <algorithm>
#include <map>
#include <set>

#include "CursorHourGlass.h"
#include "DaMoBasis.h"
#include "DevInst.h"
#include "FormMainBasis.h"
#include "Spredit.h"
#include "Sprmavuixaretsf.h"
#include "Sprmavuk472.h"

// The fields of a communication object mirrored from ETS.
namespace EtsObjektFeld = K472Felder::ObjektEts;

namespace K47 {

namespace {

const char* const QuellDatei = "DevInst";

template <typename R>
R Satz() {
  R r{};
  r.Size = static_cast<std::uint16_t>(sizeof(R));
  return r;
}

bool DreiStufen() { return !DM || DM->GetGrpAdrLevel() == 3; }

// The progress window of ETS, when there is one.
void Text(TEtsProgressDialog* d, const std::string& t) {
  if (d) d->EtsMeterSetText(t);
}
void Position(TEtsProgressDialog* d, int p) {
  if (d) d->EtsMeterSetPosition(p);
}
bool Abbruch(TEtsProgressDialog* d) { return d && d->EtsGetAbortFlag(); }

}  // namespace

std::unique_ptr<TDatenManager<TDatenStruktur>> TDeviceInstanz::AktuelleDatensaetze() {
  LOG_FKT("TDeviceInstanz::AktuelleDatensaetze");
  TMemoryStream leer;
  auto daten = std::make_unique<TDatenManager<TDatenStruktur>>(&leer);
  CopyStrukturDatenToDB(daten.get(), nullptr);
  if (daten->Count() > 0) return daten;
  // A device instance that fills only the stored data: take the records
  // from the DB section it writes.
  TMemoryStream blob, db;
  CopyStrukturDatenToDB(nullptr, &blob);
  ParseData(&blob, &db, SectionDB);
  return std::make_unique<TDatenManager<TDatenStruktur>>(&db);
}

// ============================================================ device information

std::uint16_t TDeviceInstanz::GetPhysAddr(int deviceId) {
  LOG_FKT("TDeviceInstanz::GetPhysAddr");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return 0;
  auto device = Satz<DAL_DEVICE>();
  if (cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, device) != DAL_OK) return 0;
  auto line = Satz<DAL_LINE>();
  if (cdi->DalGetLineData(DAL_BY_ID, device.LineId, -1, line) != DAL_OK) return 0;
  auto area = Satz<DAL_AREA>();
  if (cdi->DalGetAreaData(DAL_BY_ID, line.AreaId, -1, area) != DAL_OK) return 0;
  return static_cast<std::uint16_t>((area.AreaNumber << 12) | (line.LineNumber << 8) | device.DeviceAddress);
}

bool TastenAnzahlGueltig(std::int32_t tasten) { return tasten >= 1 && tasten <= 14; }

std::string TastenAnzahlFehler(std::int32_t tasten) {
  return "Ungültige Tastenanzahl in ETS-Parameter 61: " + std::to_string(tasten) + " (1 bis 14)";
}

bool TDeviceInstanz::TastenAnzahlPruefen() {
  LOG_FKT("TDeviceInstanz::TastenAnzahlPruefen");
  std::int32_t tasten = 0;
  TEtsDeviceParam* param = GetEtsDeviceParam();
  // 0 buttons is no device to make: CreateNewDevice ends on it by itself.
  if (!param || param->GetDeviceParamData(61, tasten) != 0 || tasten == 0 || TastenAnzahlGueltig(tasten))
    return true;
  MessageBoxA(nullptr, TastenAnzahlFehler(tasten), "Fehler", MB_ICONSTOP);
  return false;
}

tagRecDeviceEtsInfo& TDeviceInstanz::GetDeviceEtsInfo(tagRecDeviceEtsInfo& info) {
  LOG_FKT("TDeviceInstanz::GetDeviceEtsInfo");
  tagRecDeviceEtsInfo neu;
  TEts2Cdi* cdi = Cdi();
  if (cdi && cdi->ConnectionLost() && EtsInfoGelesen) {
    info = *EtsInfoGelesen;
    return info;
  }
  auto device = Satz<DAL_DEVICE>();
  if (cdi && cdi->DalGetDeviceData(DAL_BY_ID, DeviceId, -1, -1, -1, -1, device) == DAL_OK) {
    neu.DeviceText198 = Win1252Feld(device.Name);
    neu.DeviceText34 = Win1252Feld(device.Description);
    auto projekt = Satz<DAL_PROJECT>();
    if (cdi->DalGetProjectData(DAL_BY_ID, device.ProjectId, projekt) == DAL_OK)
      neu.ProjectText = Win1252Feld(projekt.Name);
  }
  neu.PhysAdr = GetPhysAdr(DeviceId);
  std::int32_t typ = 0;
  if (GetEtsDeviceParam()->GetDeviceParamData(60, typ) != 0) {
    const std::string text = "GetDeviceParamData(donTypenNummer)\nFile: " + std::string(QuellDatei) +
                             "\nLine: " + std::to_string(__LINE__) + "\n";
    MessageBoxA(nullptr, text, "DeviceInstanz::GetDeviceEtsInfo-Error", MB_ICONERROR);
    throw Exception(text);
  }
  neu.TypNummerText = std::to_string(typ);
  neu.TypNummer = typ;
  info = neu;
  EtsInfoGelesen = neu;
  return info;
}

bool TDeviceInstanz::ReconstructionItToolImport(TMemoryStream* stream, TEtsProgressDialog* dialog) {
  LOG_FKT("TDeviceInstanz::ReconstructionItToolImport");
  if (!stream) return false;
  bool ergebnis = true;
  try {
    Text(dialog, Spredit::Text(9174));
    Position(dialog, 10);
    if (Abbruch(dialog)) return false;

    // The rebuilt data are read and checked first: data that cannot be
    // loaded must not cost the device its objects in ETS.
    TMemoryStream db, version;
    if (!ParseData(stream, &version, SectionVersion) || !ParseData(stream, &db, SectionDB)) return false;
    TDatenManager<TDatenStruktur> neu(&db);

    auto alt = AktuelleDatensaetze();
    std::unique_ptr<TDatenManager<TDatenStruktur>> alteObjekte(alt->Filter("Typ", std::int16_t{ncK472ObjektEts}));
    for (TDatenStruktur* r = alteObjekte ? alteObjekte->GetFirst() : nullptr; r; r = alteObjekte->GetNext())
      if (!AddEtsObjectByDisplayOrder(static_cast<std::uint16_t>(r->*EtsObjektFeld::DisplayOrder), 0, false, nullptr,
                                      0))
        MessageBoxA(nullptr,
                    Sprmavuk472::Text(11055) + "\n" + Sprmavuixaretsf::Text(1020) + ": " + r->Name + "\n" +
                        Sprmavuixaretsf::Text(1019) + ": " + std::to_string(r->*EtsObjektFeld::ObjektNummer),
                    Spredit::Text(9018), MB_ICONWARNING);
    alteObjekte.reset();

    TEtsDeviceParam* param = GetEtsDeviceParam();
    std::unique_ptr<TDatenManager<TDatenStruktur>> neueObjekte(neu.Filter("Typ", std::int16_t{ncK472ObjektEts}));
    for (TDatenStruktur* r = neueObjekte ? neueObjekte->GetFirst() : nullptr; r; r = neueObjekte->GetNext()) {
      std::list<tagDAL_OBJECT_INFO> info;
      const auto displayOrder = static_cast<std::uint16_t>(r->*EtsObjektFeld::DisplayOrder);
      const std::int32_t wert = r->*EtsObjektFeld::ParameterWert;
      if (!CheckObjectParamResult(param->SetDeviceParamData(displayOrder, wert, info), displayOrder, wert))
        ergebnis = false;
    }
    neueObjekte.reset();

    ClearDatenStream();
    DatenStream->Write(stream->Memory(), stream->Size());
    if (!InitData()) throw Exception("ReconstructionItToolImport: InitData");

    Text(dialog, Spredit::Text(9175));
    Position(dialog, 15);
    if (Abbruch(dialog)) return false;
    LoadGrpAdr();

    Text(dialog, Spredit::Text(9030));
    Position(dialog, 20);
    if (Abbruch(dialog)) return false;
    if (!KonvertEtsIds(0, dialog)) throw Exception("ReconstructionItToolImport: KonvertEtsIds");
    if (!LinkRebuiltObjectsInEts()) ergebnis = false;
  } catch (const std::exception& e) {
    LogFktStart("TDeviceInstanz::ReconstructionItToolImport", 9, __FILE__, __LINE__, e.what());
    ergebnis = false;
  }
  return ergebnis;
}

// The rebuilt objects' links exist in their records only: ETS's links went
// with the device's old objects, which the import removed. Each rebuilt
// object is linked in ETS as its records say, in their order (the first link
// sends), so that the project and the next download see the links the device
// held. A link that ETS refuses is reported and answers false; the others
// are still made.
bool TDeviceInstanz::LinkRebuiltObjectsInEts() {
  LOG_FKT("TDeviceInstanz::LinkRebuiltObjectsInEts");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return false;
  bool ergebnis = true;
  auto daten = AktuelleDatensaetze();
  std::unique_ptr<TDatenManager<TDatenStruktur>> objekte(daten->Filter("Typ", std::int16_t{ncK472ObjektEts}));
  for (TDatenStruktur* r = objekte ? objekte->GetFirst() : nullptr; r; r = objekte->GetNext()) {
    TDataBasis* basis = nullptr;
    if (!GetDataPointer(r->Handle, basis)) continue;
    auto* objekt = dynamic_cast<TEtsObjekt*>(basis);
    if (!objekt) continue;
    for (const auto& link : objekt->GetSubGroupLinks()) {
      if (cdi->CoLinkObjectToSubGroup(objekt->GetDevObjId(), link.SubGroupId, -1, false, true, true) != 1) {
        MessageBoxA(nullptr, Spredit::Text(9050) + "\n" + objekt->GetName(true), Spredit::Text(9070),
                    MB_ICONWARNING);
        ergebnis = false;
        continue;
      }
      TIxarGrpAdrBasis* gruppe = nullptr;
      if (GetGrpAdrDataPointer(link.SubGroupId, gruppe))
        if (auto* sub = dynamic_cast<TIxarGrpAdrSub*>(gruppe); sub && sub->GetSubAdrTyp() == -1)
          sub->SetSubAdrTyp(objekt->GetEtsObjektTyp());
    }
  }
  return ergebnis;
}

// ============================================================ import, copy, id conversion

bool TDeviceInstanz::IxarCdiImport(TMemoryStream* stream, TEtsProgressDialog* dialog) {
  LOG_FKT("TDeviceInstanz::IxarCdiImport");
  if (!stream) return false;
  Position(dialog, 10);
  if (Abbruch(dialog)) return false;
  // Data without a complete DB section holding the device (an empty or cut
  // file, a section emptied) would load as a device without records and
  // replace the stored data by nothing; they are refused before the device
  // changes, as the user's import does.
  TMemoryStream db;
  if (!ImportAbschnittDB(stream, &db, "Import")) return false;
  ClearDatenStream();
  DatenStream->Write(stream->Memory(), stream->Size());
  if (!InitData()) return false;
  Text(dialog, Spredit::Text(9175));
  Position(dialog, 15);
  if (Abbruch(dialog)) return false;
  GetGrpAdrFromServer();
  LoadGrpAdr();
  Text(dialog, Spredit::Text(9030));
  Position(dialog, 20);
  if (Abbruch(dialog)) return false;
  return KonvertEtsIds(0, dialog);
}

bool TDeviceInstanz::IxarCdiCopy(TMemoryStream* stream, bool, TEtsProgressDialog* dialog) {
  LOG_FKT("TDeviceInstanz::IxarCdiCopy");
  if (!stream) return false;
  Position(dialog, 10);
  if (Abbruch(dialog)) return false;
  ClearDatenStream();
  DatenStream->Write(stream->Memory(), stream->Size());
  if (!InitData()) return false;
  Text(dialog, Spredit::Text(9175));
  Position(dialog, 15);
  GetGrpAdrFromServer();
  Text(dialog, Spredit::Text(9030));
  Position(dialog, 20);
  return KonvertEtsIds(1, dialog);
}

bool TDeviceInstanz::KonvertEtsIds(int mode, TEtsProgressDialog* dialog) {
  LOG_FKT("TDeviceInstanz::KonvertEtsIds");
  int position = 21;
  if (dialog) dialog->EtsMeterSetText1(Spredit::Text(9037));
  Position(dialog, position++);
  if (Abbruch(dialog)) return false;
  if (auto* system = dynamic_cast<TSystem*>(Device)) {
    system->SetDeviceId(DeviceId);
    Device->Write(*GetDatenSatz(Device));
  }
  if (dialog) dialog->EtsMeterSetText1(Spredit::Text(9219));
  Position(dialog, position++);
  if (Abbruch(dialog)) return false;

  auto daten = AktuelleDatensaetze();
  std::unique_ptr<TDatenManager<TDatenStruktur>> objekte(daten->Filter("Typ", std::int16_t{ncK472ObjektEts}));
  std::list<DAL_DEVICE_PARAM> etsParameter;
  std::list<DAL_DEVICE_OBJECT> etsObjekte;
  CreateEtsDBList(etsParameter, etsObjekte);

  bool ergebnis = true;
  for (TDatenStruktur* r = objekte ? objekte->GetFirst() : nullptr; r; r = objekte->GetNext()) {
    TDataBasis* basis = nullptr;
    if (!GetDataPointer(r->Handle, basis)) continue;
    auto* objekt = dynamic_cast<TEtsObjekt*>(basis);
    if (!objekt) continue;
    const std::string name = objekt->GetName(true);
    if (dialog) dialog->EtsMeterSetText2(name);
    Position(dialog, position++);
    if (Abbruch(dialog)) return false;
    int paramId = 0, objId = 0, commId = 0;
    if (!GetEtsIdFromObjNr(etsParameter, etsObjekte, paramId, objId, commId,
                           static_cast<std::uint8_t>(objekt->GetObjectType() - 1), objekt->GetObjektNummer())) {
      MessageBoxA(nullptr, Spredit::Text(9122) + "\n" + name, Spredit::Text(9048), 0);
      ergebnis = false;
      break;
    }
    objekt->SetCommObjId(commId);
    objekt->SetDevObjId(objId);
    objekt->SetDevParamId(paramId);
    if (mode == 0) {
      bool fehlt = false;
      if (!KonvertEtsGAIds(objekt, fehlt) || (fehlt && !UnlinkUnknownGA(objekt))) {
        ergebnis = false;
        break;
      }
    } else {
      LinkEtsAssociationToObjekt(objekt);
    }
    objekt->Write(*GetDatenSatz(objekt));
  }
  return ergebnis;
}

bool TDeviceInstanz::KonvertEtsGAIds(TEtsObjekt* objekt, bool& adresseFehlt) {
  LOG_FKT("TDeviceInstanz::KonvertEtsGAIds");
  if (!objekt) return false;
  const auto links = objekt->GetSubGroupLinks();
  objekt->ClearAllSubGroupLink();
  adresseFehlt = false;
  std::vector<RecGroupAddress> neu;
  for (const auto& link : links) {
    auto it = std::find_if(GrpAdrMap.begin(), GrpAdrMap.end(), [&](const auto& e) {
      auto* sub = dynamic_cast<TIxarGrpAdrSub*>(e.second);
      return sub && sub->GetAdresse(0) == link.Adresse;
    });
    if (it != GrpAdrMap.end()) {
      neu.push_back({it->second->GetEtsId(), link.Adresse});
    } else {
      MessageBoxA(nullptr,
                  Spredit::Text(9138) + "\n" + GetGroupAddressString(link.Adresse, DreiStufen()) + "\n" +
                      Spredit::Text(9141) + ": " + objekt->GetName(true),
                  Spredit::Text(9048), 0);
      adresseFehlt = true;
    }
  }
  for (const RecGroupAddress& a : neu) objekt->AddSubGroupLink(a.SubGroupId, a.GroupAddress, false);
  return true;
}

bool TDeviceInstanz::UnlinkUnknownGA(TEtsObjekt* objekt) {
  LOG_FKT("TDeviceInstanz::UnlinkUnknownGA");
  TEts2Cdi* cdi = Cdi();
  if (!objekt || !cdi) return false;
  std::vector<int> subs;
  auto link = Satz<DAL_SUB_TO_OBJECT>();
  for (int mode = DAL_FIRST; cdi->DalGetSubgroupToObjectData(mode, -1, -1, objekt->GetDevObjId(), link) == DAL_OK;
       mode = DAL_NEXT)
    subs.push_back(link.SubgroupId);
  for (int sub : subs) {
    if (objekt->ExistSubGroupId(sub)) continue;
    if (!UnLinkFromSubGroup(sub, objekt->GetDevObjId())) {
      MessageBoxA(nullptr, Spredit::Text(9105) + "\n" + objekt->GetName(true), Spredit::Text(9048), MB_ICONERROR);
      return false;
    }
  }
  return true;
}

bool TDeviceInstanz::LinkEtsAssociationToObjekt(TEtsObjekt* objekt) {
  LOG_FKT("TDeviceInstanz::LinkEtsAssociationToObjekt");
  if (objekt) objekt->ClearAllSubGroupLink();
  return true;
}

bool TDeviceInstanz::KonvertEtsGAId(int& subgroupId, std::uint16_t adresse, std::string& fehler, int objektTyp) {
  LOG_FKT("TDeviceInstanz::KonvertEtsGAId");
  for (auto& [id, objekt] : GrpAdrMap) {
    auto* sub = dynamic_cast<TIxarGrpAdrSub*>(objekt);
    if (!sub || sub->GetAdresse(0) != adresse) continue;
    subgroupId = sub->GetEtsId();
    if (sub->GetSubAdrTyp() == -1 || sub->GetSubAdrTyp() == objektTyp - 1) return true;
    fehler = Spredit::Text(9138) + "\n" + GetGroupAddressString(adresse, DreiStufen()) + "\n" + Spredit::Text(9248);
    return false;
  }
  fehler = Spredit::Text(9140) + "\n" + Spredit::Text(9294) + ": " + GetGroupAddressString(adresse, true);
  return false;
}

// ============================================================ object check

bool TDeviceInstanz::CreateEtsDBList(std::list<DAL_DEVICE_PARAM>& parameter, std::list<DAL_DEVICE_OBJECT>& objekte) {
  LOG_FKT("TDeviceInstanz::CreateEtsDBList");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return true;
  auto objekt = Satz<DAL_DEVICE_OBJECT>();
  int r = DAL_OK;
  for (int mode = DAL_FIRST; (r = cdi->DalGetDeviceObjectData(mode, -1, DeviceId, objekt)) == DAL_OK;
       mode = DAL_NEXT)
    objekte.push_back(objekt);
  if (r != DAL_END) return false;
  auto param = Satz<DAL_DEVICE_PARAM>();
  for (int mode = DAL_FIRST; (r = cdi->DalGetDeviceParamData(mode, -1, DeviceId, param)) == DAL_OK; mode = DAL_NEXT)
    parameter.push_back(param);
  return r == DAL_END;
}

bool TDeviceInstanz::GetEtsIdFromObjNr(const std::list<DAL_DEVICE_PARAM>& parameter,
                                       const std::list<DAL_DEVICE_OBJECT>& objekte, int& deviceParamId,
                                       int& deviceObjectId, int& commObjectId, std::uint8_t typCode,
                                       std::int32_t objektNummer) {
  LOG_FKT("TDeviceInstanz::GetEtsIdFromObjNr");
  return EtsObjektSuchen(parameter, objekte, typCode, objektNummer, nullptr, deviceParamId, deviceObjectId,
                         commObjectId);
}

bool TDeviceInstanz::EtsObjektSuchen(
    const std::list<DAL_DEVICE_PARAM>& parameter, const std::list<DAL_DEVICE_OBJECT>& objekte, std::uint8_t typCode,
    std::int32_t objektNummer, const std::function<bool(const DAL_DEVICE_OBJECT&, const DAL_COMM_OBJECT&)>& passt,
    int& deviceParamId, int& deviceObjectId, int& commObjectId) {
  LOG_FKT("TDeviceInstanz::EtsObjektSuchen");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return false;
  for (const DAL_DEVICE_OBJECT& o : objekte) {
    if (o.ObjectNumber != objektNummer || o.Present <= 0 || o.ObjectType != typCode) continue;
    auto comm = Satz<DAL_COMM_OBJECT>();
    if (cdi->DalGetCommunicationObjectData(DAL_BY_ID, o.CommObjectId, -1, -1, comm) != DAL_OK) continue;
    if (passt && !passt(o, comm)) continue;
    auto p = std::find_if(parameter.begin(), parameter.end(),
                          [&](const DAL_DEVICE_PARAM& e) { return e.ParameterId == comm.ParameterId; });
    if (p == parameter.end()) continue;
    deviceParamId = p->DeviceParamId;
    deviceObjectId = o.DeviceObjectId;
    commObjectId = o.CommObjectId;
    return true;
  }
  return false;
}

bool TDeviceInstanz::GetObjectNrFromParameterId(std::int32_t parameterId, std::int32_t wert,
                                                std::int32_t& objektNummer,
                                                const std::list<DAL_DEVICE_OBJECT>& objekte) {
  LOG_FKT("TDeviceInstanz::GetObjectNrFromParameterId");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return false;
  auto comm = Satz<DAL_COMM_OBJECT>();
  for (int mode = DAL_FIRST; cdi->DalGetCommunicationObjectData(mode, -1, parameterId, -1, comm) == DAL_OK;
       mode = DAL_NEXT) {
    if (wert != comm.ParameterValue) continue;
    for (const DAL_DEVICE_OBJECT& o : objekte)
      if (o.CommObjectId == comm.CommObjectId) {
        objektNummer = o.ObjectNumber;
        return true;
      }
  }
  return false;
}

// ============================================================ the stored data and ETS at an open

bool TDeviceInstanz::EtsKonfiguration(int& objekte, int& links, int& eigeneFlags) {
  LOG_FKT("TDeviceInstanz::EtsKonfiguration");
  objekte = links = eigeneFlags = 0;
  TEts2Cdi* cdi = Cdi();
  std::list<DAL_DEVICE_PARAM> parameter;
  std::list<DAL_DEVICE_OBJECT> etsObjekte;
  if (!CreateEtsDBList(parameter, etsObjekte)) return false;
  for (const DAL_DEVICE_OBJECT& o : etsObjekte) {
    if (o.Present <= 0) continue;
    ++objekte;
    std::vector<TEtsLink> l;
    if (!LiesEtsLinks(o.DeviceObjectId, l)) return false;
    links += static_cast<int>(l.size());
    auto komm = Satz<DAL_COMM_OBJECT>();
    if (!cdi || cdi->DalGetCommunicationObjectData(DAL_BY_ID, o.CommObjectId, -1, -1, komm) != DAL_OK) return false;
    if (o.CommFlag != komm.CommFlag || o.ReadFlag != komm.ReadFlag || o.WriteFlag != komm.WriteFlag ||
        o.TransFlag != komm.TransFlag || o.UpdateFlag != komm.UpdateFlag)
      ++eigeneFlags;
  }
  return true;
}

bool TDeviceInstanz::KommObjektDesObjekts(const DAL_COMM_OBJECT& comm, const TEtsObjekt& objekt) {
  TEts2Cdi* cdi = Cdi();
  if (!cdi || comm.ParameterValue != objekt.GetParameterValue()) return false;
  auto definition = Satz<DAL_PARAMETER>();
  return cdi->DalGetParameterData(DAL_BY_ID, comm.ParameterId, -1, -1, definition) == DAL_OK &&
         definition.DisplayOrder == objekt.GetDisplayOrder();
}

bool TDeviceInstanz::EtsObjektDesObjekts(const std::list<DAL_DEVICE_PARAM>& parameter,
                                         const std::list<DAL_DEVICE_OBJECT>& etsObjekte, const std::set<int>& vergeben,
                                         const TEtsObjekt& objekt, int& deviceParamId, int& deviceObjectId,
                                         int& commObjectId) {
  LOG_FKT("TDeviceInstanz::EtsObjektDesObjekts");
  // Under one number the product has several communication objects (a
  // button's functions, another button's or rocker's object): only the
  // object's own is its ETS object.
  const auto passt = [&](const DAL_DEVICE_OBJECT& o, const DAL_COMM_OBJECT& comm) {
    return !vergeben.count(o.DeviceObjectId) && KommObjektDesObjekts(comm, objekt);
  };
  return EtsObjektSuchen(parameter, etsObjekte, static_cast<std::uint8_t>(objekt.GetObjectType() - 1),
                         objekt.GetObjektNummer(), passt, deviceParamId, deviceObjectId, commObjectId);
}

bool TDeviceInstanz::EtsObjektStimmt(const TEtsObjekteNachId& etsObjekte, const TEtsObjekt& objekt,
                                     int* parameterId) {
  TEts2Cdi* cdi = Cdi();
  if (!cdi || !EtsIdAktuell(etsObjekte, objekt)) return false;
  const DAL_DEVICE_OBJECT& o = *etsObjekte.at(objekt.GetDevObjId());
  auto comm = Satz<DAL_COMM_OBJECT>();
  if (o.ObjectType != static_cast<std::uint8_t>(objekt.GetObjectType() - 1) ||
      cdi->DalGetCommunicationObjectData(DAL_BY_ID, o.CommObjectId, -1, -1, comm) != DAL_OK ||
      !KommObjektDesObjekts(comm, objekt))
    return false;
  if (parameterId) *parameterId = comm.ParameterId;
  return true;
}

bool TDeviceInstanz::EtsLinksUebernehmen(TEtsObjekt* objekt, int deviceObjectId) {
  LOG_FKT("TDeviceInstanz::EtsLinksUebernehmen");
  std::vector<TEtsLink> links;
  if (!objekt || !LiesEtsLinks(deviceObjectId, links)) return false;
  const std::size_t vorher = objekt->GetSubGroupLinks().size();
  objekt->ClearAllSubGroupLink();
  // The sending link first; a link whose group address ETS cannot tell is
  // left out, as the open's association update leaves it out (and says so).
  for (bool sendend : {true, false})
    for (const TEtsLink& l : links) {
      RecGroupAddress adresse;
      std::string fehler;
      if (l.Sendend == sendend && GetSubGroupAddressInfo(l.SubGroupId, adresse, fehler))
        objekt->AddSubGroupLink(l.SubGroupId, adresse.GroupAddress, false);
    }
  if (objekt->GetSubGroupLinks().size() != vorher) SetzeKnotenBild(objekt);
  return true;
}

void TDeviceInstanz::EtsIdsAbgleichen() {
  LOG_FKT("TDeviceInstanz::EtsIdsAbgleichen");
  if (!Cdi()) return;
  std::list<DAL_DEVICE_PARAM> parameter;
  std::list<DAL_DEVICE_OBJECT> etsObjekte;
  // A read that ETS refused tells nothing about its objects: nothing
  // changes.
  if (!CreateEtsDBList(parameter, etsObjekte)) return;
  const TEtsObjekteNachId bekannt = EtsObjekteNachId(etsObjekte);
  // The ETS objects that objects name already are taken. An object whose
  // ETS object is not its own (ETS does not know its id, or knows it for
  // another number or another communication object: ETS made its object
  // anew when a change was given back, and the session may have ended
  // without storing the data) takes ETS's object of its number and its
  // communication object that no other object names.
  std::set<int> vergeben;
  std::vector<TEtsObjekt*> fremd;
  for (const auto& [handle, objekt] : MapPointer) {
    auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
    if (!ets) continue;
    if (EtsIdAktuell(bekannt, *ets)) vergeben.insert(ets->GetDevObjId());
    if (!EtsObjektStimmt(bekannt, *ets)) fremd.push_back(ets);
  }
  for (TEtsObjekt* ets : fremd) {
    // No such object (none, or one of another communication object under
    // the number): the object keeps its ids and links, and the open says
    // the disagreement.
    int paramId = 0, objId = 0, commId = 0;
    if (!EtsObjektDesObjekts(parameter, etsObjekte, vergeben, *ets, paramId, objId, commId)) continue;
    // ETS holds the links (a user links in ETS while the program is
    // closed): the object takes them, and ETS keeps them all.
    if (!EtsLinksUebernehmen(ets, objId)) continue;
    vergeben.insert(objId);
    LogFktStart("TDeviceInstanz::EtsIdsAbgleichen", 0, __FILE__, __LINE__,
                "object " + std::to_string(ets->GetObjektNummer()) + ": device object " +
                    std::to_string(ets->GetDevObjId()) + " -> " + std::to_string(objId));
    ets->SetCommObjId(commId);
    ets->SetDevObjId(objId);
    ets->SetDevParamId(paramId);
    ets->Write(*GetDatenSatz(ets));
  }
}

std::optional<std::string> TDeviceInstanz::EtsUneinigkeit() {
  LOG_FKT("TDeviceInstanz::EtsUneinigkeit");
  TEts2Cdi* cdi = Cdi();
  if (!cdi) return std::string();
  std::list<DAL_DEVICE_PARAM> parameter;
  std::list<DAL_DEVICE_OBJECT> etsObjekte;
  // A read that ETS refused is no empty list: nothing can be said of the
  // objects.
  if (!CreateEtsDBList(parameter, etsObjekte)) return std::nullopt;
  const TEtsObjekteNachId bekannt = EtsObjekteNachId(etsObjekte);
  // By object number, each list in its order.
  std::multimap<int, std::string> ohneEts, ohneSatz;
  std::set<int> mitSatz;
  // One rule for every id: an object agrees with ETS where ETS holds its
  // own communication object under its id; an id that ETS knows for
  // another one names an object without a record.
  for (const auto& [handle, objekt] : MapPointer) {
    auto* ets = dynamic_cast<TEtsObjekt*>(objekt);
    if (!ets) continue;
    if (EtsObjektStimmt(bekannt, *ets))
      mitSatz.insert(ets->GetDevObjId());
    else
      ohneEts.emplace(ets->GetObjektNummer(), ets->GetName(false));
  }
  for (const auto& [id, o] : bekannt) {
    if (mitSatz.count(id)) continue;
    auto comm = Satz<DAL_COMM_OBJECT>();
    std::string name;
    if (cdi->DalGetCommunicationObjectData(DAL_BY_ID, o->CommObjectId, -1, -1, comm) == DAL_OK) {
      name = Win1252Feld(comm.Name);
      const std::string funktion = Win1252Feld(comm.Function);
      if (!funktion.empty()) name += " [" + funktion + "]";
    }
    ohneSatz.emplace(o->ObjectNumber, name);
  }
  std::string text;
  auto liste = [&text](const char* kopf, const std::multimap<int, std::string>& objekte) {
    if (objekte.empty()) return;
    text += (text.empty() ? "" : "\n\n") + std::string(kopf);
    for (const auto& [nummer, name] : objekte) text += "\n" + std::to_string(nummer) + " " + name;
  };
  liste("Objekte der ETS ohne gespeicherte Daten:", ohneSatz);
  liste("Gespeicherte Objekte ohne Objekt in der ETS:", ohneEts);
  return text;
}

namespace {

std::string UneinigText(const std::string& befund) {
  return "Die gespeicherten Daten des Gerätes und die ETS stimmen nicht überein.\n\n" + befund +
         "\n\nBitte überprüfen Sie die ETS-Datenbank; bis dahin wird das Gerät nicht programmiert.";
}

// What EtsUneinigkeit's answer says to the user: empty where the records
// and ETS agree.
std::string AbgleichText(const std::optional<std::string>& befund) {
  if (!befund)
    return EtsObjekteUnlesbarText() +
           " Ob die gespeicherten Daten des Gerätes und die ETS übereinstimmen, ist nicht bekannt.\n\nBitte "
           "überprüfen Sie die ETS-Datenbank; bis dahin wird das Gerät nicht programmiert.";
  return befund->empty() ? std::string() : UneinigText(*befund);
}

}  // namespace

TEtsObjekteNachId EtsObjekteNachId(const std::list<DAL_DEVICE_OBJECT>& objekte) {
  TEtsObjekteNachId nachId;
  for (const DAL_DEVICE_OBJECT& o : objekte)
    if (o.Present > 0) nachId.emplace(o.DeviceObjectId, &o);
  return nachId;
}

bool EtsIdAktuell(const TEtsObjekteNachId& etsObjekte, const TEtsObjekt& objekt) {
  const auto da = etsObjekte.find(objekt.GetDevObjId());
  return da != etsObjekte.end() && da->second->ObjectNumber == objekt.GetObjektNummer();
}

std::string EtsObjekteUnlesbarText() { return "Die ETS konnte die Objekte des Gerätes nicht lesen."; }

void TDeviceInstanz::AbgleichMelden() {
  LOG_FKT("TDeviceInstanz::AbgleichMelden");
  AbgleichGemeldet = AbgleichText(EtsUneinigkeit());
  if (!AbgleichGemeldet.empty()) MessageBoxA(nullptr, AbgleichGemeldet, Spredit::Text(9048), MB_ICONERROR);
}

bool TDeviceInstanz::DatenStimmenMitEts() {
  LOG_FKT("TDeviceInstanz::DatenStimmenMitEts");
  const std::string text = AbgleichText(EtsUneinigkeit());
  if (text.empty()) return true;
  if (text != AbgleichGemeldet) {
    MessageBoxA(nullptr, text, Spredit::Text(9048), MB_ICONERROR);
    AbgleichGemeldet = text;
  }
  return false;
}

bool TDeviceInstanz::EtsObjektCheck() {
  LOG_FKT("TDeviceInstanz::EtsObjektCheck");
  TCursorHourGlass::SetScreenCursor(crDefault);
  RecDlgProgress fortschritt;
  fortschritt.Caption = Spredit::Text(9051);
  fortschritt.Text = Spredit::Text(9173);
  fortschritt.Maximum = 3;
  StartDlgProgress(fortschritt);
  fortschritt.Text = Spredit::Text(9174);
  SetDlgProgress(1, fortschritt);

  std::set<std::int32_t> nummern;
  {
    auto daten = AktuelleDatensaetze();
    std::unique_ptr<TDatenManager<TDatenStruktur>> objekte(daten->Filter("Typ", std::int16_t{ncK472ObjektEts}));
    for (TDatenStruktur* r = objekte ? objekte->GetFirst() : nullptr; r; r = objekte->GetNext())
      nummern.insert(r->*EtsObjektFeld::ObjektNummer);
  }
  std::list<DAL_DEVICE_PARAM> parameter;
  std::list<DAL_DEVICE_OBJECT> etsObjekte;
  // A read that ETS refused is no empty device: no object is reported as
  // missing, and nothing is switched off.
  if (!CreateEtsDBList(parameter, etsObjekte)) {
    StopDlgProgress();
    TCursorHourGlass::SetScreenCursor(crDefault);
    MessageBoxA(nullptr, EtsObjekteUnlesbarText() + "\n\nBitte überprüfen Sie die ETS-Datenbank.", Spredit::Text(9051),
                MB_ICONERROR);
    return true;
  }
  fortschritt.Maximum += static_cast<int>(nummern.size());
  fortschritt.Text = Spredit::Text(9020);
  SetDlgProgress(2, fortschritt);

  // ETS shows an object while the device parameter that brings it (by its
  // field `feld`, the id) has a value above 0.
  const auto gezeigt = [&parameter](auto feld, std::int32_t id) {
    auto p =
        std::find_if(parameter.begin(), parameter.end(), [&](const DAL_DEVICE_PARAM& e) { return e.*feld == id; });
    return p != parameter.end() && p->Value > 0;
  };
  // The device's objects by number: a number the device holds objects of
  // is there when each of them agrees with ETS as the open and the
  // downloads have it (ETS holds its own communication object under its
  // id), so that the check never calls a disagreement success.
  std::map<std::int32_t, std::vector<const TEtsObjekt*>> lebend;
  for (const auto& [handle, objekt] : MapPointer)
    if (const auto* ets = dynamic_cast<const TEtsObjekt*>(objekt)) lebend[ets->GetObjektNummer()].push_back(ets);
  const TEtsObjekteNachId bekannt = EtsObjekteNachId(etsObjekte);

  unsigned char zustand = 0;
  for (std::int32_t n : nummern) {
    bool da = false;
    if (const auto l = lebend.find(n); l != lebend.end()) {
      da = std::all_of(l->second.begin(), l->second.end(), [&](const TEtsObjekt* o) {
        int parameterId = 0;
        return EtsObjektStimmt(bekannt, *o, &parameterId) && gezeigt(&DAL_DEVICE_PARAM::ParameterId, parameterId);
      });
    } else {
      // A record without a live object (an instance that keeps only its
      // records): any object of the number under a type code.
      for (int typ = 0; typ <= 15 && !da; ++typ) {
        int paramId = 0, objId = 0, commId = 0;
        da = GetEtsIdFromObjNr(parameter, etsObjekte, paramId, objId, commId, static_cast<std::uint8_t>(typ), n) &&
             gezeigt(&DAL_DEVICE_PARAM::DeviceParamId, paramId);
      }
    }
    if (!da) {
      MessageBoxA(nullptr, Spredit::Text(9110) + std::to_string(n) + "\n\n" + Spredit::Text(9104),
                  Spredit::Text(9048), MB_ICONERROR);
      zustand = 1;
    }
  }
  SetDlgProgress(3, fortschritt);

  TEts2Cdi* cdi = Cdi();
  for (const DAL_DEVICE_PARAM& p : parameter) {
    if (p.Value <= 0) continue;
    std::int32_t n = 0;
    if (!GetObjectNrFromParameterId(p.ParameterId, p.Value, n, etsObjekte) || GetObjectFromObjectNr(n)) continue;
    std::string text = Spredit::Text(9109) + std::to_string(n);
    const int r = cdi ? cdi->CoSetDeviceParameterValueLong(p.DeviceParamId, 0, false, false) : 0;
    if (r == 1 || r == 2) {
      MessageBoxA(nullptr, text + "\n\n" + Spredit::Text(9035), Spredit::Text(9051), MB_ICONWARNING);
      zustand = 2;
    } else {
      MessageBoxA(nullptr, text + "\n\n" + Spredit::Text(9104), Spredit::Text(9048), MB_ICONERROR);
      zustand = 1;
    }
  }
  StopDlgProgress();
  TCursorHourGlass::SetScreenCursor(crDefault);

  if (zustand == 0)
    MessageBoxA(nullptr, Spredit::Text(9033), Spredit::Text(9051), 0);
  else if (zustand == 2)
    MessageBoxA(nullptr, Spredit::Text(9034), Spredit::Text(9051), MB_ICONWARNING);
  else
    MessageBoxA(nullptr, Spredit::Text(9104), Spredit::Text(9051), MB_ICONERROR);
  return true;
}

}  // namespace K47
