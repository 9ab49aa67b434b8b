#include "WinUser.h"

#include <deque>
#include <iostream>
#include <mutex>
#include <unordered_set>

namespace {
struct Posted {
  HWND wnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

std::recursive_mutex g_mutex;
std::unordered_set<const TWindow*> g_alive;
std::deque<Posted> g_queue;
std::function<void()> g_notifier;
TMessageBoxHandler g_messageBox;

bool Alive(HWND wnd) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return wnd && g_alive.count(wnd) != 0;
}
}  // namespace

TWindow::TWindow() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_alive.insert(this);
}

TWindow::~TWindow() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_alive.erase(this);
}

LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Alive(wnd)) return 0;
  return wnd->WndProc(msg, wParam, lParam);
}

bool PostMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::function<void()> notify;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!wnd || g_alive.count(wnd) == 0) return false;
    g_queue.push_back({wnd, msg, wParam, lParam});
    notify = g_notifier;
  }
  if (notify) notify();
  return true;
}

int PumpPostedMessages() {
  int delivered = 0;
  for (;;) {
    Posted p;
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      if (g_queue.empty()) break;
      p = g_queue.front();
      g_queue.pop_front();
    }
    if (Alive(p.wnd)) {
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
  return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

namespace {
std::function<void(UINT)> g_beep;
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
  return true;
}
