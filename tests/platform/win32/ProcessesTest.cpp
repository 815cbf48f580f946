/*
 * Tests the Windows process calls as they run on POSIX. Children started through fork and execl
 * take a program name as argv[0], so a snapshot can find them by that name. One test keeps forking
 * short-lived children while snapshots are taken, to show a vanishing process neither throws nor
 * hides the steady one. Others cover terminating a child and opening a process that is gone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/win32/Win32.h"

namespace {

// Starts `sleep 30` under the given program name, as a Windows program would be known by.
pid_t StartNamedSleeper(const char* name) {
  pid_t pid = fork();
  if (pid == 0) {
    // argv[0] is set to name, the name a snapshot lists the process under.
    execl("/bin/sleep", name, "30", static_cast<char*>(nullptr));
    // _exit keeps a child whose exec failed from running the parent's test code.
    _exit(127);
  }
  return pid;
}

DWORD FindByName(const char* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    // Names are compared without regard to ASCII case, so any casing of the program name finds it.
    if (lstrcmpiA(entry.szExeFile, name) == 0) {
      found = entry.th32ProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return found;
}

TEST(ProcessesTest, SnapshotListsAProcessByItsProgramName) {
  pid_t child = StartNamedSleeper("QbSnapshotProbe.exe");
  // Polls for up to 200 × 5 ms = 1 second until the new child appears, with the name typed in
  // another case.
  for (int i = 0; i < 200 && FindByName("qbsnapshotprobe.EXE") == 0; ++i) Sleep(5);
  EXPECT_EQ(FindByName("qbsnapshotprobe.EXE"), static_cast<DWORD>(child));
  kill(child, SIGKILL);
  // waitpid reaps the child so it does not stay as a zombie.
  waitpid(child, nullptr, 0);
}

// Processes end while a snapshot reads their files under /proc, which then fail with ESRCH: the
// snapshot passes over them, never throws, and still lists the process that lives on.
TEST(ProcessesTest, ASnapshotTakenWhileProcessesComeAndGoStillListsTheLiving) {
  pid_t steady = StartNamedSleeper("QbSteadyProbe.exe");
  for (int i = 0; i < 200 && FindByName("QbSteadyProbe.exe") == 0; ++i) Sleep(5);
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    // Each pass forks a child that lives about 300 µs and reaps it, so processes keep ending while
    // snapshots read them.
    while (!stop) {
      pid_t pid = fork();
      if (pid == 0) {
        usleep(300);
        _exit(0);
      }
      if (pid > 0) waitpid(pid, nullptr, 0);
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  bool listed = true;
  while (listed && std::chrono::steady_clock::now() < end) {
    DWORD found = 0;
    EXPECT_NO_THROW(found = FindByName("QbSteadyProbe.exe"));
    // The loop stops at the first snapshot that misses the steady process, so one miss is enough
    // to fail.
    listed = found == static_cast<DWORD>(steady);
  }
  stop = true;
  churn.join();
  kill(steady, SIGKILL);
  waitpid(steady, nullptr, 0);
  EXPECT_TRUE(listed) << "a snapshot missed the process that lives on";
}

TEST(ProcessesTest, TerminateEndsAnotherProcess) {
  pid_t child = StartNamedSleeper("sleeper");
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(child));
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(TerminateProcess(process, 0));
  CloseHandle(process);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // TerminateProcess must end the child by a signal, not by a normal exit.
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(ProcessesTest, OpeningAProcessThatDoesNotExistFails) {
  pid_t child = StartNamedSleeper("sleeper");
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // The child has been killed and reaped, so its pid names no process.
  EXPECT_EQ(OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(child)), nullptr);
}

}  // namespace
