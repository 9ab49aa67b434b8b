// The rocker's factory: the one place where the rocker meets the concrete
// function classes.

#include "TsWippe.h"

#include <LogFkt.h>

#ifdef K47_HAS_TWippenFunktionKeineFkt
#include "WippenFunktionKeineFkt.h"
#endif
#ifdef K47_HAS_TWippenFunktionSchalten
#include "WippenFunktionSchalten.h"
#endif
#ifdef K47_HAS_TWippenFunktionDimmen
#include "WippenFunktionDimmen.h"
#endif
#ifdef K47_HAS_TWippenFunktionJalousie
#include "WippenFunktionJalousie.h"
#endif
#ifdef K47_HAS_TWippenFunktionReglerBedienung
#include "WippenFunktionReglerBedienung.h"
#endif
#ifdef K47_HAS_TWippenFunktionUniversalwertgeber
#include "WippenFunktionUniversalwertgeber.h"
#endif

namespace MavuTsFktK472 {

TFunktionBasis* TTsWippe::NeueFunktion(int index, const std::string& name) {
  LOG_FKT("TTsWippe::NeueFunktion");
  void* wnd = GetWindowHandle();
  switch (index) {
#ifdef K47_HAS_TWippenFunktionKeineFkt
    case 0:
      return new TWippenFunktionKeineFkt(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TWippenFunktionSchalten
    case 1:
      return new TWippenFunktionSchalten(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TWippenFunktionDimmen
    case 2:
      return new TWippenFunktionDimmen(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TWippenFunktionJalousie
    case 3:
      return new TWippenFunktionJalousie(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TWippenFunktionReglerBedienung
    case 4:
      return new TWippenFunktionReglerBedienung(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TWippenFunktionUniversalwertgeber
    case 5:
      return new TWippenFunktionUniversalwertgeber(wnd, System, Handle, name, 0);
#endif
    default:
      return nullptr;
  }
}


}  // namespace MavuTsFktK472
