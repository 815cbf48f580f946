// The engine through its C interface against a real HTTP server on 127.0.0.1. Every download
// must end either with a file identical to the source or in the failure state.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "platform/xldl/DownloadTask.h"
#include "platform/xldl/EngineStatus.h"
#include "platform/xldl/ResumeState.h"
#include "platform/xldl/ScratchDirectory.h"
#include "platform/xldl/SegmentPlan.h"
#include "platform/xldl/TaskBlocks.h"
#include "platform/xldl/TestFileServer.h"
#include "platform/xldl/XlDownload.h"

// Passed to posix_spawn so the engine process gets this process's environment.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using Mode = TestFileServer::Mode;

// The last progress read, every progress read in order, and whether the time limit ended the wait.
struct Outcome {
  xldl::TaskProgress last;
  std::vector<xldl::TaskProgress> history;
  bool timedOut = false;
};

// Runs one task to its end (or the time limit) the way the launcher does, polling often.
Outcome Download(const std::string& url, const std::string& directory, const std::string& name,
                 std::chrono::seconds limit = 60s) {
  Outcome outcome;
  xldl::TaskParameters parameters;
  parameters.url = url;
  parameters.savePath = directory;
  parameters.fileName = name;
  parameters.disableAutoRename = true;
  auto paramBlock = xldl::MakeTaskParamBlock(parameters);
  // The info block is zeroed and sized for the engine to fill on each query.
  std::vector<uint8_t> infoBlock(xldl::kInfoBlockSize, 0);
  EXPECT_TRUE(XL_Init());
  XL_TASK task = XL_CreateTask(paramBlock.data());
  EXPECT_NE(task, nullptr);
  EXPECT_TRUE(XL_StartTask(task));
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    // The 20 ms sleep comes before each query, so even a task that ends at once is read at least
    // once.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(XL_QueryTaskInfoEx(task, infoBlock.data()));
    outcome.last = xldl::ReadTaskInfoBlock(infoBlock.data());
    outcome.history.push_back(outcome.last);
    // Only the complete and failed states end the loop; every other state keeps polling until the
    // deadline.
    if (outcome.last.stat == kTaskComplete || outcome.last.stat == kTaskFailed) break;
    if (std::chrono::steady_clock::now() > deadline) {
      outcome.timedOut = true;
      break;
    }
  }
  // XL_UnInit runs on every path, timed out or not, so the next Download starts with a fresh
  // XL_Init.
  XL_UnInit();
  return outcome;
}

void ExpectProgressNeverGoesBack(const Outcome& outcome) {
  int64_t downloaded = 0;
  float percent = 0;
  for (const auto& step : outcome.history) {
    // Each step is checked against the one before it: bytes and percent may stay the same but
    // never drop.
    EXPECT_GE(step.totalDownload, downloaded);
    EXPECT_GE(step.percent, percent);
    EXPECT_LE(step.percent, 1.0f);
    // totalDownload is bounded only once a size is known, since 0 stands for a size not yet known.
    if (step.totalSize > 0) {
      EXPECT_LE(step.totalDownload, step.totalSize);
    }
    downloaded = step.totalDownload;
    percent = step.percent;
  }
}

void ExpectFailedWithoutFile(const Outcome& outcome, const ScratchDirectory& dir, int32_t failCode) {
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskFailed);
  EXPECT_EQ(outcome.last.failCode, failCode);
  // A failed task must leave no file under the final name.
  EXPECT_FALSE(std::filesystem::exists(dir.file("tool.zip")));
}

class EngineTest : public ::testing::Test {
 protected:
  // 3 × 1024 × 1024 + 123 = 3,145,851 bytes of random data for every EngineTest test.
  const std::string m_body = TestFileServer::RandomBody(3 * 1024 * 1024 + 123);
  TestFileServer m_server{m_body};
  ScratchDirectory m_dir;

  void leavePartialDownload();
};

