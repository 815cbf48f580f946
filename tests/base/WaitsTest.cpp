/*
 * Tests the message-pumping wait, close posting and process killing against a window whose
 * procedure appends each dispatched message to g_dispatched. SetUp drains the thread's queue
 * before clearing the record, so messages left by an earlier test are neither dispatched into it
 * nor seen later. TearDown destroys the window. Each test compares the recorded list with the
 * order the messages were posted in.
 */
#include "base/Waits.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

// Shared by every test in this file and emptied in SetUp, so each test sees only its own window's
// messages.
std::vector<UINT> g_dispatched;
LRESULT Recorder(HWND, UINT message, WPARAM, LPARAM) {
  g_dispatched.push_back(message);
  return 0;
}

class WaitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MSG msg;
    // Removes leftover messages without dispatching them.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    g_dispatched.clear();
    window_ = QbCreateWindow(Recorder, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }
  HWND window_ = nullptr;
};

TEST_F(WaitsTest, PumpingWaitDispatchesMessagesPostedDuringTheWait) {
  // Posts at about 20 ms and 40 ms, both well inside the 100 ms wait, so each must be dispatched
  // while the wait is still running.
  std::thread poster([this] {
    Sleep(20);
    PostMessageA(window_, WM_USER + 1, 0, 0);
    Sleep(20);
    PostMessageA(window_, WM_USER + 2, 0, 0);
  });
  DWORD start = GetTickCount();
  EXPECT_TRUE(PumpingWait(100, 0));
  // Unsigned subtraction gives the right span even if the tick count wraps between the two reads.
  DWORD elapsed = GetTickCount() - start;
  poster.join();
  EXPECT_EQ(g_dispatched, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  EXPECT_GE(elapsed, 99u);  // the wait still lasts its whole interval
}

TEST_F(WaitsTest, PumpingWaitLeavesAPendingQuitMessageQueued) {
  PostMessageA(window_, WM_USER + 3, 0, 0);
  PostQuitMessage(0);
  PostMessageA(window_, WM_USER + 4, 0, 0);
  // The quit message sits between the two posts: only WM_USER + 3 may be dispatched, and WM_QUIT
  // must still be queued afterwards.
  PumpingWait(30, 0);
  EXPECT_EQ(g_dispatched, (std::vector<UINT>{WM_USER + 3}));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(WaitsTest, UnitsScaleTheInterval) {
  DWORD start = GetTickCount();
  PumpingWait(3, 10);  // any other unit is itself the milliseconds per unit
  // Three units of 10 ms make 30 ms; 29 allows for one tick of timer granularity.
  EXPECT_GE(GetTickCount() - start, 29u);
}

TEST_F(WaitsTest, PostCloseSendsTheCloseMessage) {
  PostClose(window_);
  ProcessPendingMessages();
  EXPECT_EQ(g_dispatched, (std::vector<UINT>{WM_CLOSE}));
}

TEST(KillProcessTest, EndsAChildProcess) {
  pid_t child = fork();
  if (child == 0) {
    // The child becomes a 30-second sleep; _exit(127) runs only if exec fails.
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_TRUE(KillProcess(child));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  // After waitpid has reaped the child its id names no process, so a second kill must report
  // failure.
  EXPECT_FALSE(KillProcess(child));  // reaped: nothing left to open
}

TEST(KillProcessTest, WithoutAnIdEndsTheCallingProcessWithExitCodeZero) {
  // EXPECT_EXIT runs the call in a separate death-test process, so ending the calling process does
  // not end the test run.
  EXPECT_EXIT(KillProcess(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
