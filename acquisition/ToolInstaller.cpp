/*
 * Runs a tool install as a fixed sequence under one process-wide lock: deploy the engine, take the
 * archive's name from the URL, download into RunDir\Application\, verify the MD5, then unpack into
 * RunDir plus the tool's install directory. Each failing step returns at once with an
 * InstallOutcome naming it, so later steps never run on a bad result.
 */
#include "acquisition/ToolInstaller.h"

#include <mutex>

#include "acquisition/EngineDeployment.h"
#include "acquisition/RunDownload.h"
#include "acquisition/ZipUnpacker.h"
#include "base/CodePageText.h"
#include "base/RunDirectory.h"
#include "platform/win32/Win32.h"
#include "update/UpdateCheck.h"

namespace {

// An archive is unpacked only when it is the one the catalogue promises: a damaged or altered
// download must never become an installed tool. A row without an MD5 (catalogues that leave the
// field unused) installs unchecked, and says so.
bool ArchiveMatches(const ToolArchive& tool) {
  if (tool.archiveMd5.empty()) {
    WriteDiagnosticLine("“" + tool.name + "”：目录中没有安装包的 MD5，安装包未经校验");
    return true;
  }
  const AnsiText actual = Md5Hex(ReadWholeFile(ArchivePath(tool)), true);
  // The catalogue's hex is lower-cased before comparing; an empty digest never matches.
  return !actual.empty() && actual == ToLowerAscii(tool.archiveMd5);
}

InstallOutcome Failed(InstallStep step, AnsiText detail = {}, int engineFailCode = 0) {
  return InstallOutcome{step, engineFailCode, std::move(detail)};
}

}  // namespace

AnsiText ArchiveFileName(const AnsiText& url) {
  // A URL ending in "/pkg/tool.zip" gives "tool.zip"; one ending in "/" gives empty, which
  // InstallTool reports as NoArchiveName.
  size_t slash = url.find_last_of('/');
  return slash == AnsiText::npos ? url : url.substr(slash + 1);
}

AnsiText ArchivePath(const ToolArchive& tool) {
  return RunDir() + "\\Application\\" + ArchiveFileName(tool.downloadUrl);
}

void RemoveArchive(const ToolArchive& tool) {
  // Without a file name the paths would be the Application folder itself and bare suffix names,
  // which belong to no archive.
  if (ArchiveFileName(tool.downloadUrl).empty()) return;
  for (const char* suffix : {"", ".part", ".part.state"}) DeleteFileA((ArchivePath(tool) + suffix).c_str());
}

InstallOutcome InstallTool(const ToolArchive& tool, InstallProgress& progress, int stallSeconds) {
  static std::mutex engineInUse;
  std::lock_guard engine(engineInUse);
  AnsiText engineFailure;
  if (!DeployEngine(&engineFailure)) return Failed(InstallStep::EngineUnusable, engineFailure);
  const AnsiText fileName = ArchiveFileName(tool.downloadUrl);
  if (fileName.empty()) return Failed(InstallStep::NoArchiveName);
  const DownloadResult download =
      RunDownload(tool.downloadUrl, fileName, RunDir() + "\\Application\\", progress, stallSeconds);
  if (!download.complete) {
    WriteDiagnosticLine("“" + tool.name + "”下载失败：" + download.reason + "（" + tool.downloadUrl + "）");
    return Failed(InstallStep::DownloadFailed, download.reason, download.failCode);
  }
  if (!ArchiveMatches(tool)) return Failed(InstallStep::ArchiveMismatch);
  if (InstallZip(ArchivePath(tool), RunDir() + tool.installDir) != 1)
    return Failed(InstallStep::UnpackFailed);
  return InstallOutcome{};
}
