/*
 * Keeps a communication object's sub-group links in memory and maps them onto the record store.
 * Write puts the first link into the main record and each further link into a secondary record
 * from GetNewNebenDatensatz, chained behind it. InitFromDB walks that chain back into the list.
 * Every insertion goes through AddSubGroupLink, so a sub-group id appears at most once, even when
 * the stored records repeat one.
 */
#include "ObjektBasis.h"

#include <LogFkt.h>

#include <algorithm>

TObjektBasis::TObjektBasis(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle) {
  LOG_FKT("TObjektBasis::TObjektBasis");
}

TObjektBasis::~TObjektBasis() = default;

bool TObjektBasis::ExistSubGroupId(int subGroupId) const {
  return std::any_of(FLinks.begin(), FLinks.end(), [&](const RecGrpAdrId& l) { return l.SubGroupId == subGroupId; });
}

// Order example: adding 70 and then 71 normally, and then 72 with first set, gives the list 72,
// 70, 71.
bool TObjektBasis::AddSubGroupLink(int subGroupId, std::uint16_t adresse, bool first) {
  LOG_FKT("TObjektBasis::AddSubGroupLink");
  if (ExistSubGroupId(subGroupId)) return false;
  RecGrpAdrId link;
  link.SubGroupId = subGroupId;
  link.Adresse = adresse;
  if (first)
    FLinks.insert(FLinks.begin(), link);
  else
    FLinks.push_back(link);
  return true;
}

bool TObjektBasis::DeleteSubGroupLink(int subGroupId) {
  LOG_FKT("TObjektBasis::DeleteSubGroupLink");
  const auto it =
      std::find_if(FLinks.begin(), FLinks.end(), [&](const RecGrpAdrId& l) { return l.SubGroupId == subGroupId; });
  if (it == FLinks.end()) return false;
  FLinks.erase(it);
  return true;
}

void TObjektBasis::ClearAllSubGroupLink() {
  LOG_FKT("TObjektBasis::ClearAllSubGroupLink");
  FLinks.clear();
}

bool TObjektBasis::CheckAnzahlVerbindungen() const {
  // With a limit of 3 and three links, 3 < 3 is false, so there is no room; a limit of 0 or less
  // always leaves room.
  return FNumberSelectableGrpAdr <= 0 || static_cast<int>(FLinks.size()) < FNumberSelectableGrpAdr;
}

bool TObjektBasis::UpdateAssociatedAddress(std::string& errors) {
  LOG_FKT("TObjektBasis::UpdateAssociatedAddress");
  bool ok = true;
  for (RecGrpAdrId& link : FLinks) {
    int adresse = 0;
    if (SendMessageA(GetWindowHandle(), WM_USER_GETGRPADRNRASZAHL, static_cast<WPARAM>(link.SubGroupId),
                     reinterpret_cast<LPARAM>(&adresse)) != 0) {
      // Only the low 16 bits of the answer are kept.
      link.Adresse = static_cast<std::uint16_t>(adresse);
    } else {
      errors += "\n" + GetName(false) + ": SubGroupId " + std::to_string(link.SubGroupId) + " not found";
      ok = false;
    }
  }
  return ok;
}

void TObjektBasis::Write(TDatenStruktur& record) {
  LOG_FKT("TObjektBasis::Write");
  // Next is taken before the base write, so that DeleteNebenDatensaetze starts at the chain that
  // was stored before this write.
  const int oldNext = record.Next;
  TDataBasis::Write(record);
  WriteObjekt(record);
  DeleteNebenDatensaetze(record, oldNext);
  // An empty list writes 0 to Param15, and InitFromDB reads that as "no link"; for the same reason
  // a sub-group id of 0 cannot be stored.
  record.Param14 = FLinks.empty() ? 0 : FLinks.front().Adresse;
  record.Param15 = FLinks.empty() ? 0 : FLinks.front().SubGroupId;
  TDatenStruktur* previous = &record;
  // Three links give two secondary records. If no new record is returned, the links after that
  // point are not written.
  for (size_t i = 1; i < FLinks.size(); ++i) {
    TDatenStruktur* next = GetNewNebenDatensatz(previous);
    if (!next) break;
    next->Param14 = FLinks[i].Adresse;
    next->Param15 = FLinks[i].SubGroupId;
    previous = next;
  }
}

void TObjektBasis::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TObjektBasis::InitFromDB");
  TDataBasis::InitFromDB(record);
  InitObjekt(record);
  FLinks.clear();
  if (record.Param15 != 0) AddSubGroupLink(record.Param15, static_cast<std::uint16_t>(record.Param14));
  int next = record.Next;
  // A chain never holds more records than links an object can have; the
  // bound stops a chain that loops back on itself.
  for (int guard = 0; next > 0 && guard < 65536; ++guard) {
    TDatenStruktur* r = GetDatensatz(System, next);
    if (!r) break;
    // Each link is appended, so the stored order comes back unchanged, and a repeated id is
    // dropped by AddSubGroupLink.
    if (r->Param15 != 0) AddSubGroupLink(r->Param15, static_cast<std::uint16_t>(r->Param14));
    next = r->Next;
  }
}
