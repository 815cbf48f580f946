// How a tool install ended. The steps are in the order an install takes them; the first that
// fails is the one reported.
#pragma once

#include "base/SharedTypes.h"

enum class InstallStep {
  Done,
  EngineUnusable,   // the download engine could not be deployed
  NoArchiveName,    // the download address names no file
  DownloadFailed,   // the engine failed, stalled or could not start the task
  ArchiveMismatch,  // the archive is not the one the catalogue promises (MD5)
  UnpackFailed,     // unpacking was refused or failed; nothing was installed
};

struct InstallOutcome {
  InstallStep step = InstallStep::Done;
  // The engine's failure code when the engine reported one (DownloadFailed), else 0.
  int engineFailCode = 0;
  // Why, in the user's words (the engine's failure text, a stall, an unusable engine
  // directory); empty when the step says all there is.
  AnsiText detail;

  bool succeeded() const { return step == InstallStep::Done; }
};
