/*
 * Runs an update in a fixed order. prepare fetches and verifies the signed manifest, plans which
 * files differ, and downloads each into a temporary file beside its target. run then waits for the
 * launcher to exit, commit renames the temporaries over their targets, and the launcher is
 * restarted whatever the outcome. pending_ lists every temporary not yet renamed; discardPending
 * unlinks them, and the destructor calls it.
 */
#include "apps/updater/Updater.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

#include "apps/updater/CatalogueMerge.h"
#include "apps/updater/LauncherProcess.h"
#include "apps/updater/TargetPath.h"
#include "apps/updater/UpdatePublicKey.h"
#include "base/CodePageText.h"
#include "platform/urlmon/UrlFetch.h"
#include "update/UpdateCheck.h"

namespace fs = std::filesystem;

namespace {

// Owns one descriptor; close sets it to -1 so the destructor does not close it twice, and it lets
// download close explicitly and check the result.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool close() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
};

// Loops over short writes and retries on EINTR; a zero-byte write counts as failure so the loop
// cannot spin.
bool WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// A missing file reads as no bytes; one that exists but cannot be read as nothing at all.
std::optional<ByteBuffer> ReadFileBytes(const fs::path& path) {
  ByteBuffer bytes;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // With ENOENT, a file not yet present is planned like an empty one; any other open error gives
  // nullopt.
  if (fd.get() < 0) return errno == ENOENT ? std::optional<ByteBuffer>(bytes) : std::nullopt;
  char chunk[64 * 1024];
  ssize_t n;
  // Continues on EINTR and stops at end of file or another error, which the next check turns into
  // nullopt.
  while ((n = ::read(fd.get(), chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (n < 0) return std::nullopt;
  return bytes;
}

// Syncing the directory makes a rename in it durable.
bool SyncDirectory(const fs::path& directory) {
  FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

std::string Shown(const AnsiText& text) {
  return AnsiToUtf8(text);
}

}  // namespace

ManifestSignature::PublicKey BuiltInUpdateKey() {
  // Parsed once, on the first call; each call returns a copy.
  static const ManifestSignature::PublicKey key = *ManifestSignature::parsePublicKeyHex(kUpdatePublicKeyHex);
  return key;
}

Updater::Updater(fs::path runDirectory, std::ostream& out, std::ostream& err, UpdaterOptions options)
    : runDirectory_(std::move(runDirectory)), out_(out), err_(err), options_(options) {}

Updater::~Updater() {
  // Removes temporaries left behind by an early return.
  discardPending();
}

UpdaterExit Updater::run(const AnsiText& location) {
  // Only temporaries are written here, so nothing the launcher uses changes before the wait below.
  const UpdaterExit prepared = prepare(location);
  LauncherProcess launcher(runDirectory_);
  // On timeout every temporary is removed and no restart is attempted, since the launcher still
  // runs.
  if (!launcher.waitForExit(options_.launcherExitLimit)) {
    discardPending();
    err_ << "更新程序：启动器 " << launcher.executable().string()
         << " 在限定时间内没有退出，未替换任何文件\n";
    return kUpdaterLauncherStillRunning;
  }
  // Commits only after a fully successful prepare; otherwise prepare's code passes through, and
  // the restart happens either way.
  return restartLauncher(prepared == kUpdaterDone ? commit() : prepared);
}

UpdaterExit Updater::readSignedManifest(const AnsiText& location, AnsiText* text) {
  // Only a URL has a fetchable ".sig" beside it, so manifest text given directly is refused.
  if (!IsManifestUrl(location)) {
    err_ << "更新程序：更新清单没有签名，未替换任何文件\n";
    return kUpdaterUnsigned;
  }
  UrlFetchOptions options;
  options.totalTimeoutSeconds = 60;
  ByteBuffer manifest, signature;
  if (!UrlFetch::getBytes(location, &manifest, options).ok || manifest.empty()) {
    err_ << "更新程序：无法读取更新清单 " << Shown(location) << "\n";
    return kUpdaterManifestUnreadable;
  }
  // The signature is verified over exactly these fetched bytes, before any parsing.
  const std::string bytes(manifest.begin(), manifest.end());
  // The signature fetch reuses the 60 s limit, with its body capped at 1024 bytes.
  options.maximumBytes = 1024;
  if (!UrlFetch::getBytes(location + ".sig", &signature, options).ok ||
      !ManifestSignature::verifyHex(bytes, std::string(signature.begin(), signature.end()),
                                    options_.publicKey)) {
    err_ << "更新程序：更新清单的签名缺失或不正确（" << Shown(location) << ".sig），未替换任何文件\n";
    return kUpdaterUnsigned;
  }
  *text = AnsiText(bytes.c_str());  // program text ends at its first zero byte
  return kUpdaterDone;
}

UpdaterExit Updater::prepare(const AnsiText& location) {
  AnsiText text;
  if (UpdaterExit read = readSignedManifest(location, &text); read != kUpdaterDone) return read;
  std::vector<ManifestRecord> records;
  // Records that fail to decode or parse are dropped; the update fails only when none remain.
  for (const AnsiText& record : SplitText(text, '#')) {
    if (auto parsed = ManifestRecord::fromContent(DecodeManifestRecord(record, kManifestKeySentence))) {
      records.push_back(std::move(*parsed));
    }
  }
  if (records.empty()) {
    err_ << "更新程序：更新清单中没有可用的记录\n";
    return kUpdaterManifestEmpty;
  }
  std::vector<const ManifestRecord*> differing;
  std::vector<fs::path> targets;
  // differing and targets are filled in step: index i pairs a record with its resolved path.
  if (UpdaterExit planned = plan(records, &differing, &targets); planned != kUpdaterDone) return planned;
  for (size_t i = 0; i < differing.size(); ++i) {
    // The first failed download stops the loop and removes all temporaries made so far.
    if (UpdaterExit downloaded = download(*differing[i], targets[i]); downloaded != kUpdaterDone) {
      discardPending();
      return downloaded;
    }
  }
  return kUpdaterDone;
}

UpdaterExit Updater::plan(const std::vector<ManifestRecord>& records,
                          std::vector<const ManifestRecord*>* differing, std::vector<fs::path>* targets) {
  std::set<fs::path> seen;
  for (const ManifestRecord& record : records) {
    // A single unsafe path aborts the whole update before any download.
    std::optional<fs::path> target = TargetPath::resolve(runDirectory_, record.path());
    if (!target) {
      err_ << "更新程序：拒绝运行目录之外的路径 \"" << Shown(record.path()) << "\"，未替换任何文件\n";
      return kUpdaterUnsafePath;
    }
    if (!seen.insert(*target).second) continue;  // the first record for a file decides
    const std::optional<ByteBuffer> local = ReadFileBytes(*target);
    if (!local) {
      // A file it cannot read is one it may not be able to replace either: left as it is.
      err_ << "更新程序：无法读取 \"" << Shown(record.path()) << "\"，不替换它\n";
      continue;
    }
    if (Md5Hex(*local, true) == record.md5()) continue;
    // Points into records, which outlives the downloads in prepare.
    differing->push_back(&record);
    targets->push_back(*target);
  }
  return kUpdaterDone;
}

UpdaterExit Updater::download(const ManifestRecord& record, const fs::path& target) {
  const std::string url = record.downloadUrl();
  const std::string shownPath = Shown(record.path());
  if (url.empty()) {
    err_ << "更新程序：\"" << shownPath << "\" 没有下载地址\n";
    return kUpdaterDownloadFailed;
  }
  std::error_code error;
  // The error is not reported here; if the directory cannot be made, mkstemp fails below and that
  // is reported.
  fs::create_directories(target.parent_path(), error);
  // Same directory as the target, so commit's rename stays within one filesystem; lib/x.dll gets
  // lib/.x.dll.update- plus six characters mkstemp fills in.
  std::string pattern =
      (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  FileDescriptor fd(::mkstemp(pattern.data()));
  if (fd.get() < 0) {
    err_ << "更新程序：无法在 " << target.parent_path().string() << " 中写入：" << std::strerror(errno)
         << "\n";
    return kUpdaterWriteFailed;
  }
  // Recorded at once, so every later failure's discard removes this file too.
  pending_.push_back({target, fs::path(pattern)});

  UrlFetchOptions options;
  options.totalTimeoutSeconds = options_.downloadTimeoutSeconds;
  // The listed size caps the body; a longer body ends the fetch with tooLong, which is reported as
  // a mismatch.
  options.maximumBytes = record.size().value_or(0);
  bool writeFailed = false;
  const UrlFetchResult fetched = UrlFetch::get(
      url,
      [&](const char* data, size_t length) {
        // Returning false after a failed write stops the fetch.
        writeFailed = !WriteAll(fd.get(), data, length);
        return !writeFailed;
      },
      options);
  // fsync and the explicit close run only after a complete fetch, so a failed close is caught
  // rather than lost in the destructor.
  if (writeFailed || (fetched.ok && (::fsync(fd.get()) != 0 || !fd.close()))) {
    err_ << "更新程序：写入 \"" << shownPath << "\" 的临时文件失败：" << std::strerror(errno) << "\n";
    return kUpdaterWriteFailed;
  }
  if (!fetched.ok) {
    err_ << "更新程序：下载 \"" << shownPath << "\" 失败（" << url << "）：" << fetched.error << "\n";
    return fetched.tooLong ? kUpdaterMismatch : kUpdaterDownloadFailed;
  }
  // Read back from disk so the checks cover what was actually written; an unreadable file reads as
  // empty and fails the size or MD5 check.
  const ByteBuffer bytes = ReadFileBytes(pattern).value_or(ByteBuffer());
  if (record.size() && bytes.size() != *record.size()) {
    err_ << "更新程序：\"" << shownPath << "\" 的大小为 " << bytes.size() << " 字节，清单要求 "
         << *record.size() << " 字节\n";
    return kUpdaterMismatch;
  }
  const AnsiText md5 = Md5Hex(bytes, true);
  if (md5 != record.md5()) {
    err_ << "更新程序：\"" << shownPath << "\" 的 MD5 为 " << md5 << "，清单要求 " << record.md5() << "\n";
    return kUpdaterMismatch;
  }
  struct stat existing {};
  ::chmod(pattern.c_str(), ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
  out_ << "更新程序：已下载并校验 \"" << shownPath << "\"\n";
  return kUpdaterDone;
}

UpdaterExit Updater::commit() {
  // Moved out so that after a failed rename only the files not yet renamed are put back and
  // unlinked; files already renamed stay replaced.
  std::vector<PendingFile> files = std::move(pending_);
  pending_.clear();
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code error;
    fs::rename(files[i].temporary, files[i].target, error);
    if (error) {
      err_ << "更新程序：无法替换 " << files[i].target.string() << "：" << error.message() << "\n";
      pending_.assign(files.begin() + static_cast<long>(i), files.end());
      discardPending();
      return kUpdaterWriteFailed;
    }
    // Syncs the target's directory after each rename so the rename survives a crash.
    SyncDirectory(files[i].target.parent_path());
  }
  out_ << "更新程序：已替换 " << files.size() << " 个文件\n";
  std::error_code error;
  // Targets were built on the canonical base, so lexically_relative recovers each
  // manifest-relative path.
  const fs::path base = fs::canonical(runDirectory_, error);
  const bool newCatalogue = std::any_of(files.begin(), files.end(), [&](const PendingFile& file) {
    return file.target.lexically_relative(base) == fs::path(kPublishedCatalogue);
  });
  if (newCatalogue) {
    std::string error;
    if (!MergeCatalogue(runDirectory_, &error)) {
      err_ << "更新程序：无法更新目录数据库 CONFIG.db（原文件保持不变）：" << error << "\n";
      return kUpdaterWriteFailed;
    }
    out_ << "更新程序：已更新 CONFIG.db，收藏保持不变\n";
  }
  return kUpdaterDone;
}

UpdaterExit Updater::restartLauncher(UpdaterExit outcome) {
  LauncherProcess launcher(runDirectory_);
  std::string error;
  if (launcher.start(&error)) return outcome;
  err_ << "更新程序：无法重新启动启动器：" << error << "\n";
  // A failed restart changes the exit code only when the update otherwise succeeded; an earlier
  // failure code is kept.
  return outcome == kUpdaterDone ? kUpdaterRestartFailed : outcome;
}

void Updater::discardPending() {
  for (const PendingFile& file : pending_) ::unlink(file.temporary.c_str());
  // Cleared after unlinking, so a second call does nothing.
  pending_.clear();
}
