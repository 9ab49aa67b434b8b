/*
 * Reads communication-object data out of three image tables and turns queued requests into
 * database records. GetObjektData and GetObjektGroupAddresses only read the tables.
 * CreateObjektDatensatz checks that the parent record exists and queues a request with the
 * object's group addresses as they are at that moment. WriteObjektDatensaetze later turns every
 * queued request not yet written into records, using GetObjektData and the names given to
 * SetListEtsDbObjectData. The tables and the database come from the constructor and are not
 * deleted here.
 */
#include "RecoObjectManagement.h"

#include "IxarDatenbank.h"
#include "RecoDataManagament.h"

#include <BasisDatentypen.h>
#include <DatenStruktur.h>
#include <LogFkt.h>

#include <string>

namespace {
// Length in bits of the object types 0..14.
constexpr std::uint8_t kLaenge[15] = {1, 2, 3, 4, 5, 6, 7, 8, 16, 24, 32, 48, 64, 80, 112};
}  // namespace

// Only the three tables and the database are kept; the error list and the remaining numbers are
// accepted but not stored.
TRecoObjectManagement::TRecoObjectManagement(TRecoDataManagament* objektTabelle,
                                             TRecoDataManagament* gruppenAdressen,
                                             TRecoDataManagament* assoziationen, TIxarDatenbank* datenbank,
                                             TRecoErrors* /*fehler*/, int, int, int, int, int, bool, int, int, int,
                                             int, int, bool, int, int, int)
    : FObjektTabelle(objektTabelle),
      FGruppenAdressen(gruppenAdressen),
      FAssoziationen(assoziationen),
      FDatenbank(datenbank) {}

TRecoObjectManagement::~TRecoObjectManagement() = default;

void TRecoObjectManagement::SetListEtsDbObjectData(const std::multimap<int, tagRecEtsDbObjectData>& liste) {
  LOG_FKT("TRecoObjectManagement::SetListEtsDbObjectData");
  // Replaces any earlier list. WriteObjektDatensaetze takes its names from it, so it must be set
  // before that call to have any effect.
  FEtsDaten = liste;
}

bool TRecoObjectManagement::GetObjektData(int objekt, std::uint8_t& flags, std::uint8_t& datenTyp,
                                          std::uint8_t& laengeBits) const {
  LOG_FKT("TRecoObjectManagement::GetObjektData");
  if (FObjektTabelle == nullptr || objekt < 0) return false;
  std::uint8_t anzahl = 0;
  // Byte 0 is the object count, so in a table of 2 objects, object 2 is refused. The outputs stay
  // untouched on every false return.
  if (!FObjektTabelle->GetByte(0, anzahl) || objekt >= anzahl) return false;
  // Object n starts at byte 1 + 4n. For object 1 that is byte 5, so its flags are byte 7 and its
  // type is byte 8.
  const std::uint32_t offset = 1 + 4 * static_cast<std::uint32_t>(objekt);
  std::uint8_t f = 0, t = 0;
  if (!FObjektTabelle->GetByte(offset + 2, f) || !FObjektTabelle->GetByte(offset + 3, t)) return false;
  flags = f;
  datenTyp = t;
  // Type 8 gives 16 bits through kLaenge; types 15 and above have no entry and give 0.
  laengeBits = t < 15 ? kLaenge[t] : 0;
  return true;
}

bool TRecoObjectManagement::GetObjektGroupAddresses(int objekt, bool& gefunden,
                                                    std::vector<std::uint16_t>& adressen,
                                                    std::vector<std::uint16_t>& eintraege) const {
  LOG_FKT("TRecoObjectManagement::GetObjektGroupAddresses");
  // The outputs are reset first. A false return can still leave addresses collected before the
  // failing read, with gefunden false.
  gefunden = false;
  adressen.clear();
  eintraege.clear();
  if (FAssoziationen == nullptr || FGruppenAdressen == nullptr) return false;
  std::uint8_t anzahl = 0, gaAnzahl = 0;
  if (!FAssoziationen->GetByte(0, anzahl) || !FGruppenAdressen->GetByte(0, gaAnzahl)) return false;
  // Association i takes bytes 2i-1 (the group address entry) and 2i (the object number), for i
  // from 1 up to the count in byte 0.
  for (std::uint32_t i = 1; i <= anzahl; ++i) {
    std::uint8_t eintrag = 0, obj = 0;
    if (!FAssoziationen->GetByte(2 * i - 1, eintrag) || !FAssoziationen->GetByte(2 * i, obj)) return false;
    // Entry 0 is the physical address, and entries at or past the count byte are not in the table.
    // The object number is a single byte, so an objekt above 255 never matches.
    if (obj != objekt || eintrag == 0 || eintrag >= gaAnzahl) continue;
    std::uint16_t ga = 0;
    // Entry e's word starts at byte 2e+1. Entry 2 reads bytes 5 and 6, so 0x0A,0x02 gives 0x0A02.
    if (!FGruppenAdressen->GetWord(2 * eintrag + 1, ga)) return false;
    adressen.push_back(ga);
    eintraege.push_back(eintrag);
  }
  gefunden = !adressen.empty();
  return true;
}

