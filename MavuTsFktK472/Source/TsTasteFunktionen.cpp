// The button's factory and the readers of single button functions: the
// one place where the button meets the concrete function classes.

#include "TsTaste.h"

#include <LogFkt.h>

#include "TastenFunktionKeineFkt.h"
#include "TastenFunktionSchalten.h"
#include "TastenFunktionDimmen.h"
#include "TastenFunktionJalousie.h"
#include "TastenFunktionSzenennebenstelle.h"
#include "TastenFunktionWertgeber.h"
#include "TastenFunktionAnalogWertgeber.h"
#include "TastenFunktionReglerBedienung.h"
#include "TastenFunktionHeizungsuhr.h"
#include "TastenFunktionSteuerfkt.h"

namespace MavuTsFktK472 {

// The index selects the class in the same order as ncFunktionTyp: 0 for none up to 9 for the
// control function. Each new function gets the container's Handle as its parent and 0 as the last
// argument. An index outside 0..9 gives null, and the callers then refuse the change.
TFunktionBasis* TTsTaste::NeueFunktion(int index, const std::string& name) {
  LOG_FKT("TTsTaste::NeueFunktion");
  void* wnd = GetWindowHandle();
  switch (index) {
    case 0:
      return new TTastenFunktionKeineFkt(wnd, System, Handle, name, 0);
    case 1:
      return new TTastenFunktionSchalten(wnd, System, Handle, name, 0);
    case 2:
      return new TTastenFunktionDimmen(wnd, System, Handle, name, 0);
    case 3:
      return new TTastenFunktionJalousie(wnd, System, Handle, name, 0);
    case 4:
      return new TTastenFunktionSzenennebenstelle(wnd, System, Handle, name, 0);
    case 5:
      return new TTastenFunktionWertgeber(wnd, System, Handle, name, 0);
    case 6:
      return new TTastenFunktionAnalogWertgeber(wnd, System, Handle, name, 0);
    case 7:
      return new TTastenFunktionReglerBedienung(wnd, System, Handle, name, 0);
    case 8:
      return new TTastenFunktionHeizungsuhr(wnd, System, Handle, name, 0);
    case 9:
      return new TTastenFunktionSteuerfkt(wnd, System, Handle, name, 0);
    default:
      return nullptr;
  }
}

// The dynamic_cast is null for a null pointer or any other function class, so such functions yield
// 0. This is the same value a held function of this class can return itself.
int TTsTaste::GetSzNebenStFunktionAls(TFunktionBasis* funktion) {
  LOG_FKT("TTsTaste::GetSzNebenStFunktionAls");
  if (auto* f = dynamic_cast<TTastenFunktionSzenennebenstelle*>(funktion)) return f->GetValueOfSzNebenStFunktionAls();
  return 0;
}

// Returns 0 for any function that is not an analog value transmitter. GetObjektSet then chooses
// set 6.
int TTsTaste::GetAnalogWertgeberFunktion(TFunktionBasis* funktion) {
  LOG_FKT("TTsTaste::GetAnalogWertgeberFunktion");
  if (auto* f = dynamic_cast<TTastenFunktionAnalogWertgeber*>(funktion)) return f->GetAnalogWertgeberFunktion();
  return 0;
}

// Returns 0 for any function that is not a control-function operation. CheckFunction treats that
// as control function 0.
int TTsTaste::GetFktSteuerfkt(TFunktionBasis* funktion) {
  LOG_FKT("TTsTaste::GetFktSteuerfkt");
  if (auto* f = dynamic_cast<TTastenFunktionSteuerfkt*>(funktion)) return f->GetFktSteuerfkt();
  return 0;
}

}  // namespace MavuTsFktK472
