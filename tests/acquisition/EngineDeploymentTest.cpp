/*
 * Exercises engine deployment against a scratch temporary directory. The tests cover where the
 * private directory and its two subdirectories go, and that an unsafe existing directory makes
 * deployment fall back to the user's cache. They also check that the packed engine replaces a
 * stale copy, that directory failure halts later steps, and that old engine processes are ended.
 * Each test releases the loaded engine with XL_UnInit so the next deployment starts fresh.
 */
#include "acquisition/EngineDeployment.h"
#include "base/CodePageText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "acquisition/ChildProcess.h"
#include "acquisition/EngineLibrary.h"
#include "acquisition/TaskParamRecord.h"
#include "acquisition/TempDirScope.h"

namespace {

namespace fs = std::filesystem;

// Build-time path of the engine file, used as the expected content of every unpacked copy.
const std::string kBuiltEngine = XLDL_PATH;
// The engine's private directory inside a scratch temporary directory.
const std::string kHome = "quillbay-engine-" + std::to_string(::getuid());

TEST(EngineDeploymentTest, PathsHangOffAPrivateDirectoryInTheTemporaryDirectory) {
  TempDirScope temp;
  AnsiText root = temp.scratch().path() + "/";
  EXPECT_EQ(TempDir(), root);
  // The two directory names differ only in the case of one letter. On a case-sensitive file system
  // they are separate directories, as the checks below rely on.
  EXPECT_EQ(EngineDir(), root + kHome + "\\downLoad\\");
  EXPECT_EQ(EngineWorkDir(), root + kHome + "\\download\\");
  struct stat info {};
  ASSERT_EQ(::lstat(temp.file(kHome).c_str(), &info), 0);
  // Only the owner may read, write or enter the directory.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Another user could make the directory first and plant a link or an engine of their own; the
// engine is then neither written nor loaded there.
TEST(EngineDeploymentTest, APlantedLinkOrAnOpenDirectoryIsNeverUsed) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  // Runs once with a symlink in place of the directory and once with a directory open to all
  // users.
  for (bool link : {true, false}) {
    TempDirScope temp;
    fs::create_directories(temp.file("planted"));
    if (link) {
      fs::create_directory_symlink(temp.file("planted"), temp.file(kHome));
    } else {
      fs::create_directories(temp.file(kHome));
      fs::permissions(temp.file(kHome), fs::perms::all);
    }
    ::setenv("HOME", temp.file("home").c_str(), 1);  // the fallback, in the user's cache
    ::unsetenv("XDG_CACHE_HOME");
    ::testing::internal::CaptureStderr();
    AnsiText failure;
    // Deployment still succeeds, just elsewhere.
    EXPECT_TRUE(DeployEngine(&failure)) << failure;
    std::string log = ConsoleToAnsi(::testing::internal::GetCapturedStderr());
    EXPECT_NE(log.find(link ? "是链接或不是文件夹" : "其他用户可以访问"), std::string::npos) << log;
    // Nothing was written through the link.
    EXPECT_TRUE(fs::is_empty(temp.file("planted")));
    EXPECT_FALSE(fs::exists(temp.file(kHome + "/downLoad")));
    EXPECT_TRUE(fs::exists(temp.file("home/.cache/" + kHome + "/downLoad/xldl.dll")));
    // Unloads the engine so the next loop iteration deploys afresh.
    if (CurrentEngine()) CurrentEngine()->XL_UnInit();
  }
  ::setenv("HOME", home.c_str(), 1);
}

TEST(EngineDeploymentTest, DeploysTheEngineLoadsItAndInitialisesIt) {
  TempDirScope temp;
  ::testing::internal::CaptureStderr();
  DeployEngine();
  std::string log = ConsoleToAnsi(::testing::internal::GetCapturedStderr());
  EXPECT_NE(log.find("} 释放程序下载引擎文件完成"), std::string::npos) << log;
  EXPECT_EQ(ScratchDirectory::Read(temp.file(kHome + "/downLoad/xldl.dll")),
            ScratchDirectory::Read(kBuiltEngine));
  // The intermediate archive is removed after unpacking.
  EXPECT_FALSE(fs::exists(temp.file(kHome + "/downLoad/tmp.zip")));
  EXPECT_TRUE(fs::is_directory(temp.file(kHome + "/download")));
  // The loaded engine is initialised: it accepts a task.
  const EngineFunctions* engine = CurrentEngine();
  ASSERT_NE(engine, nullptr);
  TaskParamRecord parameters;
  // Only task creation is checked. The URL need not be reachable.
  parameters.build("http://127.0.0.1:9/none.zip", "", "", "none.zip", temp.scratch().path());
  EXPECT_NE(engine->XL_CreateTask(parameters.address()), nullptr);
  EXPECT_TRUE(engine->XL_UnInit());
}

TEST(EngineDeploymentTest, ExistingEngineDirectoryIsReusedAndItsFilesReplaced) {
  TempDirScope temp;
  fs::create_directories(temp.file(kHome + "/downLoad"));
  // Private permissions, so the existing directory passes the safety check and is reused.
  fs::permissions(temp.file(kHome), fs::perms::owner_all);
  std::ofstream(temp.file(kHome + "/downLoad/xldl.dll")) << "stale engine";
  std::ofstream(temp.file(kHome + "/downLoad/keep.dat")) << "keep";
  ::testing::internal::CaptureStderr();
  // UnpackEngine returns 1 on success and 0 on failure.
  EXPECT_EQ(UnpackEngine(), 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ScratchDirectory::Read(temp.file(kHome + "/downLoad/xldl.dll")),
            ScratchDirectory::Read(kBuiltEngine));
  // Files not in the package are left alone.
  EXPECT_EQ(ScratchDirectory::Read(temp.file(kHome + "/downLoad/keep.dat")), "keep");
  CurrentEngine()->XL_UnInit();
}

TEST(EngineDeploymentTest, FailureToMakeTheEngineDirectoryStopsEverything) {
  TempDirScope temp;
  fs::create_directories(temp.file(kHome));
  fs::permissions(temp.file(kHome), fs::perms::owner_all);
  // A regular file at the subdirectory path makes creating that directory fail.
  std::ofstream(temp.file(kHome + "/downLoad")) << "a file where the directory should be";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(UnpackEngine(), 0);
  AnsiText failure;
  EXPECT_FALSE(DeployEngine(&failure));
  EXPECT_FALSE(failure.empty());
  std::string log = ConsoleToAnsi(::testing::internal::GetCapturedStderr());
  EXPECT_NE(log.find("} 创建程序下载引擎目录失败\n"), std::string::npos) << log;
  // Neither the work directory nor the unpack is attempted after the failure.
  EXPECT_EQ(log.find("创建程序工作目录失败"), std::string::npos);
  EXPECT_EQ(log.find("释放程序下载引擎文件完成"), std::string::npos);
}

TEST(EngineDeploymentTest, EndsTheFirstStaleEngineProcessOfEachName) {
  TempDirScope temp;
  ChildProcess reportA("XLBugReport.exe");
  ChildProcess reportB("XLBugReport.exe");
  ChildProcess platform("minithunderplatform.exe");  // differs only in letter case
  ChildProcess bystander("QbBystander.exe");
  ASSERT_TRUE(reportA.running() && reportB.running() && platform.running());
  ::testing::internal::CaptureStderr();
  DeployEngine();
  ::testing::internal::GetCapturedStderr();
  // Matching the process name ignores letter case.
  EXPECT_TRUE(platform.endedBySignal());
  // Exactly one of the two reporters is ended: the first in the process list.
  bool aRunning = reportA.running() && ::waitpid(reportA.pid(), nullptr, WNOHANG) == 0;
  bool bRunning = reportB.running() && ::waitpid(reportB.pid(), nullptr, WNOHANG) == 0;
  EXPECT_NE(aRunning, bRunning);
  // A process of an unrelated name is untouched.
  EXPECT_TRUE(bystander.running());
  if (CurrentEngine()) CurrentEngine()->XL_UnInit();
}

}  // namespace
