/*
 * Helpers that reach the objects around a setting object through the main window and the data
 * managers. They find the parent controller, write an object's own record, copy the first paste
 * record, match a global-parameter target against the own controller and rebuild global-parameter
 * lists. Window lookups go through SendMessageA with the object's handles.
 */
#include "ReglerHilfen.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <SprMavuBasicD.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <memory>
#include <new>

#include "ReglerFunktion.h"

namespace MavuRtrFktK472::ReglerHilfen {

using namespace K472Felder;

TReglerFunktion* Regler(TDataBasis& objekt) {
  LOG_FKT("ReglerHilfen::Regler");
  // The main window returns the parent's data pointer; the dynamic_cast yields null when there is
  // no parent or it is not a TReglerFunktion.
  return dynamic_cast<TReglerFunktion*>(reinterpret_cast<TDataBasis*>(
      SendMessageA(objekt.GetWindowHandle(), WM_USER_GETDATAPOINTER, static_cast<WPARAM>(objekt.GetParent()), 0)));
}

void SchreibeDatensatz(TDataBasis& objekt) {
  LOG_FKT("ReglerHilfen::SchreibeDatensatz");
  auto* r = reinterpret_cast<TDatenStruktur*>(SendMessageA(objekt.GetWindowHandle(), WM_USER_GETDATENSATZ,
                                                           MakeSystemParentParam(objekt.System, objekt.GetParent()),
                                                           objekt.Handle));
  // When no record is found, nothing is written and nothing is reported.
  if (r) objekt.Write(*r);
}

TDatenStruktur ErsterPasteDatensatz(TDataBasis& objekt, TDatenManager<TDatenStruktur>* quelle, const char* klasse) {
  LOG_FKT("ReglerHilfen::ErsterPasteDatensatz");
  const std::string prefix = objekt.GetName(true) + ":\n";
  // The filtered manager is owned here and freed on return; the record is returned by value, so
  // the copy outlives it.
  std::unique_ptr<TDatenManager<TDatenStruktur>> gefiltert(quelle ? quelle->Filter("Typ", objekt.GetTyp())
                                                                   : nullptr);
  if (!gefiltert)
    throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_DATENQUELLE_NICHT_GEFUNDEN), klasse, __FILE__, __LINE__);
  // An empty filter result and a null first record both lead to the "no valid data" exception.
  TDatenStruktur* erster = gefiltert->GetCount() > 0 ? gefiltert->GetFirst() : nullptr;
  if (!erster)
    throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_KEINE_GUELTIGEN_DATEN), klasse, __FILE__, __LINE__);
  return *erster;
}

int ZielReglerPasst(TDataBasis& objekt, TDatenManager<TDatenStruktur>& ziel, const TDatenStruktur& record,
                    TDatenStruktur& zielRegler) {
  LOG_FKT("ReglerHilfen::ZielReglerPasst");
  TReglerFunktion* regler = Regler(objekt);
  if (!regler) return -9;
  // The target's controller is the record whose Handle equals the target record's Parent.
  if (!ziel.Find("Handle", record.Parent, zielRegler) || zielRegler.Typ != TReglerFunktion::Datentyp) return -9;
  // Own values are cast to int8_t because the controller stores its bytes sign-extended.
  if (static_cast<std::int8_t>(regler->GetValueOfRegelkreise()) != zielRegler.*ReglerFunktion::Regelkreise ||
      static_cast<std::int8_t>(regler->GetValueOfReglerBetriebsart()) != zielRegler.*ReglerFunktion::ReglerBetriebsart)
    return 0;
  return 1;
}

void SetzeGlobalParameter(TDataBasis& objekt, std::span<const TGlobalParameterZeile> zeilen) {
  LOG_FKT("ReglerHilfen::SetzeGlobalParameter");
  // Clearing first makes each call replace the list. A failed allocation returns and keeps the
  // parameters made so far.
  objekt.ClearGlobalParameterMap();
  for (const TGlobalParameterZeile& zeile : zeilen) {
    auto* parameter = new (std::nothrow) TGlobalParameter;
    if (!parameter) return;
    parameter->Wert = 1;
    parameter->CellTag = zeile.Tag;
    for (int abhaengig : zeile.Abhaengig) parameter->AddDependentCellTag(abhaengig);
    objekt.InsertGlobalParameterDataIntoMap(zeile.Tag, parameter);
  }
}

void SetzeGlobalParameter(TDataBasis& objekt, std::span<const int> tags) {
  LOG_FKT("ReglerHilfen::SetzeGlobalParameter");
  objekt.ClearGlobalParameterMap();
  for (int tag : tags) {
    auto* parameter = new (std::nothrow) TGlobalParameter;
    if (!parameter) return;
    parameter->Wert = 1;
    parameter->CellTag = tag;
    objekt.InsertGlobalParameterDataIntoMap(tag, parameter);
  }
}

}  // namespace MavuRtrFktK472::ReglerHilfen
