// What a tool install tells whoever shows it while it runs (the card, in the launcher). Called
// on the installing thread; an implementation hands any drawing over to its UI thread.
#pragma once

class InstallProgress {
 public:
  virtual ~InstallProgress() = default;
  // The engine's latest report: the share of the archive downloaded, 0..1 (the engine's own
  // figure, which may stray outside that range).
  virtual void downloadProgress(float fraction) = 0;
  // The download ended without the whole archive.
  virtual void downloadStopped() = 0;
};
