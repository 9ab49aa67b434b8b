/*
 * Tests the window message emulation and the message box and clock hooks. Recorder logs each
 * message with its lParam and answers wParam + 1, so a send's result proves that its window
 * procedure ran at once. The placement-new tests end a window's life while its handle or its
 * queued posts remain, and expect the queue to drop them, even when a new window takes the same
 * address. The hooks set by SetMessageBoxHandler and SetClock are reset at each test's end, so
 * later tests see the defaults.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "WinTime.h"
#include "WinUser.h"

namespace {
struct Recorder : TWindow {
  std::vector<std::pair<UINT, LPARAM>> got;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    got.emplace_back(msg, lParam);
    // Returning wParam + 1 lets the caller see that this procedure ran: a send with 41 answers 42.
    return static_cast<LRESULT>(wParam) + 1;
  }
};
}  // namespace

TEST(WinUser, SendIsSynchronousAndPostIsQueuedInOrder) {
  Recorder r;
  static int payload = 0;
  const auto ptr = reinterpret_cast<LPARAM>(&payload);
  // The pointer can round-trip through LPARAM only because both parameter types are pointer-sized.
  static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
  EXPECT_EQ(SendMessageA(&r, WM_USER + 1, 41, ptr), 42);
  ASSERT_EQ(r.got.size(), 1u);
  EXPECT_EQ(r.got[0].second, ptr);

  EXPECT_TRUE(PostMessageA(&r, WM_USER + 2, 0, 1));
  EXPECT_TRUE(PostMessageA(&r, WM_USER + 3, 0, 2));
  // Posting calls nothing yet; the two messages wait until the pump delivers them, oldest first.
  EXPECT_EQ(r.got.size(), 1u);
  EXPECT_EQ(PumpPostedMessages(), 2);
  ASSERT_EQ(r.got.size(), 3u);
  EXPECT_EQ(r.got[1].first, WM_USER + 2);
  EXPECT_EQ(r.got[2].first, WM_USER + 3);
}

TEST(WinUser, DeadHandlesGetNothing) {
  // Raw storage with placement new ends the window's life while the storage, and so the handle's
  // value, remains.
  alignas(Recorder) unsigned char platz[sizeof(Recorder)];
  Recorder* r = new (platz) Recorder;
  HWND h = r;
  EXPECT_TRUE(PostMessageA(h, WM_USER, 0, 0));
  r->~Recorder();  // the handle outlives its window, as Windows code allows
  EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
  EXPECT_EQ(PumpPostedMessages(), 0);
}

// A later window at the dead window's address gets none of its messages.
TEST(WinUser, PostsToAGoneWindowNeverReachItsSuccessor) {
  alignas(Recorder) unsigned char platz[sizeof(Recorder)];
  Recorder* r = new (platz) Recorder;
  HWND h = r;
  EXPECT_TRUE(PostMessageA(h, WM_USER + 1, 0, 0));
  EXPECT_TRUE(PostMessageA(h, WM_USER + 2, 0, 0));
  r->~Recorder();
  r = new (platz) Recorder;  // the same storage, so the same address
  EXPECT_TRUE(PostMessageA(h, WM_USER + 3, 0, 0));
  EXPECT_EQ(PumpPostedMessages(), 1);
  const auto got = r->got;
  r->~Recorder();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, WM_USER + 3);
}

TEST(WinUser, MessageBoxDefaultRefusesQuestions) {
  // Without a handler, a yes/no question answers IDNO.
  EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO | MB_ICONQUESTION), IDNO);
  SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDYES; });
  EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO), IDYES);
  SetMessageBoxHandler(nullptr);
}

TEST(WinTime, VirtualClockMakesLongWaitsInstant) {
  TVirtualClock clock(1000);
  SetClock(&clock);
  const std::uint32_t start = GetTickCount();
  while (GetTickCount() - start < 5000) Sleep(10);  // a five-second busy wait
  // Each Sleep advances the virtual clock, so the five seconds pass at once and the clock has
  // reached at least the end of the wait.
  EXPECT_GE(clock.Now() - start, 5000u);
  SetClock(nullptr);
}
