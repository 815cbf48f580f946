/*
 * Checks TargetPath::resolve, which maps a manifest path onto a location inside a run directory or
 * refuses it. Relative paths using either separator resolve beneath the canonical run directory.
 * Parent segments, absolute paths, drive letters, empty or "." paths, symlinks leading outside,
 * and a missing run directory all give an empty result.
 */
#include "apps/updater/TargetPath.h"

#include <gtest/gtest.h>

#include "base/CodePageText.h"
#include "support/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {

class TargetPathTest : public ::testing::Test {
 protected:
  // Creates the run directory, which resolve requires to exist.
  void SetUp() override { fs::create_directories(run_); }
  std::optional<fs::path> resolve(const std::string& utf8Path) {
    // Test paths are written in UTF-8 and converted to the ANSI code page the updater reads.
    return TargetPath::resolve(run_, Utf8ToAnsiText(utf8Path));
  }
  ScratchDirectory scratch_;
  fs::path run_ = scratch_.path() / "run";
};

TEST_F(TargetPathTest, APlainRelativePathLandsInsideTheRunDirectory) {
  // Results are compared with the canonical run directory, so a symlinked scratch location still
  // matches.
  EXPECT_EQ(resolve("CONFIG.db"), fs::canonical(run_) / "CONFIG.db");
  EXPECT_EQ(resolve("布局文件\\main.xml"), fs::canonical(run_) / "布局文件" / "main.xml");
  // Forward and back slashes may be mixed in one path.
  EXPECT_EQ(resolve("a/b\\c.txt"), fs::canonical(run_) / "a" / "b" / "c.txt");
}

TEST_F(TargetPathTest, ParentSegmentsAreRefusedWhereverTheyStand) {
  EXPECT_FALSE(resolve("..\\outside.txt"));
  EXPECT_FALSE(resolve("../outside.txt"));
  EXPECT_FALSE(resolve("a\\..\\..\\outside.txt"));
  // A ".." is refused even when the result would stay inside.
  EXPECT_FALSE(resolve("a\\..\\inside.txt"));
  EXPECT_FALSE(resolve(".."));
}

TEST_F(TargetPathTest, AbsolutePathsAndDriveLettersAreRefused) {
  EXPECT_FALSE(resolve("\\etc\\passwd"));
  EXPECT_FALSE(resolve("/etc/passwd"));
  EXPECT_FALSE(resolve("C:\\Windows\\x.dll"));
  EXPECT_FALSE(resolve("C:x.dll"));
  EXPECT_FALSE(resolve(""));
  EXPECT_FALSE(resolve("."));
}

TEST_F(TargetPathTest, ALinkThatLeadsOutsideIsRefused) {
  fs::create_directories(scratch_.path() / "elsewhere");
  // Both a directory link and a file link pointing outside are refused.
  fs::create_directory_symlink(scratch_.path() / "elsewhere", run_ / "linked");
  EXPECT_FALSE(resolve("linked\\file.txt"));
  fs::create_symlink(scratch_.path() / "elsewhere" / "target.txt", run_ / "file-link.txt");
  EXPECT_FALSE(resolve("file-link.txt"));
}

TEST_F(TargetPathTest, AMissingRunDirectoryRefusesEverything) {
  // Nothing resolves against a run directory that does not exist.
  EXPECT_FALSE(TargetPath::resolve(scratch_.path() / "absent", "a.txt"));
}

}  // namespace
