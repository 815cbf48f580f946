/*
 * Resolves a manifest path against the run directory, or refuses it. It screens the path
 * lexically, requires the weakly canonical result to sit strictly inside the canonical run
 * directory, and separately checks where a final symbolic link points.
 */
#include "apps/updater/TargetPath.h"

#include <algorithm>
#include <system_error>

#include "platform/win32/Win32.h"

namespace fs = std::filesystem;

namespace {

// Every component must be a real name; "." or "..", empty parts, and ':' anywhere are refused.
bool IsPlainRelative(const fs::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name() ||
      relative.has_root_directory()) {
    return false;
  }
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos) return false;
  }
  return true;
}

// Components compare whole, and the path needs at least one more than the directory: base /a/b
// contains /a/b/c, but not /a/b itself or /a/bc.
bool IsStrictlyInside(const fs::path& path, const fs::path& directory) {
  auto [pathEnd, directoryEnd] = std::mismatch(path.begin(), path.end(), directory.begin(), directory.end());
  return directoryEnd == directory.end() && pathEnd != path.end();
}

}  // namespace

std::optional<fs::path> TargetPath::resolve(const fs::path& runDirectory, const AnsiText& manifestPath) {
  // A leading separator would make the native form absolute, which the checks below refuse.
  const fs::path relative(QbNativePath(manifestPath.c_str()));
  if (!IsPlainRelative(relative)) return std::nullopt;
  std::error_code error;
  const fs::path base = fs::canonical(runDirectory, error);
  if (error) return std::nullopt;
  // Existing links are resolved and a missing tail is kept as written, so a file not yet present
  // can still be checked.
  const fs::path target = fs::weakly_canonical(base / relative, error);
  if (error || !IsStrictlyInside(target, base)) return std::nullopt;
  // A dangling link is left unresolved above; where it points must be inside as well.
  if (fs::is_symlink(fs::symlink_status(base / relative, error))) {
    // A relative link target is read from the link's own directory.
    const fs::path pointed = (base / relative).parent_path() / fs::read_symlink(base / relative, error);
    if (error || !IsStrictlyInside(fs::weakly_canonical(pointed.lexically_normal(), error), base) || error) {
      return std::nullopt;
    }
  }
  // The link itself, not what it points to, is returned, so a rename replaces the link.
  return base / relative;
}
