/*
 * Runs real downloads through the deployed engine from a local file server into the Application
 * subdirectory of a scratch run directory. Each test records the progress fractions and stop
 * notices RunDownload sends, and checks the DownloadResult it returns. The cases are a throttled
 * success, an HTTP failure with the engine's code, a truncated body, and a stall beyond the time
 * limit.
 */
#include "acquisition/RunDownload.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/EngineDeployment.h"
#include "acquisition/RecordedProgress.h"
#include "acquisition/ServedFile.h"
#include "acquisition/TempDirScope.h"
#include "acquisition/ToolInstaller.h"
#include "base/CodePageText.h"
#include "base/RunDirectory.h"
#include "platform/win32/Win32.h"
#include "platform/xldl/EngineStatus.h"

namespace {

namespace fs = std::filesystem;

class RunDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run directory must be set before DeployEngine, so both the engine and saved files land
    // in the scratch area.
    SetRunDirForTesting(m_temp.scratch().path());
    ::testing::internal::CaptureStderr();
    // Deployment logs to stderr, and the capture keeps that off the test output.
    DeployEngine();  // the real engine, unpacked into the scratch temporary directory
    ::testing::internal::GetCapturedStderr();
  }
  // Backslash form as the engine expects it. savedFile gives the same location as a forward-slash
  // path for checking on disk.
  AnsiText saveDirectory() const { return m_temp.scratch().path() + "\\Application\\"; }
  std::string savedFile(const std::string& name) const {
    return m_temp.scratch().file("Application/" + name);
  }

  TempDirScope m_temp;
  RecordedProgress m_progress;
  // Adding 17 bytes to 2 MiB keeps the size off any round chunk boundary.
  std::string m_body = ServedFile::RandomBody(2 * 1024 * 1024 + 17);
  ServedFile m_server{m_body};
};

TEST_F(RunDownloadTest, DownloadsARealFileWhileTheProgressMoves) {
  m_server.throttle(4 * 1024, 20);  // about three seconds, so several polls see progress
  EXPECT_TRUE(
      RunDownload(m_server.url(), "tool.zip", saveDirectory(), m_progress, kDownloadStallSeconds).complete);
  EXPECT_EQ(ScratchDirectory::Read(savedFile("tool.zip")), m_body);
  std::vector<float> fractions = m_progress.fractions();
  ASSERT_GE(fractions.size(), 2u);
  EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
  // Progress fractions never go backwards, and the last one is exactly 1.
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  EXPECT_TRUE(std::any_of(fractions.begin(), fractions.end(), [](float f) { return f > 0 && f < 1; }));
  // A successful download sends no stop notice.
  EXPECT_EQ(m_progress.stops(), 0);
}

TEST_F(RunDownloadTest, FailedTaskSaysWhyWithTheEnginesCodeAndStopsTheProgress) {
  m_server.behave(ServedFile::Behaviour::NotFound);
  DownloadResult result =
      RunDownload(m_server.url(), "tool.zip", saveDirectory(), m_progress, kDownloadStallSeconds);
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.failCode, kFailHttpStatus);
  // The reason is the engine's description of the code, converted from UTF-8, followed by the
  // numeric code in brackets.
  EXPECT_EQ(result.reason, Utf8ToAnsiText(XlFailCodeText(kFailHttpStatus)) + "（错误码 3）");
  // A failed download leaves no file under the final name.
  EXPECT_FALSE(fs::exists(savedFile("tool.zip")));
  EXPECT_EQ(m_progress.stops(), 1);
}

TEST_F(RunDownloadTest, ShortBodyIsNeverReportedComplete) {
  m_server.behave(ServedFile::Behaviour::ShortBody);
  EXPECT_FALSE(
      RunDownload(m_server.url(), "tool.zip", saveDirectory(), m_progress, kDownloadStallSeconds).complete);
  EXPECT_FALSE(fs::exists(savedFile("tool.zip")));
  EXPECT_EQ(m_progress.stops(), 1);
}

TEST_F(RunDownloadTest, DownloadWithoutNewBytesGivesUpAfterTheTimeLimit) {
  m_server.throttle(16 * 1024, 6000);  // one chunk, then silence for longer than the limit
  DWORD started = GetTickCount();
  // A 2-second stall limit instead of the default, so the test ends quickly once the server goes
  // silent.
  DownloadResult result = RunDownload(m_server.url(), "tool.zip", saveDirectory(), m_progress, 2);
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.reason, "2 秒没有收到任何数据");
  // The engine itself reported no failure, so the code stays 0. The stall is detected by
  // RunDownload.
  EXPECT_EQ(result.failCode, 0);
  // Unsigned tick subtraction stays correct across a counter wrap.
  EXPECT_LT(GetTickCount() - started, 60000u);  // a bound against hanging, not a timing
  EXPECT_FALSE(fs::exists(savedFile("tool.zip")));
  EXPECT_EQ(m_progress.stops(), 1);
}

}  // namespace
