// Downloads one tool archive with the deployed engine, telling an InstallProgress as it goes.
#pragma once

#include "acquisition/InstallProgress.h"
#include "base/SharedTypes.h"

struct DownloadResult {
  bool complete = false;  // the engine reported the file complete
  int failCode = 0;       // the engine's failure code when it reported its failure state
  AnsiText reason;        // why not, in the user's words: the failure code's text, a stall, no engine
};

// Creates and starts the task (resuming, no renaming), polls it once a second and reports each
// poll's fraction to `progress`; shuts the engine down at the end. Complete only when the engine
// reports the file complete. On the engine's failure state, when no engine is loaded, or when no
// byte arrives for `stallSeconds`, `progress` hears downloadStopped and the result says why, so
// nothing partial is ever unpacked.
DownloadResult RunDownload(const AnsiText& url, const AnsiText& fileName, const AnsiText& saveDirectory,
                           InstallProgress& progress, int stallSeconds);
