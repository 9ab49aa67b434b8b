#pragma once
// TDataBasis: the base of every object of a device's project tree (function
// objects, ETS communication objects, group-address objects). It keeps the
// object's identity (Handle, Parent, System, Name, position id, main-window
// handle), writes and reads the head of the object's record, builds grid
// rows, keeps the global-parameter marks and talks to the main window
// through the private window messages of WmUserMessages.h.
//
// The virtual operations are declared in a fixed order with fixed defaults;
// the unnamed ones keep their place and result.
//
// A function object fills the grid and takes its edits like this:
//   void BuildInfoWindow(TDrawGridSE* grid, TListView*, bool first, int col, int row) override {
//     if (!grid) return;
//     grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
//     BindGridEvents(*grid, this);             // the eight cell events
//     AddRowComboBox(grid, "Modus", 7, list, FModus, 0, first);
//     AddRowSpinEdit(grid, "Zeit", 8, 255, 1, 1, FZeit, 0, true);
//     if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, col, row);
//   }
//   void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);   // cell.Tag = 7
//   void GridExitCell(TDrawGridSE*, TObject* sender, TCell& cell, int col, int row);
// and writes its record after a change through WM_USER_GETDATENSATZ and Write.
#include <K47Export.h>

#include <DatenManager.h>
#include <DatenStruktur.h>
#include <DrawGridSE.h>
#include <WinUser.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "Basis.h"
#include "WmUserMessages.h"

class K47_EXPORT TDataBasis : public TObject {
 public:
  // hMainWnd is the main window's HWND. Handle 0 gives the object a fresh
  // Handle from the device's handle table (WM_USER_GETEIBHANDLE); without a
  // device the Handle comes from a table of this process.
  TDataBasis(void* hMainWnd, int System, int Parent, std::string Name, int Handle);

