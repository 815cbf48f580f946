/*
 * Checks the text DeployLog returns and what it writes to stderr. With the time flag set, a
 * message gets a braced local-time prefix. Without the flag, or for an empty message, the message
 * comes back alone. The console copy is converted for a UTF-8 locale.
 */
#include "acquisition/DeployLog.h"
#include "base/CodePageText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

TEST(DeployLogTest, TimedLineCarriesLocalTimeInBraces) {
  ::testing::internal::CaptureStderr();
  AnsiText line = DeployLog("释放程序下载引擎文件完成", true);
  std::string written = ::testing::internal::GetCapturedStderr();
  // The prefix is "{ HH:MM:SS } ", which is 1+1+8+1+1+1 = 13 bytes, so anything longer must carry
  // message text after it.
  ASSERT_GT(line.size(), 13u);
  // The seconds field allows up to 69, which admits a leap second.
  EXPECT_TRUE(std::regex_match(line.substr(0, 13), std::regex("\\{ [0-2][0-9]:[0-5][0-9]:[0-6][0-9] \\} ")))
      << line;
  EXPECT_EQ(line.substr(13), "释放程序下载引擎文件完成");
  // stderr carries the same line plus a newline, once converted back from the console encoding.
  EXPECT_EQ(ConsoleToAnsi(written), line + "\n");
}

// The program's text is CP936; a UTF-8 terminal must get UTF-8, not CP936 bytes it shows as garbage.
TEST(DeployLogTest, TheLineReachesAUtf8TerminalAsUtf8) {
  const char* before = std::getenv("LC_ALL");
  std::string kept = before ? before : "";
  // Forces a UTF-8 locale just for this call. The previous value is restored before the assertion,
  // so a failure does not leak the setting into later tests.
  setenv("LC_ALL", "C.UTF-8", 1);
  ::testing::internal::CaptureStderr();
  DeployLog("释放", false);
  std::string written = ::testing::internal::GetCapturedStderr();
  if (before)
    setenv("LC_ALL", kept.c_str(), 1);
  else
    unsetenv("LC_ALL");
  // The expected bytes are the UTF-8 form of the message, followed by the newline.
  EXPECT_EQ(written, "\xE9\x87\x8A\xE6\x94\xBE\n");
}

TEST(DeployLogTest, UntimedOrEmptyMessageIsTheMessageAlone) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(DeployLog("创建程序工作目录失败", false), "创建程序工作目录失败");
  // The timed flag adds nothing when the message is empty.
  EXPECT_EQ(DeployLog("", true), "");
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
