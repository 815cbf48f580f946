/*
 * Installs a tool archive built in a scratch run directory and served from a local server, the way
 * a card's click does. One test checks that an archive matching the promised MD5 unpacks into its
 * target and that one with a different MD5 is refused without unpacking. The other checks that a
 * failed download reports the engine's fail code and stops progress.
 */
#include "acquisition/ToolInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/RecordedProgress.h"
#include "acquisition/ServedFile.h"
#include "acquisition/TempDirScope.h"
#include "acquisition/ZipMaker.h"
#include "base/RunDirectory.h"
#include "platform/xldl/EngineStatus.h"
#include "update/UpdateCheck.h"

namespace {

namespace fs = std::filesystem;

// A tool archive served from 127.0.0.1, installed into a scratch run directory the way a card's
// click installs it.
class ToolInstallerTest : public ::testing::Test {
 protected:
  ToolInstallerTest() {
    // The run directory is set in the constructor, before the archive is made inside it.
    SetRunDirForTesting(m_temp.scratch().path());
    std::string zip = m_temp.scratch().file("made.zip");
    // A two-entry zip whose tool.sh content is checked after install.
    EXPECT_TRUE(MakeZip(zip, {{"tool.sh", "echo tool\n"}, {"README.md", "# tool\n"}}));
    m_archive = ScratchDirectory::Read(zip);
  }
  std::string installed(const std::string& name) const {
    return m_temp.scratch().file("Application/Tool/" + name);
  }
  AnsiText rightMd5() const { return Md5Hex(ByteBuffer(m_archive.begin(), m_archive.end()), true); }

  TempDirScope m_temp;
  std::string m_archive;
  RecordedProgress m_progress;
};

TEST_F(ToolInstallerTest, TheArchiveThePromiseNamesIsInstalledAndAnyOtherNever) {
  ServedFile served(m_archive);
  // Display name, download URL, target directory under the run directory, and expected archive
  // MD5.
  ToolArchive promised{"测试工具", served.url(), "\\Application\\Tool", rightMd5()};
  ::testing::internal::CaptureStderr();
  InstallOutcome outcome = InstallTool(promised, m_progress);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(outcome.succeeded());
  EXPECT_EQ(ScratchDirectory::Read(installed("tool.sh")), "echo tool\n");
  EXPECT_FALSE(m_progress.fractions().empty());
  // The downloaded archive is kept as Application/file.zip until RemoveArchive deletes it.
  RemoveArchive(promised);
  EXPECT_FALSE(fs::exists(m_temp.scratch().file("Application/file.zip")));

  // Removing the installed tool makes the absence check after the second install meaningful.
  fs::remove_all(m_temp.scratch().file("Application/Tool"));
  ToolArchive altered = promised;
  // A well-formed 32-character hex digest that does not match the served archive.
  altered.archiveMd5 = std::string(32, '0');
  ::testing::internal::CaptureStderr();
  outcome = InstallTool(altered, m_progress);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.step, InstallStep::ArchiveMismatch);
  EXPECT_FALSE(fs::exists(installed("tool.sh")));
}

TEST_F(ToolInstallerTest, AFailedDownloadPassesTheEnginesCodeUp) {
  ServedFile missing(m_archive);
  missing.behave(ServedFile::Behaviour::NotFound);
  ::testing::internal::CaptureStderr();
  InstallOutcome outcome =
      InstallTool(ToolArchive{"测试工具", missing.url(), "\\Application\\Tool", ""}, m_progress);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.step, InstallStep::DownloadFailed);
  EXPECT_EQ(outcome.engineFailCode, kFailHttpStatus);
  EXPECT_FALSE(outcome.detail.empty());
  // Exactly one stop notice for the failed download.
  EXPECT_EQ(m_progress.stops(), 1);
  EXPECT_FALSE(fs::exists(installed("tool.sh")));
}

}  // namespace