TEST_F(EngineTest, AFileTooSmallToSplitTakesOneConnection) {
  // One byte short of two minimum ranges, so by the rule that no range falls below the minimum
  // this file can only be one range.
  const std::string small = TestFileServer::RandomBody(2 * xldl::SegmentPlan::kMinSegmentBytes - 1, 3);
  m_server.replaceBody(small);
  m_server.throttle(16 * 1024, 5ms);  // slow enough that a larger file would be split
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_EQ(outcome.last.failCode, kFailNone);
  EXPECT_EQ(outcome.last.totalSize, static_cast<int64_t>(small.size()));
  EXPECT_EQ(outcome.last.totalDownload, static_cast<int64_t>(small.size()));
  EXPECT_FLOAT_EQ(outcome.last.percent, 1.0f);
  EXPECT_EQ(outcome.last.fileName, "tool.zip");
  EXPECT_TRUE(outcome.last.originUsable);
  EXPECT_EQ(ScratchDirectory::Read(m_dir.file("tool.zip")), small);
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("tool.zip.part")));
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("tool.zip.part.state")));
  // Exactly one request, for the whole file from byte 0.
  EXPECT_EQ(m_server.rangesSeen(), std::vector<std::string>{"bytes=0-"});
  EXPECT_EQ(outcome.last.sourcesTotal, 1);
  ExpectProgressNeverGoesBack(outcome);
}

