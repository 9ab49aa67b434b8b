#pragma once
// Services the controller's four setting objects share and keep inside the
// library: finding their controller, writing their own record, taking the
// first record of a paste source and checking that a global-parameter
// target hangs under a controller like their own; and, for them and the
// controller, making their lists of global parameters.
#include <DataBasis.h>
#include <DatenManager.h>
#include <DatenStruktur.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace MavuRtrFktK472 {

class TReglerFunktion;

namespace ReglerHilfen {

// The object's controller (its parent, asked of the main window); null
// when there is none.
TReglerFunktion* Regler(TDataBasis& objekt);

// Fetches the object's main record (WM_USER_GETDATENSATZ) and writes it.
void SchreibeDatensatz(TDataBasis& objekt);

// The first record of the object's Datentyp in the paste source, copied.
// Throws E_DataBasis (number 3) behind the object's name when the source
// yields no filtered records or none of that Datentyp.
TDatenStruktur ErsterPasteDatensatz(TDataBasis& objekt, TDatenManager<TDatenStruktur>* quelle,
                                    const char* klasse);

// Compares the own controller with the controller record the target record
// hangs under: -9 without own controller, without that record or when it is
// no controller; 0 when loops or operating mode differ; 1 when they match.
// zielRegler receives the target's controller record.
int ZielReglerPasst(TDataBasis& objekt, TDatenManager<TDatenStruktur>& ziel, const TDatenStruktur& record,
                    TDatenStruktur& zielRegler);

// A global parameter's cell tag with the cell tags that travel with it.
struct TGlobalParameterZeile {
  int Tag;
  std::initializer_list<int> Abhaengig;
};

// Makes the object's global parameters anew: one per cell tag (value 1),
// each with its dependent tags; stops at the first that cannot be made.
void SetzeGlobalParameter(TDataBasis& objekt, std::span<const TGlobalParameterZeile> zeilen);
void SetzeGlobalParameter(TDataBasis& objekt, std::span<const int> tags);

}  // namespace ReglerHilfen
}  // namespace MavuRtrFktK472