  //  1
  virtual int GetQuickHelpIndexOffset() const = 0;
  //  2
  ~TDataBasis() override;
  //  3, 4: while set, every group of the grid shows its rows.
  virtual void SetOpenAll();
  virtual void ClearOpenAll();
  //  5, 6: global-parameter mode (three grid columns, mark cells).
  virtual void BeginGlobalParameter();
  virtual void EndGlobalParameter();
  //  7
  virtual std::string GetName(bool mitZusatz) const;
  //  8
  virtual int Unbenannt08() { return 10; }
  //  9 .. 12
  virtual int GetTyp() = 0;
  virtual int ListStyle() = 0;  // 0: lists its children; 1: shows parameters in the grid
  virtual int GetIcon() = 0;
  virtual bool AllowChild(int Datentyp) = 0;
  // 13 .. 16
  virtual void SetName(const std::string& name);
  virtual void SetParent(int parent);
  virtual int GetParent();
  virtual HWND GetWindowHandle();
  // 17: the base keeps its Handle.
  virtual void KonvertHandle(TEibHandle* handles);
  // 18
  virtual bool Unbenannt18() { return true; }
  // 19: identification state from ETS; the base takes none.
  virtual bool SetObjIdent(signed char state);
  // 20, 21
  virtual bool IsVisible();
  virtual void FillViews(TDrawGridSE* grid, TListView* listView);
  // 22: Handle, Name, Typ = GetTyp(), Parent, System, Param1 = position id.
  virtual void Write(TDatenStruktur& record);
  // 23 .. 25
  virtual void SetPosId(int posId);
  virtual void SetPosId(TDataBasis* other);  // takes the other object's position id
  virtual int GetPosId();
  // 26
  virtual bool DatenAbgleich(bool b1, bool b2);
  // 27: the object of that Handle, asked of the main window (WM_USER_GETDATAPOINTER).
  virtual TDataBasis* GetPointerFromHandle(int handle);
  // 28, 29: records belong to the device; the base deletes none.
  virtual void DeleteDBEntry();
  virtual void DeleteDS();
  // 30, 31
  virtual int Unbenannt30() { return 0; }
  virtual int Unbenannt31() { return 0; }
  // 32, 33
  virtual bool AllowDrop(TDataBasis* other);
  virtual void Drop(TDataBasis* other);
  // 34 .. 36
  virtual int GetChildCount(bool alle);
  virtual TDataBasis* GetChild(int index, bool alle);
  virtual int Unbenannt36() { return 0; }
  // 37: the base sets the column layout and asks for the active cell.
  virtual void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row);
  // 38: Name, Parent, System and position id (Param1) from the record.
  virtual void InitFromDB(TDatenStruktur& record);
  // 39, 40
  virtual int Unbenannt39() { return 0; }
  virtual bool Unbenannt40() { return true; }
  // 41 .. 46: the base accepts and changes nothing.
  virtual bool Einfuegen(const std::map<int, TDatenStruktur>& records);
  virtual void IxarImport(const std::map<int, TDatenStruktur>& records, bool flag);
  // 43: makes the communication objects of one group of the object exist or
  // go, through the device instance (WM_USER_DATENTRANSPORT, kind 8,
  // AddEtsObjectByDisplayOrder):
  //   base   = display order of the ETS device parameter that switches the
  //            group's objects (request Value2);
  //   set    = value that parameter gets (request Value3): 0 = the group's
  //            objects must not exist, n > 0 = the objects of variant n;
  //   offset = position base of the objects created (request Value4): each
  //            gets object number + offset as position id;
  //   interactive = ask the user before objects linked to group addresses
  //            are deleted (request Flag).
  // Answers false when the device instance refused (the user said No) or
  // failed, or when there is no device instance.
  virtual bool ModifyObject(int set, int base, int offset, bool interactive);
  // One change of the object's device for a scope (WM_USER_DATENTRANSPORT,
  // DT_AENDERUNG): what the device makes or removes in ETS meanwhile is
  // kept as a whole, or given back as a whole when anything on the way was
  // refused. Kept unless Verwerfen() was called, or the scope was left by
  // an exception: a road broken off half-way is given back. Gehalten() is
  // false when no device instance holds the change (the object then undoes
  // its own steps). The grid raises every cell event of an object inside
  // one (BindGridEvents).
  class K47_EXPORT TAenderungSonstBehalten {
   public:
    explicit TAenderungSonstBehalten(TDataBasis* objekt);
    ~TAenderungSonstBehalten();
    TAenderungSonstBehalten(const TAenderungSonstBehalten&) = delete;
    TAenderungSonstBehalten& operator=(const TAenderungSonstBehalten&) = delete;
    void Verwerfen() { Verworfen = true; }
    bool Gehalten() const { return Offen; }

   private:
    bool Senden(int schritt);
    HWND Wnd = nullptr;
    int Handle = 0;
    int Ausnahmen = 0;
    bool Offen = false;
    bool Verworfen = false;
  };
  virtual bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message);
  virtual bool Reset(std::string& message);
  virtual bool Import(TDatenManager<TDatenStruktur>* source, bool flag1, bool flag2, std::string& message,
                      int handle);
  // 47, 48
  virtual int GetPos();
  virtual void SetPos(int pos);
  // 49 .. 53: global parameters.
  virtual bool GlobalParameterEnabled();
  // Marks a registered parameter (and its dependent tags); false for a tag
  // that is not registered.
  virtual bool SetGlobalParameterValue(int tag, tagEnumGlobalParameterValue value);
  // The same with the mark chosen in a mark combo (entry 0 / 1).
  virtual bool SetGlobalParameterValue(int tag, TComboBox* combo);
  // True when any registered parameter is marked to be copied.
  virtual bool ChangeGlobalParameter();
  virtual int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                   std::string& message);

  // Members the function objects read directly.
  int Handle;
  int System;

  // --- Record services -------------------------------------------------
  // The record of that Handle in the device (WM_USER_GETDATENSATZ2), or null.
  TDatenStruktur* GetDatensatz(int system, int handle);
  // A new secondary record with a fresh Handle (Parent = this Handle,
  // System = this System, Typ 2), entered as previous.Next; null when no
  // record can be made.
  TDatenStruktur* GetNewNebenDatensatz(TDatenStruktur* previous);
  TDatenStruktur* GetNewNebenDatensatz(TDatenStruktur& previous) { return GetNewNebenDatensatz(&previous); }

  // --- Row builders ------------------------------------------------------
  // Each appends one row to the grid (nothing for a null grid). rowNumber
  // becomes the cells' quick-help number when it is not 0; otherwise the
  // number is GetQuickHelpIndexOffset() + tag. In global-parameter mode a
  // copyable parameter's row gets its mark combo in column 2 (cell Tag =
  // the tag) and its value cell is read-only.
  void AddRowCaption(TDrawGridSE* grid, int tag, const std::string& caption, const std::string& text,
                     TEnumGroupTitleState state, bool flag);
  void AddRowComboBox(TDrawGridSE* grid, const std::string& caption, int tag, const std::list<TComboWert>& list,
                      int value, int rowNumber, bool flag);
  void AddRowComboBoxYes(TDrawGridSE* grid, const std::string& caption, int tag, TEnumBool value, int rowNumber,
                         bool flag);
  void AddRowComboBoxOn(TDrawGridSE* grid, const std::string& caption, int tag, TEnumBool value, int rowNumber,
                        bool flag);
  void AddRowComboBoxOnList(TDrawGridSE* grid, const std::string& caption, int tag, TEnumBool value,
                            int rowNumber, bool flag);
  void AddRowComboBoxEnable(TDrawGridSE* grid, const std::string& caption, int tag, TEnumBool value,
                            int rowNumber, bool flag);
  void AddRowComboBoxYesList(TDrawGridSE* grid, const std::string& caption, int tag, int value, int rowNumber,
                             bool flag);
  void AddRowEditFeld(TDrawGridSE* grid, const std::string& caption, int tag, const std::string& text,
                      int rowNumber, bool flag, int reserve);
  void AddRowSpinEdit(TDrawGridSE* grid, const std::string& caption, int tag, int max, int min, int step,
                      int value, int rowNumber, bool flag);
  // step is in units of the last decimal (5 with one decimal = 0.5).
  void AddRowSpinEditComma(TDrawGridSE* grid, const std::string& caption, int tag, double max, double min,
                           int step, double value, int decimals, int rowNumber, bool flag);

  // Opens a closed group or closes an open one; true when the view must be
  // rebuilt (not while the open-all flag shows every group anyway).
  bool ChangeGroupTitleState(TEnumGroupTitleState& state);
  bool IsGroupOpen(TEnumGroupTitleState state) const;
  bool GetOpenAll() const { return FOpenAll; }
  bool GetGlobalParameterMode() const { return FGlobalParameter; }

  // value * 10^decimals rounded to the nearest integer, and back.
  static int MakeDoubleToInt(double value, int decimals);
  static double MakeIntToDouble(int value, int decimals);
  // Brings the editor's value into its range, on a step of its increment
  // counted from the minimum; false without an editor or with an empty range.
  static bool SetValidSpinEditPosition(TMvSpinEdit* spin);

  // --- Global parameters -------------------------------------------------
  void ClearGlobalParameterMap();
  // Registers the parameter under the tag; the map owns it from then on. A
  // second registration of a tag replaces the first.
  void InsertGlobalParameterDataIntoMap(int tag, TGlobalParameter* parameter);
  int GetGlobalParameterCount() const { return static_cast<int>(FGlobalParameterMap.size()); }
  const TGlobalParameter* GetGlobalParameter(int tag) const;
  // True when the tag is marked to be copied (directly, or as a dependent
  // tag of a marked parameter).
  bool ChangeParameter(int tag) const;
  // Gives every dependent tag of the tag's parameter the mark.
  void SetGlobalParameterDependenciesToValue(int tag, tagEnumGlobalParameterValue value);
  // Stores value into the target field only when the tag is marked; true
  // when it stored.
  template <class Feld, class Wert>
  bool WriteParameter(Feld& feld, const Wert& wert, int tag) {
    if (!ChangeParameter(tag)) return false;
    feld = static_cast<Feld>(wert);
    return true;
  }

 protected:
  // Asks the device instance for this object's default name (data-transport
  // request "default name"); true when the instance answered.
  bool GetDefaultName(std::string& name);
  // Before a record's secondary records are written anew: asks the device
  // instance to delete the old chain behind `oldNext` (when there is one) and
  // clears the record's Next.
  void DeleteNebenDatensaetze(TDatenStruktur& record, int oldNext);

  int Parent;
  std::string Name;
  int PosId = 0;
  HWND hMainWnd;
  std::string BasisText;  // names the object in exception texts

 private:
  void AddRow(TDrawGridSE* grid, TGridRow& row, int rowNumber);
  void AddBoolRow(TDrawGridSE* grid, const std::string& caption, int tag, int value, int textNein, int textJa,
                  int rowNumber, bool flag);

  bool FOpenAll = false;
  bool FGlobalParameter = false;
  std::map<int, std::unique_ptr<TGlobalParameter>> FGlobalParameterMap;
  std::map<int, tagEnumGlobalParameterValue> FMarken;
};