bool TRecoObjectManagement::CreateObjektDatensatz(int objekt, int handle, const std::string& text1,
                                                  const std::string& text2, int offset, int int1, int int2,
                                                  int basisNummer, int anzahl, int int3, int, int, int) {
  LOG_FKT("TRecoObjectManagement::CreateObjektDatensatz");
  // The parent record must already exist. The last three numbers are not used.
  if (FDatenbank == nullptr || FDatenbank->Find(handle) == nullptr) return false;
  TRecoObjektDatensatz ds{objekt, handle, text1, text2, offset, int1, int2, basisNummer, anzahl, int3, {}};
  bool gefunden = false;
  std::vector<std::uint16_t> eintraege;
  // The request is queued either way, with whatever addresses the lookup collected, possibly none.
  GetObjektGroupAddresses(objekt, gefunden, ds.GruppenAdressen, eintraege);
  FObjektDatensaetze.push_back(std::move(ds));
  return true;
}

bool TRecoObjectManagement::WriteObjektDatensaetze() {
  LOG_FKT("TRecoObjectManagement::WriteObjektDatensaetze");
  if (FDatenbank == nullptr) return false;
  // FGeschrieben persists across calls, so a second call writes only the requests added since the
  // first. On a false return it stays at the request being written.
  for (; FGeschrieben < FObjektDatensaetze.size(); ++FGeschrieben) {
    const TRecoObjektDatensatz& o = FObjektDatensaetze[FGeschrieben];
    std::uint8_t flags = 0, typ = 0, laenge = 0;
    // An object missing from the table (imBild false) still gets a record; Param8 and the flag
    // booleans are then left as CreateDatensatz made them.
    const bool imBild = GetObjektData(o.ObjektNummer, flags, typ, laenge);
    // An object whose table entry has neither flags nor type is not in the
    // device; a record for it would add the object at the next download.
    if (imBild && flags == 0 && typ == 0) continue;
    TDatenStruktur* ds = FDatenbank->CreateDatensatz(1, DatentypEtsObjekt, o.Handle);
    if (ds == nullptr) return false;
    ds->Name = "Objekt " + std::to_string(o.ObjektNummer);
    // find picks one entry for the number. Its name replaces the default only when it is
    // non-empty: "Sperren" with function "Ein/Aus" gives "Sperren [Ein/Aus]".
    if (auto it = FEtsDaten.find(o.ObjektNummer); it != FEtsDaten.end() && !it->second.Name.empty()) {
      ds->Name = it->second.Name;
      if (!it->second.Function.empty()) ds->Name += " [" + it->second.Function + "]";
    }
    // Base 1810 and object 2 give 1812.
    ds->Param1 = o.BasisNummer + o.ObjektNummer;
    ds->Param4 = o.ObjektNummer;
    // The first two numbers are the object's value field, by which the
    // program knows an object of special meaning (the system's alarm object
    // is 6), and how many group addresses it accepts (below 1: any number),
    // where the program's own object keeps them.
    ds->Param13 = o.Int1;
    // An Int2 of zero or below is stored as 0.
    ds->Param12 = o.Int2 > 0 ? o.Int2 : 0;
    // Display order and parameter value under which the object exists, as
    // the program's import sets them in ETS.
    ds->Param16 = o.BasisNummer;
    ds->Param17 = o.Anzahl;
    if (imBild) {
      // The type is stored plus one, so type 7 gives 8.
      ds->Param8 = typ + 1;
      // Flags 0xDC (bits 7, 6, 4, 3, 2) set all five booleans; 0x47 sets only Bool6 and Bool4.
      ds->Bool3 = (flags & 0x80) != 0;
      ds->Bool4 = (flags & 0x04) != 0;
      ds->Bool5 = (flags & 0x08) != 0;
      ds->Bool6 = (flags & 0x40) != 0;
      ds->Bool7 = (flags & 0x10) != 0;
    }
    // Handle and name are copied into locals. The loop below creates further records and reaches
    // earlier ones only through Find by handle.
    const std::int32_t handle = ds->Handle;
    if (!o.GruppenAdressen.empty()) ds->Param14 = ds->Param15 = o.GruppenAdressen.front();
    const std::string name = ds->Name;
    std::int32_t vorher = handle;
    // Each further address gets a secondary record under the object record, and the previous
    // record's Next is pointed at it, so the records chain in address order. The name ends with
    // the previous record's handle, e.g. "Next from Objekt 0 2".
    for (std::size_t i = 1; i < o.GruppenAdressen.size(); ++i) {
      TDatenStruktur* next = FDatenbank->CreateDatensatz(1, DatentypNebenDatensatz, handle);
      if (next == nullptr) return false;
      next->Name = "Next from " + name + " " + std::to_string(vorher);
      next->Param14 = next->Param15 = o.GruppenAdressen[i];
      FDatenbank->Find(vorher)->Next = next->Handle;
      vorher = next->Handle;
    }
  }
  return true;
}
