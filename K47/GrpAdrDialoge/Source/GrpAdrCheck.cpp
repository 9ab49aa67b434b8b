/*
 * Handles the import check's addresses: queueing new group addresses without duplicates, reading a
 * record's linked address, finding a sub group by address, creating the queued addresses and
 * rewriting links from Ist to Soll addresses. SollAdressenAnwenden resolves each Soll address once
 * against the sub groups, then rewrites the ETS object records and, after those are written back,
 * their child records.
 */
#include "GrpAdrCheck.h"

#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

#include <algorithm>
#include <memory>

namespace EtsObjektFeld = K472Felder::ObjektEts;

namespace K47 {

bool NeueGaEinreihen(TNeueGaListe& liste, const RecNewGroupAddr& neu) {
  LOG_FKT("NeueGaEinreihen");
  // An address already queued is refused, so the first name given for it stays.
  if (std::any_of(liste.begin(), liste.end(), [&](const RecNewGroupAddr& e) { return e.Adresse == neu.Adresse; }))
    return false;
  liste.push_back(neu);
  return true;
}

std::uint16_t LinkAdresse(const TDatenStruktur& r) {
  // A record without sub group id counts as unlinked, address 0, whatever its address field holds.
  return r.*EtsObjektFeld::SubGroupId != 0 ? static_cast<std::uint16_t>(r.*EtsObjektFeld::GruppenAdresse) : 0;
}

TIxarGrpAdrBasis* SubGruppe(const TGrpAdrMap& midSub, std::uint32_t adresse) {
  if (adresse == 0) return nullptr;
  for (const auto& [id, g] : midSub)
    if (auto* sub = dynamic_cast<TIxarGrpAdrSub*>(g); sub && sub->GetAdresse(0) == adresse) return sub;
  return nullptr;
}

bool NeueGaAnlegen(const TNeueGaListe& liste,
                   const std::function<bool(short main, short middle, short sub, const std::string& name)>& anlegen) {
  LOG_FKT("NeueGaAnlegen");
  for (const RecNewGroupAddr& e : liste)
    if (!anlegen(static_cast<short>((e.Adresse >> 11) & 15), static_cast<short>((e.Adresse >> 8) & 7),
                 static_cast<short>(e.Adresse & 255), e.Name))
      return false;
  return true;
}

namespace {

int Umschreiben(TDatenStruktur& r, const std::map<std::uint16_t, std::pair<std::uint16_t, int>>& neu) {
  const std::uint16_t ist = LinkAdresse(r);
  auto it = neu.find(ist);
  if (ist == 0 || it == neu.end()) return 0;
  const std::int32_t adresse = it->second.first;
  // A Soll address that resolved to no sub group arrives as 0 and clears the link, id included.
  const std::int32_t id = adresse ? it->second.second : 0;
  if (r.*EtsObjektFeld::GruppenAdresse == adresse && r.*EtsObjektFeld::SubGroupId == id) return 0;
  r.*EtsObjektFeld::GruppenAdresse = adresse;
  r.*EtsObjektFeld::SubGroupId = id;
  return 1;
}

}  // namespace

int SollAdressenAnwenden(TDatenManager<TDatenStruktur>& records, const TGaCheckMap& map, const TGrpAdrMap& midSub) {
  LOG_FKT("SollAdressenAnwenden");
  // Ist address -> (address to use, its sub-group id in this project).
  std::map<std::uint16_t, std::pair<std::uint16_t, int>> neu;
  for (const auto& [ist, info] : map) {
    TIxarGrpAdrBasis* sub = SubGruppe(midSub, info.SollAdresse);
    const std::uint16_t soll = sub ? static_cast<std::uint16_t>(info.SollAdresse) : 0;
    neu[static_cast<std::uint16_t>(ist)] = {soll, sub ? sub->GetEtsId() : 0};
  }
  if (neu.empty()) return 0;
  int geaendert = 0;
  std::unique_ptr<TDatenManager<TDatenStruktur>> objekte(records.Filter("Typ", std::int16_t{ncK472ObjektEts}));
  if (!objekte) return 0;
  // Handles are kept so that the children are filtered only after the objects' filter has been
  // released.
  std::vector<std::int32_t> handles;
  for (TDatenStruktur* r = objekte->GetFirst(); r; r = objekte->GetNext()) {
    geaendert += Umschreiben(*r, neu);
    handles.push_back(r->Handle);
  }
  objekte.reset();  // writes the objects' records back
  for (std::int32_t h : handles) {
    std::unique_ptr<TDatenManager<TDatenStruktur>> kinder(records.Filter("Parent", h));
    for (TDatenStruktur* r = kinder ? kinder->GetFirst() : nullptr; r; r = kinder->GetNext())
      if (r->Typ != ncK472ObjektEts) geaendert += Umschreiben(*r, neu);
  }
  return geaendert;
}

}  // namespace K47
