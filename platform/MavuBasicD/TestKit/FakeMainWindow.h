#pragma once
// A main window for tests of objects derived from TDataBasis. It answers
// the record messages from an in-memory record set, hands out Handles,
// answers WM_USER_GETDATAPOINTER from registered objects, lets the test
// script the answers to the device requests (WM_USER_DEVICE,
// WM_USER_DATENTRANSPORT and any other number) and records every request
// and every posted message.
//
//   TFakeMainWindow wnd;
//   MyObject obj(&wnd, 1, 0, "Name", 0);
//   wnd.Register(&obj);
//   obj.BuildInfoWindow(&grid, nullptr, false, -1, -1);
//   grid.ChooseComboValue(1, 8, 2);
//   wnd.Pump();
//   EXPECT_EQ(wnd.Record(obj.Handle)->Param5, 2);
//   EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{1126, 1138}));
#include <DataBasis.h>
#include <DatenStruktur.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

class TFakeMainWindow : public TWindow {
 public:
  struct Message {
    UINT Msg;
    WPARAM wParam;
    LPARAM lParam;
  };

  // Records by Handle; pointers to them stay valid until they are deleted.
  std::map<int, TDatenStruktur> Records;
  // Every message posted to this window, delivered by Pump().
  std::vector<Message> Posted;
  // Every message sent to this window.
  std::vector<Message> Sent;
  // Copies of the requests of WM_USER_DEVICE and WM_USER_DATENTRANSPORT.
  std::vector<tagWmUserDevice> DeviceRequests;
  std::vector<tagRecDatenTransport> TransportRequests;
  // The steps of the changes of the device (DT_AENDERUNG) that the grid
  // puts around every cell event: kept apart, answered 0 (no device
  // instance holds them).
  std::vector<int> Aenderungen;

  // Scripted answers; unset means 0 (refused, nothing there).
  std::function<LRESULT(tagWmUserDevice&)> OnDevice;
  std::function<LRESULT(tagRecDatenTransport&)> OnDatenTransport;
  std::function<LRESULT(UINT, WPARAM, LPARAM)> OnOther;
  bool HighAccess = false;

  // Without a device the record messages answer 0, as the real main window
  // does while no device instance is open.
  bool HasDevice = true;

  void Register(TDataBasis* object) { Objects[object->Handle] = object; }
  void Unregister(TDataBasis* object) { Objects.erase(object->Handle); }

  TDatenStruktur* Record(int handle) {
    auto it = Records.find(handle);
    return it == Records.end() ? nullptr : &it->second;
  }
  TDatenStruktur& AddRecord(int handle, int typ, int system, int parent) {
    TDatenStruktur& r = Records[handle];
    r.Handle = handle;
    r.Typ = static_cast<std::int16_t>(typ);
    r.System = system;
    r.Parent = parent;
    Handles().Add(handle);
    return r;
  }
  // The chain of secondary records behind a record, by Next.
  std::vector<TDatenStruktur*> Chain(int handle) {
    std::vector<TDatenStruktur*> chain;
    TDatenStruktur* r = Record(handle);
    while (r && r->Next > 0 && chain.size() < Records.size()) {
      r = Record(r->Next);
      if (r) chain.push_back(r);
    }
    return chain;
  }
  // Delivers the posted messages (including those posted while delivering).
  int Pump() {
    pumping_ = true;
    const int n = PumpPostedMessages();
    pumping_ = false;
    return n;
  }
  std::vector<UINT> PostedNumbers() const {
    std::vector<UINT> numbers;
    for (const auto& m : Posted) numbers.push_back(m.Msg);
    return numbers;
  }
  void ClearLog() {
    Posted.clear();
    Sent.clear();
    DeviceRequests.clear();
    TransportRequests.clear();
    Aenderungen.clear();
  }
  TEibHandle& Handles() {
    if (!handles_) handles_ = std::make_unique<TEibHandle>();
    return *handles_;
  }

  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (!pumping_ && msg == WM_USER_DATENTRANSPORT && lParam &&
        reinterpret_cast<tagRecDatenTransport*>(lParam)->Kind == DT_AENDERUNG) {
      if (HasDevice) Aenderungen.push_back(static_cast<int>(reinterpret_cast<tagRecDatenTransport*>(lParam)->Value));
      return 0;
    }
    (pumping_ ? Posted : Sent).push_back({msg, wParam, lParam});
    if (pumping_) return 0;
    const int low = static_cast<int>(wParam & 0xFFFF);
    const int system = static_cast<int>((wParam >> 16) & 0xFFFF);
    switch (msg) {
      case WM_USER_GETDATAPOINTER: {
        if (!HasDevice) return 0;
        auto it = Objects.find(static_cast<int>(wParam));
        return it == Objects.end() ? 0 : reinterpret_cast<LRESULT>(it->second);
      }
      case WM_USER_GETDATENSATZ: {
        if (!HasDevice) return 0;
        const int handle = static_cast<int>(lParam);
        const int parent = low == WM_USER_ANY_PARENT ? -1 : low;
        TDatenStruktur* r = Record(handle);
        if (r && r->System == system && (parent < 0 || r->Parent == parent))
          return reinterpret_cast<LRESULT>(r);
        if (r) return 0;  // that Handle belongs to another System or Parent
        return reinterpret_cast<LRESULT>(&AddRecord(handle, 0, system, parent < 0 ? 0 : parent));
      }
      case WM_USER_GETDATENSATZ2: {
        if (!HasDevice) return 0;
        TDatenStruktur* r = Record(static_cast<int>(lParam));
        return r && r->System == static_cast<int>(wParam) ? reinterpret_cast<LRESULT>(r) : 0;
      }
      case WM_USER_DELETENEXTDATENSATZ: {
        if (!HasDevice) return 0;
        int next = static_cast<int>(lParam);
        // The guard counts against the size before deleting: the set shrinks
        // as the chain goes, and a cycle must still end.
        const size_t limit = Records.size();
        for (size_t guard = 0; next > 0 && guard <= limit; ++guard) {
          TDatenStruktur* r = Record(next);
          if (!r) break;
          const int following = r->Next;
          Records.erase(next);
          next = following;
        }
        return 0;
      }
      case WM_USER_GETEIBHANDLE:
        return HasDevice ? reinterpret_cast<LRESULT>(&Handles()) : 0;
      case WM_USER_GETHIGHACCESS:
        return HighAccess ? 1 : 0;
      case WM_USER_DEVICE: {
        auto* request = reinterpret_cast<tagWmUserDevice*>(lParam);
        if (!HasDevice || !request) return 0;
        DeviceRequests.push_back(*request);
        return OnDevice ? OnDevice(*request) : 0;
      }
      case WM_USER_DATENTRANSPORT: {
        auto* request = reinterpret_cast<tagRecDatenTransport*>(lParam);
        if (!HasDevice || !request) return 0;
        TransportRequests.push_back(*request);
        return OnDatenTransport ? OnDatenTransport(*request) : 0;
      }
      default:
        return OnOther ? OnOther(msg, wParam, lParam) : 0;
    }
  }

 private:
  std::map<int, TDataBasis*> Objects;
  std::unique_ptr<TEibHandle> handles_;
  bool pumping_ = false;
};
