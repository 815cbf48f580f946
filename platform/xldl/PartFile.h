// The file a download writes: "<name>.part", written at offsets; its resume state beside it,
// saved only after the data it describes is synced; the final name, which it gets only whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/xldl/ResumeState.h"
#include "platform/xldl/TaskBlocks.h"

namespace xldl {

class PartFile {
 public:
  PartFile() = default;
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // Chooses the names (a free numbered one when renaming is allowed and nothing is being
  // resumed) and opens the part file: kept with the state that describes it when resuming and
  // both agree, else emptied. kFailNone, kFailBadParameters or kFailFileIo.
  int32_t open(const TaskParameters& parameters, std::optional<ResumeState>& resumed);
  bool isOpen() const { return fd_ >= 0; }
  // The name the file has or will have, without its folder.
  std::string shownName() const;

  bool writeAt(const char* data, std::size_t length, int64_t offset);
  bool setLength(int64_t length);
  // Empties the file and forgets its state: the download starts over.
  bool restart();
  // Syncs the data, then saves `state` (which must claim no byte that was not written).
  void checkpoint(const ResumeState& state);
  // Removes the part file and its state (a download that failed before any byte).
  void discard();
  // Syncs and checks the whole file (`length` bytes, all of them downloaded), gives it its final
  // name and removes the state. kFailNone, kFailShortBody or kFailFileIo.
  int32_t finish(int64_t length, int64_t downloaded);
  void close();

 private:
  std::string savePath_, finalPath_, partPath_, statePath_;
  int fd_ = -1;
};

}  // namespace xldl
