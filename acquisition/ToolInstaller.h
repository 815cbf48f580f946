// Installing one tool: deploy the engine, download the archive into RunDir\Application\, check
// it against the catalogue's MD5, unpack it into the tool's install directory. Runs on a worker
// thread; progress goes to an InstallProgress, the end to an InstallOutcome.
#pragma once

#include "acquisition/InstallOutcome.h"
#include "acquisition/InstallProgress.h"
#include "base/SharedTypes.h"

// The catalogue's promise about a tool's archive, as its card carried it.
struct ToolArchive {
  AnsiText name;  // for diagnostics
  AnsiText downloadUrl;
  AnsiText installDir;  // relative to RunDir, beginning with a backslash
  AnsiText archiveMd5;  // hex; empty: the catalogue has none, the archive installs unchecked
};

// How long a download may go without a single new byte before it is given up.
constexpr int kDownloadStallSeconds = 90;

// Installs the tool. One install runs at a time in the process (the engine is one library the
// process shares, deployed afresh and shut down by each download); a second caller waits.
// Whatever fails, the archive is left in place for the caller to remove (ArchivePath) and no
// install directory is touched.
InstallOutcome InstallTool(const ToolArchive& tool, InstallProgress& progress,
                           int stallSeconds = kDownloadStallSeconds);

// RunDir\Application\ + the archive's file name.
AnsiText ArchivePath(const ToolArchive& tool);
// The archive's file name: the part of the URL after its last "/" (the whole URL without one).
AnsiText ArchiveFileName(const AnsiText& url);
// Removes the archive and any partial download of it (data and resume state).
void RemoveArchive(const ToolArchive& tool);
