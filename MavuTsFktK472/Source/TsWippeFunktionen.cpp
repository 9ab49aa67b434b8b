// The rocker's factory: the one place where the rocker meets the concrete
// function classes.

#include "TsWippe.h"

#include <LogFkt.h>

#include "WippenFunktionKeineFkt.h"
#include "WippenFunktionSchalten.h"
#include "WippenFunktionDimmen.h"
#include "WippenFunktionJalousie.h"
#include "WippenFunktionReglerBedienung.h"
#include "WippenFunktionUniversalwertgeber.h"

namespace MavuTsFktK472 {

// Builds a new rocker function for the function index 0 .. 5, in the same order as ncFunktionTyp.
// Any other index yields nullptr. Each function gets the rocker's window handle, its System, and
// the rocker's own Handle as its Parent, together with the given name and Handle 0.
TFunktionBasis* TTsWippe::NeueFunktion(int index, const std::string& name) {
  LOG_FKT("TTsWippe::NeueFunktion");
  void* wnd = GetWindowHandle();
  switch (index) {
    case 0:
      return new TWippenFunktionKeineFkt(wnd, System, Handle, name, 0);
    case 1:
      return new TWippenFunktionSchalten(wnd, System, Handle, name, 0);
    case 2:
      return new TWippenFunktionDimmen(wnd, System, Handle, name, 0);
    case 3:
      return new TWippenFunktionJalousie(wnd, System, Handle, name, 0);
    case 4:
      return new TWippenFunktionReglerBedienung(wnd, System, Handle, name, 0);
    case 5:
      return new TWippenFunktionUniversalwertgeber(wnd, System, Handle, name, 0);
    default:
      return nullptr;
  }
}


}  // namespace MavuTsFktK472
