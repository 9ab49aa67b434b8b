/*
 * Supplies the shared leaf behaviour of the setting objects: the record type comes from the
 * constructor and GetTyp returns it, and the other overrides give fixed answers or wrap
 * TDataBasis.
 */
#include "ReglerEinstellObjekt.h"

#include <LogFkt.h>

namespace MavuRtrFktK472 {

TReglerEinstellObjekt::TReglerEinstellObjekt(void* hMainWnd, int System, int Parent, std::string Name, int Handle,
                                             int datentyp)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FDatentyp(datentyp) {
  LOG_FKT("TReglerEinstellObjekt::TReglerEinstellObjekt");
}

int TReglerEinstellObjekt::GetTyp() {
  LOG_FKT("TReglerEinstellObjekt::GetTyp");
  return FDatentyp;
}

int TReglerEinstellObjekt::ListStyle() {
  LOG_FKT("TReglerEinstellObjekt::ListStyle");
  return 1;
}

bool TReglerEinstellObjekt::AllowChild(int) {
  LOG_FKT("TReglerEinstellObjekt::AllowChild");
  return false;
}

bool TReglerEinstellObjekt::AllowDrop(TDataBasis*) {
  LOG_FKT("TReglerEinstellObjekt::AllowDrop");
  return false;
}

void TReglerEinstellObjekt::Drop(TDataBasis*) { LOG_FKT("TReglerEinstellObjekt::Drop"); }

bool TReglerEinstellObjekt::GlobalParameterEnabled() {
  LOG_FKT("TReglerEinstellObjekt::GlobalParameterEnabled");
  return true;
}

bool TReglerEinstellObjekt::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TReglerEinstellObjekt::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  // The base match's result is ignored; the outcome depends only on whether a default name is
  // found, which is then set.
  if (!GetDefaultName(name)) return false;
  SetName(name);
  return true;
}

bool TReglerEinstellObjekt::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TReglerEinstellObjekt::Einfuegen");
  // Inserted records are taken only if at least one has this object's record type; the base then
  // gets the whole map, other types included.
  for (const auto& [key, record] : records)
    if (record.Typ == FDatentyp) return TDataBasis::Einfuegen(records);
  return false;
}

}  // namespace MavuRtrFktK472
