#pragma once
// The project window's list view as a model (TListViewModell: items with
// caption, image index and the object they stand for, the selection, view
// style and the one column's width) and its binder TCtrlListView, which
// lets the user drop an object dragged from the project tree onto a list
// item and leaves the decision to the function objects. The Qt list widget
// of the project window mirrors the model.
#include <DrawGridSE.h>

#include <functional>
#include <string>
#include <vector>

class TDataBasis;

namespace K47 {

struct TListItem {
  std::string Caption;
  int ImageIndex = -1;
  TDataBasis* Data = nullptr;  // borrowed
};

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// Its class name stays "TListView": it is what the objects' BuildInfoWindow
// receives beside the grid, and what the tree's drop test recognises.
class TListViewModell : public TListView {
 public:
  std::vector<TListItem> Items;
  int Selected = -1;  // index of the selected item, -1 none
  bool Visible = true;
  bool DragAutomatic = true;
  TViewStyle ViewStyle = TViewStyle::vsList;
  int ColumnWidth = 0;
  // Width of a caption on the list's canvas; the view installs its font's
  // measure, without one a caption counts 7 pixels a character.
  std::function<int(const std::string&)> TextWidth;
  int MeasureText(const std::string& text) const {
    return TextWidth ? TextWidth(text) : 7 * static_cast<int>(text.size());
  }
  TListItem* SelectedItem() {
    return Selected >= 0 && Selected < static_cast<int>(Items.size()) ? &Items[static_cast<size_t>(Selected)]
                                                                        : nullptr;
  }

  void BeginUpdate() { ++FUpdating; }
  void EndUpdate() {
    if (FUpdating > 0 && --FUpdating == 0) Invalidate();
  }
  void Invalidate() {
    if (FUpdating == 0 && OnInvalidate) OnInvalidate();
  }
  std::function<void()> OnInvalidate;

 private:
  int FUpdating = 0;
};

class TCtrlListView {
 public:
  explicit TCtrlListView(TListViewModell* listView);
  ~TCtrlListView();
  // Drop test and drop onto the item with index `item` (-1: no item at the
  // point). Only a drag from a tree view onto this list counts.
  void DragOver(TObject* sender, TObject* source, int item, bool& accept);
  void DragDrop(TObject* sender, TObject* source, int item);

 private:
  bool Finde(TObject* sender, TObject* source, int item, TDataBasis*& ziel, TDataBasis*& gezogen);
  TListViewModell* ListView;
};

}  // namespace K47
