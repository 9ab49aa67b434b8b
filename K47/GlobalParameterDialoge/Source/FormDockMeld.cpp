/*
 * Keeps the project window's dock panel and splitter in step with the floating help window,
 * reaching them only through the host; with a null host every handler does nothing.
 */
#include "FormDockMeld.h"

#include <LogFkt.h>

#include "DlgTexte.h"

namespace K47 {

TFDockMeld::TFDockMeld(TMeldeFensterHost* host, int bildschirmBreite)
    : Host_(host), Caption_(DlgText(9223)), Left_(bildschirmBreite + 10) {
  LOG_FKT("TFDockMeld::TFDockMeld");
}

void TFDockMeld::FormEndDock(bool schwebend) {
  LOG_FKT("TFDockMeld::FormEndDock");
  if (!Host_) return;
  if (schwebend) {
    Host_->DockRect = Host_->DockPanelBildschirm();
    Host_->SplitterZeigen(false);
    Host_->DockPanelZeigen(false);
  } else {
    Host_->DockPanelZeigen(true);
    Host_->SplitterZeigen(true);
    Host_->HilfeAndocken();
  }
}

void TFDockMeld::FormClose() {
  LOG_FKT("TFDockMeld::FormClose");
  if (!Host_) return;
  Host_->HilfeZerstoeren();
  Host_->SplitterZerstoeren();
  Host_->HilfeIndex = 0;
  if (Host_->HatDockPanel()) Host_->DockPanelZeigen(false);
}

}  // namespace K47
