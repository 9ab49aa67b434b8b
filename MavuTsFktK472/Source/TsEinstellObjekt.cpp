/*
 * Implements the shared base of the setting objects that own one record of their own type. Its
 * overrides fix the list style and forbid children and dropping. DatenAbgleich renames the object
 * to its default name. Einfuegen accepts a record set only if it holds a record of the stored
 * type. EinfuegeSatz gives subclasses a copy of the first record of that type from a paste source,
 * or throws.
 */
#include "TsEinstellObjekt.h"

#include <LogFkt.h>
#include <SprMavuBasicD.h>

#include <memory>

namespace MavuTsFktK472 {

TTsEinstellObjekt::TTsEinstellObjekt(void* hMainWnd, int System, int Parent, std::string Name, int Handle,
                                     int datentyp)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FDatentyp(datentyp) {
  LOG_FKT("TTsEinstellObjekt::TTsEinstellObjekt");
}

int TTsEinstellObjekt::ListStyle() {
  LOG_FKT("TTsEinstellObjekt::ListStyle");
  // List style 1, where the root node answers 0.
  return 1;
}

bool TTsEinstellObjekt::AllowChild(int) {
  LOG_FKT("TTsEinstellObjekt::AllowChild");
  return false;
}

bool TTsEinstellObjekt::AllowDrop(TDataBasis*) {
  LOG_FKT("TTsEinstellObjekt::AllowDrop");
  return false;
}

void TTsEinstellObjekt::Drop(TDataBasis*) { LOG_FKT("TTsEinstellObjekt::Drop"); }

bool TTsEinstellObjekt::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TTsEinstellObjekt::DatenAbgleich");
  // The base result is ignored: the rename happens whenever a default name is available.
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  if (!GetDefaultName(name)) return false;
  SetName(name);
  return true;
}

bool TTsEinstellObjekt::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TTsEinstellObjekt::Einfuegen");
  for (const auto& [key, record] : records)
    if (record.Typ == FDatentyp) return TDataBasis::Einfuegen(records);
  return false;
}

TDatenStruktur TTsEinstellObjekt::EinfuegeSatz(TDatenManager<TDatenStruktur>* source) {
  LOG_FKT("TTsEinstellObjekt::EinfuegeSatz");
  const std::string prefix = GetName(true) + ":\n";
  std::unique_ptr<TDatenManager<TDatenStruktur>> gefiltert(
      source ? source->Filter("Typ", static_cast<std::int16_t>(FDatentyp)) : nullptr);
  if (!gefiltert)
    throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_DATENQUELLE_NICHT_GEFUNDEN), BasisText, __FILE__,
                      __LINE__);
  TDatenStruktur* erster = gefiltert->GetCount() > 0 ? gefiltert->GetFirst() : nullptr;
  if (!erster)
    throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_KEINE_GUELTIGEN_DATEN), BasisText, __FILE__, __LINE__);
  // Returned by value, so the copy outlives the filtered manager that is freed on return.
  return *erster;
}

}  // namespace MavuTsFktK472