// The split is weighed once the first connection has run a while, by what it has left at its pace.
TEST(SplitTest, MoreConnectionsOnlyWhenTheRestWouldTakeLong) {
  using namespace std::chrono;
  using Task = xldl::DownloadTask;
  // The arguments are elapsed time, bytes done and bytes left; the remaining time is bytes left
  // divided by the current pace.
  EXPECT_FALSE(Task::WorthSplitting(5ms, 0, 100'000'000));           // too early to judge
  EXPECT_TRUE(Task::WorthSplitting(20ms, 0, 1'000'000));             // nothing yet: a slow start
  EXPECT_FALSE(Task::WorthSplitting(20ms, 4'000'000, 4'000'000));    // 20 ms more at this pace
  // 400,000 bytes in 20 ms is 20,000 bytes per ms, so 4,000,000 bytes left take 200 ms.
  EXPECT_TRUE(Task::WorthSplitting(20ms, 400'000, 4'000'000));       // 200 ms more
  // 20,000,000 bytes in 50 ms is 400,000 per ms, so 240,000,000 left take 600 ms.
  EXPECT_TRUE(Task::WorthSplitting(50ms, 20'000'000, 240'000'000));  // 600 ms more
}

TEST(SplitTest, WhatTheFirstRangeHasLeftIsSharedOnce) {
  xldl::SegmentPlan plan;
  plan.startOpen();
  EXPECT_FALSE(plan.split());  // no length yet
  plan.setLength(10'000'000);
  // With the cursor at 1,000,000 the 9,000,000 bytes left are shared among 8 ranges of 1,125,000
  // each, so range 0 ends at 2,125,000.
  plan[0].cursor = 1'000'000;
  ASSERT_TRUE(plan.split());
  ASSERT_EQ(plan.size(), 8u);
  EXPECT_EQ(plan[0].begin, 0);
  EXPECT_EQ(plan[0].end, 1'000'000 + 9'000'000 / 8);
  // Each range begins where the one before ends, leaving no gaps and no overlaps.
  for (std::size_t i = 1; i < plan.size(); ++i) EXPECT_EQ(plan[i].begin, plan[i - 1].end);
  EXPECT_EQ(plan[7].end, 10'000'000);
  // A plan that has already split refuses to split again.
  EXPECT_FALSE(plan.split());

  xldl::SegmentPlan small;
  small.startOpen();
  small.setLength(3 * xldl::SegmentPlan::kMinSegmentBytes);
  ASSERT_TRUE(small.split());
  // 3 × the minimum gives exactly 3 ranges, each at the minimum.
  EXPECT_EQ(small.size(), 3u);  // no range below the minimum
}

TEST_F(EngineTest, AFileThatWouldTakeLongIsSplitAmongEightConnections) {
  m_server.throttle(64 * 1024, 5ms);  // about a quarter of a second on one connection
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_EQ(outcome.last.sourcesTotal, 8);
  EXPECT_EQ(ScratchDirectory::Read(m_dir.file("tool.zip")), m_body);
  // At least one request per connection; retries may add more.
  EXPECT_GE(m_server.rangesSeen().size(), 8u);
  ExpectProgressNeverGoesBack(outcome);
}

TEST_F(EngineTest, FallsBackToOneConnectionWhenServerIgnoresRanges) {
  m_server.setMode(Mode::IgnoreRanges);
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_EQ(outcome.last.sourcesTotal, 1);
  // A server that ignores ranges is asked only once and the whole body is read on one connection.
  EXPECT_EQ(m_server.requestCount(), 1);
  EXPECT_EQ(ScratchDirectory::Read(m_dir.file("tool.zip")), m_body);
}

TEST_F(EngineTest, RetriesDroppedConnectionsFromWhereTheyStopped) {
  // The next 6 connections are dropped 100 × 1024 = 102400 bytes in.
  m_server.dropNext(6, 100 * 1024);
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_EQ(ScratchDirectory::Read(m_dir.file("tool.zip")), m_body);
  ExpectProgressNeverGoesBack(outcome);
  // The first connection was dropped 100 KiB in; its retry starts there, not at 0.
  auto ranges = m_server.rangesSeen();
  ASSERT_GE(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "bytes=0-");
  // rfind with position 0 returns 0 only when the range starts with that prefix, so any end value
  // is accepted.
  EXPECT_EQ(ranges[1].rfind("bytes=102400-", 0), 0u) << ranges[1];
}

TEST_F(EngineTest, DroppedWholeBodyIsResumedWithoutRanges) {
  m_server.setMode(Mode::IgnoreRanges);
  // Without range support a resume has to read the body again from the start, yet progress must
  // still never go back.
  m_server.dropNext(2, 1024 * 1024);
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_EQ(ScratchDirectory::Read(m_dir.file("tool.zip")), m_body);
  ExpectProgressNeverGoesBack(outcome);
}

TEST_F(EngineTest, ShortBodyUnderLongLengthNeverCompletes) {
  m_server.setMode(Mode::ShortBody);
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ExpectFailedWithoutFile(outcome, m_dir, kFailShortBody);
  ExpectProgressNeverGoesBack(outcome);
  // The byte count reached stays below the full length the server announced.
  EXPECT_LT(outcome.last.totalDownload, static_cast<int64_t>(m_body.size()));
}

TEST_F(EngineTest, ErrorPagesEndInFailureState) {
  m_server.setMode(Mode::NotFound);
  Outcome notFound = Download(m_server.url(), m_dir.path(), "tool.zip");
  // Each mode below ends in its own fail code, and every one leaves no final file.
  ExpectFailedWithoutFile(notFound, m_dir, kFailHttpStatus);
  EXPECT_EQ(notFound.last.httpStatus, 404);
  EXPECT_EQ(m_server.requestCount(), 1);  // a missing file is not asked for again

  m_server.setMode(Mode::RangeRefused);
  Outcome refused = Download(m_server.url(), m_dir.path(), "tool.zip");
  ExpectFailedWithoutFile(refused, m_dir, kFailRangeRefused);

  m_server.setMode(Mode::ServerError);
  Outcome serverError = Download(m_server.url(), m_dir.path(), "tool.zip");
  ExpectFailedWithoutFile(serverError, m_dir, kFailHttpStatus);
  EXPECT_EQ(serverError.last.httpStatus, 500);
  // The partial file is removed on failure as well.
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("tool.zip.part")));

  // A 200 page in place of an archive (a login or "not found" page) is no file either.
  m_server.setMode(Mode::HtmlPage);
  Outcome page = Download(m_server.url(), m_dir.path(), "tool.zip");
  ExpectFailedWithoutFile(page, m_dir, kFailErrorPage);
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("tool.zip.part")));
}

