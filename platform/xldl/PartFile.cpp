/*
 * Manages the file one download writes to disk. open checks the file name, creates the folder and
 * chooses the final name. It then opens "<final>.part", keeping it when a loaded resume state
 * matches the URL and the file's size, else emptying it. writeAt fills the file at offsets, and
 * checkpoint syncs the data before saving the state, so the state never claims unsynced bytes.
 * finish syncs, checks the size, renames the file to its final name and deletes the state; close
 * may run any number of times and also runs from the destructor.
 */
#include "platform/xldl/PartFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/xldl/EngineStatus.h"

namespace xldl {
namespace {

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Creates every prefix that ends before a '/', then the whole path: for "/a/b" it tries "/a", then
// "/a/b". Starting at 1 skips the empty prefix of an absolute path. An existing folder (EEXIST) is
// accepted, and the final stat fails when something other than a folder holds the path.
bool MakeDirectories(const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    std::string prefix = path.substr(0, at);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Syncing the folder makes the rename in finish last; a failure here is ignored.
void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// "name.ext" -> "name(k).ext", for a free name when renaming is allowed.
std::string NumberedName(const std::string& path, int k) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, so the number goes at the end: "/d.x/f"
  // becomes "/d.x/f(1)", and "a.tar.gz" becomes "a.tar(1).gz".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "(" + std::to_string(k) + ")" + path.substr(dot);
}

}  // namespace

PartFile::~PartFile() {
  close();
}

int32_t PartFile::open(const TaskParameters& parameters, std::optional<ResumeState>& resumed) {
  const std::string& name = parameters.fileName;
  // A name with a slash, a backslash or a "." or ".." could leave savePath, so it is rejected.
  if (parameters.url.empty() || name.empty() || name == "." || name == ".." ||
      name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      parameters.savePath.empty())
    return kFailBadParameters;
  if (!MakeDirectories(parameters.savePath)) return kFailFileIo;
  savePath_ = parameters.savePath;
  finalPath_ = savePath_ + "/" + name;
  // An existing state file stops renaming, so a resume finds its part file under the unnumbered
  // name.
  const bool partialExists = FileExists(finalPath_ + ".part.state");
  if (!parameters.disableAutoRename && !partialExists) {
    // Tries the numbers 1 to 999 in order and stops at the first free name.
    for (int k = 1; FileExists(finalPath_) && k < 1000; ++k)
      finalPath_ = NumberedName(savePath_ + "/" + name, k);
  }
  partPath_ = finalPath_ + ".part";
  statePath_ = partPath_ + ".state";

  resumed.reset();
  if (parameters.resume) resumed = ResumeState::load(statePath_);
  struct stat info;
  // The state is dropped when the URL differs, the part file is missing, or the part file's size
  // is not the state's totalSize.
  if (resumed && (resumed->url != parameters.url || ::stat(partPath_.c_str(), &info) != 0 ||
                  info.st_size != resumed->totalSize))
    resumed.reset();
  fd_ = ::open(partPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (resumed ? 0 : O_TRUNC), 0644);
  if (fd_ < 0) return kFailFileIo;
  // A state without a matching part file is deleted, so it cannot be paired with new data later.
  if (!resumed) ::unlink(statePath_.c_str());
  return kFailNone;
}

std::string PartFile::shownName() const {
  return finalPath_.substr(finalPath_.rfind('/') + 1);
}

bool PartFile::writeAt(const char* data, std::size_t length, int64_t offset) {
  while (length > 0) {
    ssize_t n = ::pwrite(fd_, data, length, offset);
    if (n < 0 && errno == EINTR) continue;
    // Short writes are continued and EINTR is retried; a zero return counts as failure, which
    // keeps the loop from spinning forever.
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

bool PartFile::setLength(int64_t length) {
  return ::ftruncate(fd_, length) == 0;
}

bool PartFile::restart() {
  ::unlink(statePath_.c_str());
  return ::ftruncate(fd_, 0) == 0;
}

void PartFile::checkpoint(const ResumeState& state) {
  if (::fdatasync(fd_) == 0) state.save(statePath_);
}

void PartFile::discard() {
  ::unlink(partPath_.c_str());
  ::unlink(statePath_.c_str());
}

int32_t PartFile::finish(int64_t length, int64_t downloaded) {
  struct stat info;
  if (::fdatasync(fd_) != 0 || ::fstat(fd_, &info) != 0) return kFailFileIo;
  // Both the file's size and the counted bytes must equal length; otherwise the file stays under
  // its ".part" name.
  if (info.st_size != length || downloaded != length) return kFailShortBody;
  close();
  // The state is deleted only after the rename, so a crash before that point still leaves a
  // resumable pair.
  if (std::rename(partPath_.c_str(), finalPath_.c_str()) != 0) return kFailFileIo;
  SyncDirectory(savePath_);
  ::unlink(statePath_.c_str());
  return kFailNone;
}

void PartFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace xldl
