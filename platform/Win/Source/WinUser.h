#pragma once
// Window handles, window messages and message boxes, with Win32's observable
// behaviour: SendMessageA calls the receiver at once and returns its result;
// PostMessageA queues the message, and the queue is pumped by the host loop
// (Qt's loop in the program, PumpPostedMessages by hand in tests).
#include <K47Export.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT = std::uint32_t;

constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_COPYDATA = 0x004A;

// Receiver of window messages. A handle is a pointer to one; the receiver
// unregisters itself on destruction, so a message to a dead handle is dropped.
// A message posted to a window is delivered to that window only: when the
// window has gone before the queue is pumped, the message is dropped, even
// if a later window now lives at the same address.
class K47_EXPORT TWindow {
 public:
  TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;
  virtual ~TWindow();
  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};
using HWND = TWindow*;

// Synchronous: returns the receiver's result, 0 for a null or dead handle.
K47_EXPORT LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queued: true when the handle is alive and the message was queued.
K47_EXPORT bool PostMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Delivers queued messages in posting order, including those posted while
// pumping, and drops those whose window has gone; returns the number
// delivered.
K47_EXPORT int PumpPostedMessages();
K47_EXPORT bool HasPostedMessages();
// Called (once per post) when a message is queued, so a host loop can schedule
// a pump; empty by default.
K47_EXPORT void SetPostNotifier(std::function<void()> notifier);

// What a test may leave behind in the process, for the check after each
// test: the numbers of the messages still queued (the queue is emptied), and
// whether a post notifier, a message-box or a beep handler is installed.
K47_EXPORT std::vector<UINT> DiscardPostedMessages();
K47_EXPORT bool HasPostNotifier();
K47_EXPORT bool HasMessageBoxHandler();
K47_EXPORT bool HasMessageBeepHandler();

// Message boxes. Flags and answers as on Windows.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_ICONSTOP = MB_ICONERROR;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Answers a message box: (text, caption, flags) -> IDOK/IDYES/IDNO/...
using TMessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, UINT flags)>;
// Installs the answerer (the UI's dialog, or a scripted one in tests); an
// empty handler restores the default, which prints the text to stderr and
// answers IDOK, or IDNO when a Yes/No question is asked, so nothing is done
// on a question that nobody could answer.
K47_EXPORT void SetMessageBoxHandler(TMessageBoxHandler handler);
K47_EXPORT int MessageBoxA(HWND wnd, const std::string& text, const std::string& caption, UINT flags);

// The system sound of a message-box type (MB_ICONQUESTION, ...). Silent by
// default; a UI or a test installs a handler to sound or record it.
K47_EXPORT void SetMessageBeepHandler(std::function<void(UINT type)> handler);
K47_EXPORT bool MessageBeep(UINT type);

// The record of a WM_COPYDATA message: lParam points to it.
using ULONG_PTR = std::uintptr_t;
using DWORD = std::uint32_t;
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  void* lpData;
};
