/*
 * Lets the user drop an object onto an item of the list model. Finde checks that the drag comes
 * from a tree view onto a TListViewModell, then resolves the dragged object from the tree's
 * selected node and the target object from the list item's index. DragOver asks the target's
 * AllowDrop, and DragDrop calls the target's Drop under an hour-glass cursor. An Exception from
 * either call is shown in a message box instead of propagating, and the screen cursor is reset
 * after every drop.
 */
#include "CtrlListView.h"

#include <DataBasis.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <WinUser.h>

#include "CtrlTreeModell.h"
#include "CursorHourGlass.h"

namespace K47 {

TCtrlListView::TCtrlListView(TListViewModell* listView) : ListView(listView) { LOG_FKT("TCtrlListView::TCtrlListView"); }
TCtrlListView::~TCtrlListView() = default;

// Both out-parameters start null. The class names are checked before the casts, so any other drag
// source or receiver is refused. gezogen can already be set when the item index then turns out to
// be out of range, so callers use the pointers only when the result is true.
bool TCtrlListView::Finde(TObject* sender, TObject* source, int item, TDataBasis*& ziel, TDataBasis*& gezogen) {
  ziel = gezogen = nullptr;
  if (!source || !sender || !source->ClassNameIs("TTreeView") || !sender->ClassNameIs("TListView")) return false;
  auto* baum = dynamic_cast<TTreeView*>(source);
  auto* liste = dynamic_cast<TListViewModell*>(sender);
  if (!baum || !liste || !baum->Selected()) return false;
  gezogen = baum->Selected()->Data;
  if (item < 0 || item >= static_cast<int>(liste->Items.size())) return false;
  ziel = liste->Items[static_cast<size_t>(item)].Data;
  return ziel && gezogen;
}

void TCtrlListView::DragOver(TObject* sender, TObject* source, int item, bool& accept) {
  LOG_FKT("TCtrlListView::DragOver");
  accept = false;
  try {
    TDataBasis *ziel, *gezogen;
    // ziel and gezogen are only read after Finde returned true, which guarantees both are
    // non-null.
    if (Finde(sender, source, item, ziel, gezogen)) accept = ziel->AllowDrop(gezogen);
  } catch (Exception& e) {
    accept = false;
    MessageBoxA(nullptr, e.Message(), "CtrlListView::DragOver", MB_OK);
  }
}

void TCtrlListView::DragDrop(TObject* sender, TObject* source, int item) {
  LOG_FKT("TCtrlListView::DragDrop");
  try {
    TDataBasis *ziel, *gezogen;
    if (Finde(sender, source, item, ziel, gezogen)) {
      // The hour glass lives exactly as long as the Drop call.
      TCursorHourGlass sanduhr;
      ziel->Drop(gezogen);
    }
  } catch (Exception& e) {
    MessageBoxA(nullptr, e.Message(), "TCtrlListView::DragDrop", MB_OK);
  }
  // The cursor is reset on every path, including after an exception or a refused drop.
  TCursorHourGlass::SetScreenCursor(crDefault);
}

}  // namespace K47
