/*
 * Keeps a registry of living windows and a queue of posted messages, both guarded by one recursive
 * mutex. Each window gets a fresh serial number when it is constructed. PostMessageA stores that
 * serial with the message, and PumpPostedMessages delivers the message only while the same window
 * still holds that serial. The notifier, message-box and beep callbacks are copied under the lock
 * and then called outside it, so the lock is not held while their code runs.
 */
#include "WinUser.h"

#include <deque>
#include <iostream>
#include <mutex>
#include <unordered_map>

namespace {
// A queued message keeps the serial number of the window it was posted to:
// a window made later at the same address has another one.
struct Posted {
  HWND wnd;
  std::uint64_t serial;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

std::recursive_mutex g_mutex;
// Living windows and their serial numbers; numbers are never given twice.
std::unordered_map<const TWindow*, std::uint64_t> g_alive;
std::uint64_t g_lastSerial = 0;
std::deque<Posted> g_queue;
std::function<void()> g_notifier;
TMessageBoxHandler g_messageBox;
std::function<void(UINT)> g_beep;

bool Alive(HWND wnd) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return wnd && g_alive.count(wnd) != 0;
}
}  // namespace

TWindow::TWindow() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // The pre-increment starts serials at 1. A window built at a freed address therefore gets a new
  // number, which is how stale posts are told apart.
  g_alive[this] = ++g_lastSerial;
}

TWindow::~TWindow() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_alive.erase(this);
}

LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null or unregistered handle yields 0 and nothing is called.
  if (!Alive(wnd)) return 0;
  return wnd->WndProc(msg, wParam, lParam);
}

bool PostMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::function<void()> notify;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto it = wnd ? g_alive.find(wnd) : g_alive.end();
    if (it == g_alive.end()) return false;
    g_queue.push_back({wnd, it->second, msg, wParam, lParam});
    // The notifier is copied under the lock and called after the lock is released, once for each
    // successful post.
    notify = g_notifier;
  }
  if (notify) notify();
  return true;
}

int PumpPostedMessages() {
  int delivered = 0;
  for (;;) {
    Posted p;
    bool same;
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      // The queue is checked again on each turn, so messages that a WndProc posts during the pump
      // are delivered in the same call.
      if (g_queue.empty()) break;
      p = g_queue.front();
      g_queue.pop_front();
      auto it = g_alive.find(p.wnd);
      // Delivery needs the address to be alive and to still carry the serial from posting time.
      // For example, a message posted to a window with serial 5, whose address now holds serial 9,
      // is dropped and not counted.
      same = it != g_alive.end() && it->second == p.serial;
    }
    if (same) {
      // The receiver is called outside the lock, so other threads can post or register windows
      // while it runs.
      p.wnd->WndProc(p.msg, p.wParam, p.lParam);
      ++delivered;
    }
  }
  return delivered;
}

bool HasPostedMessages() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return !g_queue.empty();
}

void SetPostNotifier(std::function<void()> notifier) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_notifier = std::move(notifier);
}

// Only messages that could still be delivered are answered: one to a gone
// window is dropped at the next pump anyway and can reach nobody.
std::vector<UINT> DiscardPostedMessages() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::vector<UINT> numbers;
  for (const Posted& p : g_queue) {
    auto it = g_alive.find(p.wnd);
    if (it != g_alive.end() && it->second == p.serial) numbers.push_back(p.msg);
  }
  g_queue.clear();
  return numbers;
}

bool HasPostNotifier() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return static_cast<bool>(g_notifier);
}

bool HasMessageBoxHandler() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return static_cast<bool>(g_messageBox);
}

bool HasMessageBeepHandler() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return static_cast<bool>(g_beep);
}

void SetMessageBoxHandler(TMessageBoxHandler handler) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_messageBox = std::move(handler);
}

int MessageBoxA(HWND, const std::string& text, const std::string& caption, UINT flags) {
  TMessageBoxHandler handler;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    handler = g_messageBox;
  }
  if (handler) return handler(text, caption, flags);
  std::cerr << caption << ": " << text << std::endl;
  // Only the low four bits, the button set, are compared. MB_YESNO | MB_ICONQUESTION (0x24) gives
  // IDNO, while MB_YESNOCANCEL (0x03) or MB_OKCANCEL gives IDOK.
  return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

void SetMessageBeepHandler(std::function<void(UINT type)> handler) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_beep = std::move(handler);
}

bool MessageBeep(UINT type) {
  std::function<void(UINT)> beep;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    beep = g_beep;
  }
  if (beep) beep(type);
  // Reports success whether or not a handler is installed.
  return true;
}