TEST_F(EngineTest, FollowsRedirectsButNotLoops) {
  // The redirect is followed and the file still arrives intact.
  Outcome redirected = Download(m_server.url("/redirect"), m_dir.path(), "tool.zip");
  ASSERT_FALSE(redirected.timedOut);
  EXPECT_EQ(redirected.last.stat, kTaskComplete);
  EXPECT_EQ(ScratchDirectory::Read(m_dir.file("tool.zip")), m_body);

  Outcome looping = Download(m_server.url("/loop"), m_dir.path(), "loop.zip");
  ASSERT_FALSE(looping.timedOut);
  // A redirect loop ends with its own fail code rather than running on until the time limit.
  EXPECT_EQ(looping.last.stat, kTaskFailed);
  EXPECT_EQ(looping.last.failCode, kFailTooManyRedirects);
}

TEST_F(EngineTest, SlowServerReportsHonestSpeedAndSources) {
  // 4 KiB every 20 ms is about 200 KiB/s on one connection, slow enough for several sources to be
  // in use.
  m_server.throttle(4 * 1024, 20ms);
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip", 120s);
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_EQ(ScratchDirectory::Read(m_dir.file("tool.zip")), m_body);
  ExpectProgressNeverGoesBack(outcome);
  bool sawSpeed = false, sawSources = false;
  for (const auto& step : outcome.history) {
    if (step.stat != kTaskDownloading) continue;
    // Once known, the total is the whole file's size at every step.
    if (step.totalSize != 0) {
      EXPECT_EQ(step.totalSize, static_cast<int64_t>(m_body.size()));
    }
    EXPECT_LE(step.sourcesUsing, step.sourcesTotal);
    sawSpeed |= step.speed > 0;
    sawSources |= step.sourcesUsing > 1;
  }
  EXPECT_TRUE(sawSpeed);
  EXPECT_TRUE(sawSources);
  // In the final complete state speed and sources in use are back to 0.
  EXPECT_EQ(outcome.last.speed, 0);
  EXPECT_EQ(outcome.last.sourcesUsing, 0);
}

TEST_F(EngineTest, UnusableParametersFailAtOnce) {
  Outcome noName = Download(m_server.url(), m_dir.path(), "");
  EXPECT_EQ(noName.last.stat, kTaskFailed);
  EXPECT_EQ(noName.last.failCode, kFailBadParameters);
  Outcome badScheme = Download("gopher://127.0.0.1/x", m_dir.path(), "tool.zip");
  EXPECT_EQ(badScheme.last.stat, kTaskFailed);
  EXPECT_EQ(badScheme.last.failCode, kFailBadParameters);
  // Neither call reached the server.
  EXPECT_EQ(m_server.requestCount(), 0);
}

TEST_F(EngineTest, InterfaceRejectsUnknownHandlesAndUseBeforeInit) {
  std::vector<uint8_t> info(xldl::kInfoBlockSize, 0);
  // MakeTaskParamBlock({}) builds a block from default parameters; creating a task before XL_Init
  // must fail.
  EXPECT_EQ(XL_CreateTask(xldl::MakeTaskParamBlock({}).data()), nullptr);  // not initialised
  EXPECT_FALSE(XL_UnInit());
  ASSERT_TRUE(XL_Init());
  EXPECT_EQ(XL_CreateTask(nullptr), nullptr);
  // 0x7777 was never returned by XL_CreateTask, so both calls must refuse it.
  EXPECT_FALSE(XL_StartTask(reinterpret_cast<XL_TASK>(0x7777)));
  EXPECT_FALSE(XL_QueryTaskInfoEx(reinterpret_cast<XL_TASK>(0x7777), info.data()));
  EXPECT_TRUE(XL_UnInit());
}

// Starts a download in a separate engine process, waits for a saved state with some data behind
// it, and kills the process without warning; the partial file and its state stay.
void EngineTest::leavePartialDownload() {
  // 2 KiB every 20 ms is about 100 KiB/s, slow enough that the kill lands mid-download.
  m_server.throttle(2 * 1024, 20ms);
  std::string url = m_server.url();
  std::string path = XLDL_GET_PATH;
  char* argv[] = {path.data(),
                  url.data(),
                  const_cast<char*>(m_dir.path().c_str()),
                  const_cast<char*>("tool.zip"),
                  const_cast<char*>("--quiet"),
                  nullptr};
  pid_t child = 0;
  // The download runs in a separate process, so SIGKILL ends it without harming the test and
  // without any clean-up of its own.
  ASSERT_EQ(posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ), 0);
  // Wait for a saved state with some data behind it, then kill the engine without warning.
  auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!std::filesystem::exists(m_dir.file("tool.zip.part.state")) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  // The state file must exist by the 30-second limit, or there is nothing to resume.
  ASSERT_TRUE(std::filesystem::exists(m_dir.file("tool.zip.part.state")));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Killed mid-download, the engine must not have produced a final file.
  ASSERT_FALSE(std::filesystem::exists(m_dir.file("tool.zip")));
}

