/*
 * Folder construction passes its identity on to TDataBasis and keeps Datentyp for GetTyp; both
 * destructors are defined here.
 */
#include "Ordner.h"

#include <LogFkt.h>

TOrdner::TOrdner(void* hMainWnd, int System, int Parent, std::string Name, int Handle, int Datentyp)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FDatentyp(Datentyp) {
  LOG_FKT("TOrdner::TOrdner");
}
TOrdner::~TOrdner() = default;

TSystem::~TSystem() = default;
