/*
 * Builds a grid model of four rows (a group title, a combo box, a spin edit and an edit field) and
 * attaches a view to it. It then drives each row's editor through Qt signals and checks that the
 * model's callbacks fire in the expected order, with the expected cells, values and editor
 * classes. It also checks that the view shows the model's values, that moving the current cell
 * removes the previous editor, and that the view's rows follow the model after it is cleared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include "DrawGridSEView.h"

TEST(DrawGridSEView, UserActionsReachTheModelEvents) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  // A QApplication must exist before any widget is created, and argc and argv must stay alive as
  // long as it does.
  QApplication app(argc, argv);

  TDrawGridSE grid;
  TGridRow title;
  title.Tag = 1;
  title.Caption = "Gruppe";
  grid.AddRow(title);
  TGridRow combo;
  combo.Kind = TGridRowKind::ComboBox;
  combo.Tag = 2;
  combo.Editor.Entries = {{"Aus", 0}, {"Ein", 1}};
  grid.AddRow(combo);
  TGridRow spin;
  spin.Kind = TGridRowKind::SpinEdit;
  spin.Tag = 3;
  spin.Editor.MinValue = 70;
  spin.Editor.MaxValue = 400;
  spin.Editor.Increment = 5;
  spin.Editor.Decimals = 1;
  // The value is held in tenths: with Decimals 1 the view shows 195 as "19,5", and a spin box
  // value of 21.5 reaches the callback as 215.
  spin.Editor.Value = 195;
  grid.AddRow(spin);
  TGridRow edit;
  edit.Kind = TGridRowKind::EditFeld;
  edit.Tag = 4;
  grid.AddRow(edit);

  // Each callback appends one line, so the final comparison checks both which events fired and
  // their order.
  std::vector<std::string> events;
  grid.OnComboBoxChange = [&](TObject*, TCell& c, int col, int row) {
    events.push_back("combo " + std::to_string(c.Tag) + " " + std::to_string(col) + "," + std::to_string(row));
  };
  grid.OnSpinEditChange = [&](TObject* s, TCell& c, int, int) {
    events.push_back("spin " + std::to_string(c.Tag) + " " +
                     std::to_string(static_cast<TMvSpinEdit*>(s)->Value));
  };
  // The exit event names the class of the editor that was left, which tells the combo, spin and
  // edit editors apart.
  grid.OnExitCell = [&](TDrawGridSE*, TObject* s, TCell& c, int, int) {
    events.push_back("exit " + std::to_string(c.Tag) + " " + s->ClassName());
  };
  grid.OnEditChange = [&](TObject*, TCell& c, int, int) { events.push_back("edit " + std::to_string(c.Tag)); };
  grid.OnGroupTitleClick = [&](TObject*, TCell& c, int, int, int) {
    events.push_back("title " + std::to_string(c.Tag));
  };

  TDrawGridSEView view;
  view.SetGrid(&grid);
  EXPECT_EQ(view.rowCount(), 4);
  EXPECT_EQ(view.columnCount(), 2);
  EXPECT_EQ(view.item(2, 1)->text().toStdString(), "19,5");

  // A click on the title row's first column fires the group-title event, the first expected entry.
  emit view.cellClicked(0, 0);
  view.setCurrentCell(1, 1);
  auto* box = qobject_cast<QComboBox*>(view.cellWidget(1, 1));
  ASSERT_NE(box, nullptr);
  box->setCurrentIndex(1);
  emit box->activated(1);
  EXPECT_EQ(view.item(1, 1)->text().toStdString(), "Ein");

  view.setCurrentCell(2, 1);
  // Moving to row 2 fires the combo's exit event and removes its editor widget from row 1.
  EXPECT_EQ(view.cellWidget(1, 1), nullptr);
  auto* dspin = qobject_cast<QDoubleSpinBox*>(view.cellWidget(2, 1));
  ASSERT_NE(dspin, nullptr);
  dspin->setValue(21.5);

  view.setCurrentCell(3, 1);
  auto* line = qobject_cast<QLineEdit*>(view.cellWidget(3, 1));
  ASSERT_NE(line, nullptr);
  emit line->textEdited("Taste");
  // LeaveGrid fires the exit event of the last open editor, the edit field, which ends the
  // expected list.
  view.LeaveGrid();

  EXPECT_EQ(events, (std::vector<std::string>{"title 1", "combo 2 1,1", "exit 2 TDrawGridSEComboBox", "spin 3 215",
                                              "exit 3 TMvSpinEdit", "edit 4", "exit 4 TDrawGridSEEdit"}));

  // The object's refresh rebuilds the view from the model.
  grid.Clear();
  grid.AddRow(title);
  grid.Invalidate();
  // One row is left of the four, because Clear dropped them before the title was added again.
  EXPECT_EQ(view.rowCount(), 1);
}
