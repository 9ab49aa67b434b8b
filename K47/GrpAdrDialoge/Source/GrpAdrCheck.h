#pragma once
// The group addresses of an import under check, and the two steps of the
// import around the check (TFDlgGaCheck, DlgGaCheck.h):
//   before: the check collects the address of every link that the imported
//   communication-object records (Datentyp 806) and the records below them
//   carry, and rates it against the project's sub groups;
//   after OK: the queued new addresses are created, then SollAdressenAnwenden
//   rewrites the links of the imported records to the chosen addresses.
// A record keeps a link as TObjektBasis writes it: Param15 the sub-group id
// (0 = no link), Param14 the 16-bit group address. Ids of another project
// mean nothing here, so the check and the rewrite go by the address.
#include <DatenManager.h>
#include <DatenStruktur.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

class TIxarGrpAdrBasis;

namespace K47 {

// One group address under check.
struct TRecGroupAddrInfo {
  std::uint32_t IstAdresse = 0;   // the address found in the records; the map key
  std::int32_t ObjektTyp = 0;     // type code of the first object found with it
  std::string ObjektTypText;
  std::int8_t Status = 0;         // 0 ok, 1 wrong type, 2 missing in the project
  std::string StatusText;
  std::string Objekte;            // the linked objects, one line each
  std::uint32_t SollAdresse = 0;  // what the import puts in place of IstAdresse; 0 removes the link
};

// One group address to be created in the project.
struct RecNewGroupAddr {
  std::uint32_t Adresse = 0;
  std::string Name;
  std::int32_t SubAdrTyp = 0;  // the address type it is meant for: object type code - 1
};

using TGaCheckMap = std::map<std::uint32_t, TRecGroupAddrInfo>;
using TNeueGaListe = std::list<RecNewGroupAddr>;
using TGrpAdrMap = std::map<int, TIxarGrpAdrBasis*>;

// Appends the address unless it is queued already (one creation per address);
// true when appended.
bool NeueGaEinreihen(TNeueGaListe& liste, const RecNewGroupAddr& neu);

// The group address of a record's link; 0 when the record has none.
std::uint16_t LinkAdresse(const TDatenStruktur& r);

// The project's sub group of an address in the middle/sub map, or null.
TIxarGrpAdrBasis* SubGruppe(const TGrpAdrMap& midSub, std::uint32_t adresse);

// Creates the queued addresses in list order through `anlegen` (the device
// instance's CreateGrpAddr with the address split into main, middle, sub and
// the entry's name); stops at the first failure and answers false then.
bool NeueGaAnlegen(const TNeueGaListe& liste,
                   const std::function<bool(short main, short middle, short sub, const std::string& name)>& anlegen);

// The rewrite after the check's OK. Every link of a Datentyp-806 record, or
// of a record below one (Parent = its Handle), whose address is the Ist
// address of an entry takes that entry's Soll address and the id of its sub
// group in this project (midSub, loaded after the creations), so the records
// name no ids of the project they came from; a Soll address
// of 0, or one the project does not hold (its creation failed), removes the
// link: Param14 and Param15 become 0. Each record is judged by the address
// it came with, so entries that swap addresses do not chain. Answers the
// number of links changed; the records reach `records` when the filtered
// managers are deleted here.
int SollAdressenAnwenden(TDatenManager<TDatenStruktur>& records, const TGaCheckMap& map, const TGrpAdrMap& midSub);

}  // namespace K47
