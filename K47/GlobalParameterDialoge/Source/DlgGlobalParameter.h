#pragma once
// TDlgGlobalParameter: step 1 of the global-parameter transfer, as a model
// without a user interface. For the object of the node selected in the
// project tree it shows the object's rows in global-parameter mode (a mark
// per copyable parameter in column 2), hands every mark to the object,
// toggles all marks, and on Next draws the grid as a text table and opens
// step 2 (TDlgSelectDevice) through the dialog service. A node without
// object shows its child nodes as a list.
//
// Every change of a mark posts WM_USER_GLOBALPARAMETERINIT to the main
// window, which answers with GlobalParameterInit (below), so the grid is
// rebuilt after the grid's own event has ended.
//
// The view (TDlgGlobalParameterView) shows the grid (TDrawGridSEView) or
// the list, and forwards the buttons.
#include <Classes.h>
#include <DrawGridSE.h>
#include <WinUser.h>

#include <memory>
#include <string>
#include <vector>

#include "GlobalParameterKontext.h"

class TDataBasis;

namespace K47 {

// A child of the selected tree node, as the list shows it.
struct TGlobalParameterKnoten {
  std::string Text;
  int ImageIndex = -1;
  TDataBasis* Data = nullptr;
};

class TDlgGlobalParameter : public TWindow {
 public:
  static constexpr int mrNone = 0, mrOk = 1, mrCancel = 2;

  // objekt: the selected node's object (may be null); kinder: the node's
  // children; deviceId: the open device's ETS id. Switches the object into
  // global-parameter mode.
  TDlgGlobalParameter(const TGlobalParameterKontext& kontext, TDataBasis* objekt,
                      std::vector<TGlobalParameterKnoten> kinder, int deviceId);
  // Switches the object back.
  ~TDlgGlobalParameter() override;
  // WM_USER_DELETECELLEDITOR deletes the grid's cell editor.
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  void FormCreate();
  void InitData(int col, int row);

  // ---- what the view shows -------------------------------------------------------
  TDrawGridSE* Grid() { return Grid_.get(); }
  int Stil() const { return Stil_; }  // 0 list, 1 grid, other: empty
  bool GridVisible() const { return Grid_ && Grid_->Visible; }
  bool ListVisible() const { return ListVisible_; }
  const std::vector<TGlobalParameterKnoten>& ListItems() const { return ListItems_; }
  bool NextEnabled() const { return NextEnabled_; }
  bool Versteckt() const { return Versteckt_; }
  TDataBasis* GetObjekt() const { return Objekt_; }
  std::string Caption() const;
  // The text shown when Next finds no table; empty when there was none.
  const std::string& Hinweis() const { return Hinweis_; }

  // ---- user actions -------------------------------------------------------------
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void BtnAllClick();
  void BtnNextClick();
  void BtnCancelClick() { ModalResult = mrCancel; }
  int ModalResult = mrNone;

  // ---- the parameter table ---------------------------------------------------------
  bool ParamTableToStringList(TStringList* liste);
  // The first n characters of the text, padded with blanks to n.
  static std::string SetNewStringLength(const std::string& text, unsigned laenge);
  int CreateDlgSelectDevice(TStringList* tabelle);

 private:
  void AktualisiereAnsicht(int col, int row);

  TGlobalParameterKontext Kontext_;
  TDataBasis* Objekt_;
  std::vector<TGlobalParameterKnoten> Kinder_;
  int DeviceId_;
  std::unique_ptr<TDrawGridSE> Grid_;
  std::vector<TGlobalParameterKnoten> ListItems_;
  int Stil_ = -1;
  bool ListVisible_ = false;
  bool NextEnabled_ = false;
  bool Versteckt_ = false;
  std::string Hinweis_;
};

// The main window's command: opens step 1 for the selected node's object,
// keeps it as the open dialog while the service shows it, then deletes it.
// Nothing without ETS connection or device instance. Answers the modal result.
int CreateDlgGlobalParameter(const TGlobalParameterKontext& kontext, TDataBasis* objekt,
                             std::vector<TGlobalParameterKnoten> kinder, int deviceId);
// The main window's answer to WM_USER_GLOBALPARAMETERINIT: rebuilds the open
// dialog's view; nothing when none is open.
void GlobalParameterInit(WPARAM wParam, LPARAM lParam);
// The open step-1 dialog, or null.
TDlgGlobalParameter* GetOffenerDlgGlobalParameter();

}  // namespace K47
