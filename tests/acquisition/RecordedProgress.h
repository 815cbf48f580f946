// An InstallProgress that keeps what it was told, for tests of the download and the install.
#pragma once

#include <mutex>
#include <vector>

#include "acquisition/InstallProgress.h"

class RecordedProgress : public InstallProgress {
 public:
  void downloadProgress(float fraction) override {
    std::lock_guard<std::mutex> lock(lock_);
    fractions_.push_back(fraction);
  }
  void downloadStopped() override {
    std::lock_guard<std::mutex> lock(lock_);
    ++stops_;
  }
  std::vector<float> fractions() {
    std::lock_guard<std::mutex> lock(lock_);
    return fractions_;
  }
  int stops() {
    std::lock_guard<std::mutex> lock(lock_);
    return stops_;
  }

 private:
  std::mutex lock_;
  std::vector<float> fractions_;
  int stops_ = 0;
};
