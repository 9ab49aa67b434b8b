#pragma once
// What the device instance sees of the main form (TFormMain): the ETS
// connection, the list of project windows and the status-bar object count.
// The main form is a user-interface class and derives from this face, so
// the device instance stays free of the user-interface toolkit and tests
// stand in a small main form of their own.
#include <Ets2Cdi.h>

#include <list>
#include <string>

#include "FormVerwBasis.h"

class TDataBasis;

namespace K47 {

class TFormMainBasis {
 public:
  virtual ~TFormMainBasis() = default;

  // Shows count "/" maximum in the status bar when maximum > 0.
  virtual void UpdateObjektAnzahl(int count, int maximum) = 0;
  // Adds the nodes of a group address (main, middle or null, sub or null)
  // in every project window.
  virtual void CreateGroupAddressNodes(TDataBasis* /*main*/, TDataBasis* /*middle*/, TDataBasis* /*sub*/) {}
  // Text of a panel of the status bar.
  virtual void SetStatusText(int /*panel*/, const std::string& /*text*/) {}
  // Lets the application process its pending messages.
  virtual void ProcessMessages() {}
  // A device's change has begun (its outermost scope) and has ended, kept
  // or given back. While any change is open, what comes from outside the
  // change (ETS's callbacks, the timers, the posted messages) waits, and
  // runs once the last one has ended.
  virtual void AenderungBegonnen() {}
  virtual void AenderungBeendet() {}

  // The ETS connection, owned by the main form; null before it is made.
  TEts2Cdi_Extended1* Cdi = nullptr;
  // The open project windows in list order; not owned.
  std::list<TFormVerwBasis*> FormVerwList;
};

}  // namespace K47
