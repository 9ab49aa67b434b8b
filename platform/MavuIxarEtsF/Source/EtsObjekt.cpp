/*
 * Implements the ETS communication object. The constructor keeps the ids, order and type data it
 * is given, and SetObjIdent and DatenAbgleich take state and name from ETS. SetFlags and GetFlags
 * set and read the six flags. WriteObjekt and InitObjekt copy every member to and from fixed
 * record slots, so a record written by one rebuilds the same object through the other.
 */
#include "EtsObjekt.h"

#include <LogFkt.h>

TEtsObjekt::TEtsObjekt(void* hMainWnd, int System, int Parent, std::string Name, int commObjId, int devObjId,
                       int objNr, int parameterId, int displayOrder, int parameterValue,
                       T_DB_EnumEtsObjekt::TEnumEtsObjektArt art, TEnumObjectType typ,
                       T_DB_EnumObjektBasis::TEnumIOTyp ioTyp, int laufIndex, int Handle)
    : TObjektBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FCommObjId(commObjId),
      FDevObjId(devObjId),
      FObjNr(objNr),
      FParameterId(parameterId),
      FDisplayOrder(displayOrder),
      FParameterValue(parameterValue),
      FArt(art),
      FTyp(typ),
      FIOTyp(ioTyp),
      FLaufIndex(laufIndex) {
  LOG_FKT("TEtsObjekt::TEtsObjekt");
}

TEtsObjekt::~TEtsObjekt() = default;

bool TEtsObjekt::SetObjIdent(signed char state) {
  LOG_FKT("TEtsObjekt::SetObjIdent");
  FEtsStatus = state;
  return true;
}

// The name changes only when GetDefaultName succeeds with a non-empty name; the call reports true
// either way.
bool TEtsObjekt::DatenAbgleich(bool, bool) {
  LOG_FKT("TEtsObjekt::DatenAbgleich");
  std::string name;
  if (GetDefaultName(name) && !name.empty())
    SetName(name);
  return true;
}

void TEtsObjekt::SetFlags(bool komm, bool lesen, bool schreiben, bool uebertragen, bool aktualisieren, bool flag6) {
  LOG_FKT("TEtsObjekt::SetFlags");
  FKomm = komm;
  FLesen = lesen;
  FSchreiben = schreiben;
  FUebertragen = uebertragen;
  FAktualisieren = aktualisieren;
  FFlag6 = flag6;
}

void TEtsObjekt::GetFlags(bool& komm, bool& lesen, bool& schreiben, bool& uebertragen, bool& aktualisieren,
                          bool& flag6) const {
  komm = FKomm;
  lesen = FLesen;
  schreiben = FSchreiben;
  uebertragen = FUebertragen;
  aktualisieren = FAktualisieren;
  flag6 = FFlag6;
}

// Slots must match InitObjekt one for one. The Bool order differs from the SetFlags order: Bool6
// holds transmit and Bool7 holds write.
void TEtsObjekt::WriteObjekt(TDatenStruktur& r) {
  r.Param3 = FCommObjId;
  r.Param4 = FObjNr;
  r.Param5 = FParameterId;
  r.Param6 = FArt;
  r.Param7 = FIOTyp;
  r.Param8 = FTyp;
  r.Param9 = FEtsStatus;
  r.Param10 = FDevObjId;
  r.Param11 = FLaufIndex;
  r.Param12 = FNumberSelectableGrpAdr;
  r.Param13 = FWert;
  r.Param16 = FDisplayOrder;
  r.Param17 = FParameterValue;
  r.Bool3 = FAktualisieren;
  r.Bool4 = FKomm;
  r.Bool5 = FLesen;
  r.Bool6 = FUebertragen;
  r.Bool7 = FSchreiben;
  r.Bool8 = FFlag6;
  r.Bool9 = FFlag;
}

void TEtsObjekt::InitObjekt(TDatenStruktur& r) {
  FCommObjId = r.Param3;
  FObjNr = r.Param4;
  FParameterId = r.Param5;
  // The int slots are cast back to the enum and signed char types that WriteObjekt stored them
  // from.
  FArt = static_cast<T_DB_EnumEtsObjekt::TEnumEtsObjektArt>(r.Param6);
  FIOTyp = static_cast<T_DB_EnumObjektBasis::TEnumIOTyp>(r.Param7);
  FTyp = static_cast<TEnumObjectType>(r.Param8);
  FEtsStatus = static_cast<signed char>(r.Param9);
  FDevObjId = r.Param10;
  FLaufIndex = r.Param11;
  FNumberSelectableGrpAdr = r.Param12;
  FWert = r.Param13;
  FDisplayOrder = r.Param16;
  FParameterValue = r.Param17;
  FAktualisieren = r.Bool3;
  FKomm = r.Bool4;
  FLesen = r.Bool5;
  FUebertragen = r.Bool6;
  FSchreiben = r.Bool7;
  FFlag6 = r.Bool8;
  FFlag = r.Bool9;
}
