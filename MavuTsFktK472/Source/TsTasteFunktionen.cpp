// The button's factory and the readers of single button functions: the
// one place where the button meets the concrete function classes.

#include "TsTaste.h"

#include <LogFkt.h>

#ifdef K47_HAS_TTastenFunktionKeineFkt
#include "TastenFunktionKeineFkt.h"
#endif
#ifdef K47_HAS_TTastenFunktionSchalten
#include "TastenFunktionSchalten.h"
#endif
#ifdef K47_HAS_TTastenFunktionDimmen
#include "TastenFunktionDimmen.h"
#endif
#ifdef K47_HAS_TTastenFunktionJalousie
#include "TastenFunktionJalousie.h"
#endif
#ifdef K47_HAS_TTastenFunktionSzenennebenstelle
#include "TastenFunktionSzenennebenstelle.h"
#endif
#ifdef K47_HAS_TTastenFunktionWertgeber
#include "TastenFunktionWertgeber.h"
#endif
#ifdef K47_HAS_TTastenFunktionAnalogWertgeber
#include "TastenFunktionAnalogWertgeber.h"
#endif
#ifdef K47_HAS_TTastenFunktionReglerBedienung
#include "TastenFunktionReglerBedienung.h"
#endif
#ifdef K47_HAS_TTastenFunktionHeizungsuhr
#include "TastenFunktionHeizungsuhr.h"
#endif
#ifdef K47_HAS_TTastenFunktionSteuerfkt
#include "TastenFunktionSteuerfkt.h"
#endif

namespace MavuTsFktK472 {

TFunktionBasis* TTsTaste::NeueFunktion(int index, const std::string& name) {
  LOG_FKT("TTsTaste::NeueFunktion");
  void* wnd = GetWindowHandle();
  switch (index) {
#ifdef K47_HAS_TTastenFunktionKeineFkt
    case 0:
      return new TTastenFunktionKeineFkt(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionSchalten
    case 1:
      return new TTastenFunktionSchalten(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionDimmen
    case 2:
      return new TTastenFunktionDimmen(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionJalousie
    case 3:
      return new TTastenFunktionJalousie(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionSzenennebenstelle
    case 4:
      return new TTastenFunktionSzenennebenstelle(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionWertgeber
    case 5:
      return new TTastenFunktionWertgeber(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionAnalogWertgeber
    case 6:
      return new TTastenFunktionAnalogWertgeber(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionReglerBedienung
    case 7:
      return new TTastenFunktionReglerBedienung(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionHeizungsuhr
    case 8:
      return new TTastenFunktionHeizungsuhr(wnd, System, Handle, name, 0);
#endif
#ifdef K47_HAS_TTastenFunktionSteuerfkt
    case 9:
      return new TTastenFunktionSteuerfkt(wnd, System, Handle, name, 0);
#endif
    default:
      return nullptr;
  }
}

int TTsTaste::GetSzNebenStFunktionAls(TFunktionBasis* funktion) {
  LOG_FKT("TTsTaste::GetSzNebenStFunktionAls");
#ifdef K47_HAS_TTastenFunktionSzenennebenstelle
  if (auto* f = dynamic_cast<TTastenFunktionSzenennebenstelle*>(funktion)) return f->GetValueOfSzNebenStFunktionAls();
#endif
  (void)funktion;
  return 0;
}

int TTsTaste::GetAnalogWertgeberFunktion(TFunktionBasis* funktion) {
  LOG_FKT("TTsTaste::GetAnalogWertgeberFunktion");
#ifdef K47_HAS_TTastenFunktionAnalogWertgeber
  if (auto* f = dynamic_cast<TTastenFunktionAnalogWertgeber*>(funktion)) return f->GetAnalogWertgeberFunktion();
#endif
  (void)funktion;
  return 0;
}

int TTsTaste::GetFktSteuerfkt(TFunktionBasis* funktion) {
  LOG_FKT("TTsTaste::GetFktSteuerfkt");
#ifdef K47_HAS_TTastenFunktionSteuerfkt
  if (auto* f = dynamic_cast<TTastenFunktionSteuerfkt*>(funktion)) return f->GetFktSteuerfkt();
#endif
  (void)funktion;
  return 0;
}

}  // namespace MavuTsFktK472