TEST_F(EngineTest, KilledDownloadResumesAndEndsIdentical) {
  ASSERT_NO_FATAL_FAILURE(leavePartialDownload());
  // Requests the killed process made are counted here and left out of the comparison below.
  std::size_t requestsBefore = m_server.rangesSeen().size();
  auto saved = xldl::ResumeState::load(m_dir.file("tool.zip.part.state"));
  ASSERT_TRUE(saved.has_value());

  // The throttle is raised so the resumed download finishes quickly.
  m_server.throttle(64 * 1024, 0ms);
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_EQ(ScratchDirectory::Read(m_dir.file("tool.zip")), m_body);
  ExpectProgressNeverGoesBack(outcome);
  EXPECT_EQ(outcome.history.back().totalSize, static_cast<int64_t>(m_body.size()));
  // Each unfinished range is asked for from where the saved state says its data ends.
  auto ranges = m_server.rangesSeen();
  std::vector<std::string> expected;
  for (const xldl::Segment& segment : saved->segments)
    if (!segment.done())
      expected.push_back("bytes=" + std::to_string(segment.cursor) + "-" + std::to_string(segment.end - 1));
  std::vector<std::string> asked(ranges.begin() + static_cast<std::ptrdiff_t>(requestsBefore), ranges.end());
  std::sort(asked.begin(), asked.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(asked, expected);
  // At least one saved segment holds data past its start, so matching ranges prove a real resume
  // and not a fresh start.
  EXPECT_TRUE(std::any_of(saved->segments.begin(), saved->segments.end(),
                          [](const xldl::Segment& s) { return s.cursor > s.begin; }));
}

// The same length, other bytes: the validators tell, and the download starts over rather than
// stitching two versions together.
TEST_F(EngineTest, AFileChangedOnTheServerBeforeAResumeIsFetchedWholeAgain) {
  ASSERT_NO_FATAL_FAILURE(leavePartialDownload());
  // Same length, seed 99: only the bytes differ.
  const std::string changed = TestFileServer::RandomBody(m_body.size(), 99);
  m_server.replaceBody(changed);
  m_server.throttle(64 * 1024, 0ms);
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_TRUE(ScratchDirectory::Read(m_dir.file("tool.zip")) == changed) << "the file mixes two versions";
  // Only the bounds are checked here, not that progress never goes back, because this download
  // starts over.
  for (const auto& step : outcome.history) {
    EXPECT_LE(step.percent, 1.0f);
    if (step.totalSize > 0) {
      EXPECT_LE(step.totalDownload, step.totalSize);
    }
  }
  // The saved state is gone once the download completes.
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("tool.zip.part.state")));
}

// A file that shrank, on a server without validators: the old ranges are refused (416), and
// the download starts over once and completes.
TEST_F(EngineTest, ARefusedRangeOnResumeStartsOverAndCompletes) {
  ASSERT_NO_FATAL_FAILURE(leavePartialDownload());
  const std::string shrunk = TestFileServer::RandomBody(1000, 5);
  // The second argument false serves the shrunk file without validators, so only the 416 on an old
  // range shows the change.
  m_server.replaceBody(shrunk, false);
  m_server.throttle(64 * 1024, 0ms);
  Outcome outcome = Download(m_server.url(), m_dir.path(), "tool.zip");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.last.stat, kTaskComplete);
  EXPECT_TRUE(ScratchDirectory::Read(m_dir.file("tool.zip")) == shrunk);
  // The reported size is the new 1000 bytes, not the old length.
  EXPECT_EQ(outcome.last.totalSize, 1000);
}

}  // namespace
