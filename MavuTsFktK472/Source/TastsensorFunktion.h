#pragma once
// TTastsensorFunktion: the root of the push-button family in the project
// tree, a child of the device system object. Below it hang the disable
// behaviour, the actuation settings and, below those, the buttons and
// rockers. The root holds no settings and shows no grid rows; its record
// carries only the head, and its name is the default name the device
// instance gives it after every reload.
#include <K47Export.h>
#include <K472Datentypen.h>

#include <DataBasis.h>

#include <map>
#include <string>

namespace MavuTsFktK472 {

class K47_EXPORT TTastsensorFunktion : public TDataBasis {
 public:
  static constexpr int ncDatentyp = ncK472TastsensorFunktion;

  TTastsensorFunktion(void* hMainWnd, int System, int Parent, std::string Name, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TTastsensorFunktion() override;
  std::string GetName(bool mitZusatz) const override;
  int GetTyp() override;
  int ListStyle() override;
  int GetIcon() override;
  bool AllowChild(int Datentyp) override;
  bool IsVisible() override;
  void Write(TDatenStruktur& record) override;
  bool DatenAbgleich(bool b1, bool b2) override;
  bool AllowDrop(TDataBasis* other) override;
  void Drop(TDataBasis* other) override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;
  bool GlobalParameterEnabled() override;

  // The root has no communication objects: both do nothing and answer false.
  bool CreateObjects();
  bool DeleteObjects();

  // Grid events: nothing to edit, nothing posted.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

 private:
  int FQuickHelpIndexOffset;
};

}  // namespace MavuTsFktK472
