#pragma once
// TFunktionsContainer: the base of the button (TTsTaste) and the rocker
// (TTsWippe). A container holds one function (TFunktionBasis), chosen by
// its index from the list of functions it offers. Its grid shows the name
// (row tag 0) and the choice of the function (row tag 1), then the held
// function's rows; the container handles its own two rows and passes every
// other grid event on to the function.
//
// Record, besides the head of TDataBasis::Write:
//   Param3 = Handle of the held function's record (0 = none)
//   Param4 = function index (-1 = none)
// The device instance owns the function object; the container only points
// to it and asks the device instance to delete it (WM_USER_DEVICE, kind 1).
// A function change hands the new function to the device instance (kind 7)
// before the old one goes with its communication objects, so that a refusal
// at any step leaves function, index and objects as they were.
#include <K47Export.h>

#include <DataBasis.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>

#include <list>
#include <map>
#include <string>

#include "FunktionBasis.h"

namespace MavuK472 {
class TTs7System;
}
namespace MavuRtrFktK472 {
class TReglerFunktion;
}

namespace MavuTsFktK472 {

class K47_EXPORT TFunktionsContainer : public TDataBasis {
 public:
  TFunktionsContainer(void* hMainWnd, int System, int Parent, std::string Name, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TFunktionsContainer() override;
  void BeginGlobalParameter() override;
  void EndGlobalParameter() override;
  std::string GetName(bool mitZusatz) const override;
  int ListStyle() override;
  bool AllowChild(int Datentyp) override;
  bool IsVisible() override;
  void Write(TDatenStruktur& record) override;
  // Finds the held function by its Handle and checks it against the device
  // settings (CheckFunction, applied).
  bool DatenAbgleich(bool b1, bool b2) override;
  bool AllowDrop(TDataBasis* other) override;
  void Drop(TDataBasis* other) override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  bool Reset(std::string& message) override;
  bool GlobalParameterEnabled() override;
  bool SetGlobalParameterValue(int tag, tagEnumGlobalParameterValue value) override;
  bool SetGlobalParameterValue(int tag, TComboBox* combo) override;
  bool ChangeGlobalParameter() override;
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;

  // Replaces the held function by a new one of that index.
  virtual bool CreateFunction(int index) = 0;
  // Datentyp of the held function, -1 without one.
  virtual int GetFunctionType();
  // Builds the list of offered functions from the device settings.
  virtual void FillFunctionList() = 0;
  // Asks the device instance to delete the held function; true when there
  // is none left.
  virtual bool DeleteFunction();
  // Switches the container's communication objects to the set of the held
  // function, and back; a container without objects has nothing to do.
  virtual bool CreateObjects(bool interaktiv);
  virtual bool DeleteObjects();
  virtual bool CheckFunction(bool& changed, bool apply) = 0;
  virtual bool CheckFunctionValues(bool& changed, bool apply) = 0;

  void SetCaptionFunction(const std::string& caption);
  // Makes the function of that index the held one and writes the record.
  bool SetFunctionType(int index);
  static std::string GetStringFromList(const std::list<TComboWert>& list, int value);
  static bool IsValidValue(const std::list<TComboWert>& list, int value);
  void SetGlobalParameter();

  // Requests to the device instance; null (false) when it does not answer.
  bool CallCheckCreateFunction(int index);
  MavuK472::TTs7System* CallGetSystemPointer();
  MavuRtrFktK472::TReglerFunktion* CallGetPointerReglerFunktion();

  // Grid events, bound by BuildInfoWindow.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

  // What the container holds of its function: the function, its Handle
  // and index, and the offered list. The device instance takes it before
  // it lets the containers adapt their functions, so that it can give each
  // its old function back when a later step of the same change fails.
  struct TFunktionsStand {
    TFunktionBasis* Funktion = nullptr;
    int Handle = 0;
    int Index = -1;
    std::list<TComboWert> Liste;
  };
  TFunktionsStand GetFunktionsStand() const { return {FFunktion, FFunctionHandle, FFunctionIndex, FFunctionList}; }
  // Holds the function of that state again, when a change of the device
  // is given back: the device instance has put back the functions, records
  // and ETS objects, the container only points at its old function again
  // (the device instance refreshes the views once for all).
  void SetFunktionsStand(const TFunktionsStand& stand);

  TFunktionBasis* GetFunktion() const { return FFunktion; }
  int GetFunctionIndex() const { return FFunctionIndex; }
  int GetFunctionHandle() const { return FFunctionHandle; }
  const std::list<TComboWert>& GetFunctionList() const { return FFunctionList; }

  static constexpr int TagName = 0;
  static constexpr int TagFunktion = 1;

 protected:
  // Writes the own record, found through WM_USER_GETDATENSATZ.
  void WriteOwnRecord();
  void Post(UINT msg, WPARAM wParam, LPARAM lParam);
  // Sends a request of that kind with a value to the device instance; its
  // answer (Data), null when it does not answer. `beantwortet` receives
  // whether it answered.
  void* SendeAnfrage(std::uint8_t kind, int wert, bool* beantwortet = nullptr);
  // Hands a new function to the device instance (kind 7); true when taken.
  bool CallNeueFunktion(TFunktionBasis* funktion);
  // Asks the device instance to remove and delete a function (kind 1).
  bool VerwerfeFunktion(TFunktionBasis* funktion);
  // Makes a new function of that index the held one in place of the old
  // one and its objects; false, with everything as it was, when the device
  // instance refuses a step. The new function is gone then.
  bool TauscheFunktion(TFunktionBasis* neu, int index);
  // Makes the offered function of that index through NeueFunktion; when
  // that index is not offered, the first offered function, and index
  // becomes 0. Null without an offered function, and, after a message box
  // with `meldung`, for an index without a class.
  TFunktionBasis* MacheFunktion(int& index, const char* meldung);
  // Makes the function object of that index (Handle 0, this container as
  // parent); null for an index without a class.
  virtual TFunktionBasis* NeueFunktion(int index, const std::string& name);

  int FQuickHelpOffset;
  std::string FCaptionFunction;
  int FParentHandle;
  int FFunctionHandle = 0;
  int FFunctionIndex = -1;
  TFunktionBasis* FFunktion = nullptr;
  std::list<TComboWert> FFunctionList;
};

}  // namespace MavuTsFktK472
