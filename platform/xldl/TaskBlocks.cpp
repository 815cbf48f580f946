/*
 * Converts between the engine's fixed-layout binary blocks and TaskParameters or TaskProgress.
 * Text fields are UTF-16LE at fixed offsets and byte sizes, and numbers are copied raw in host
 * byte order. ReadTaskParamBlock and WriteTaskInfoBlock serve the exported functions.
 * MakeTaskParamBlock and ReadTaskInfoBlock are their mirror images, so a block written by one
 * reads back through the other field by field.
 */
#include "platform/xldl/TaskBlocks.h"

#include <cstring>
#include <string_view>

#include "platform/win32/Utf8Codec.h"

namespace xldl {
namespace {

// Parameter block offsets and sizes.
constexpr std::size_t kTaskUrl = 4, kTaskUrlSize = 4168;
constexpr std::size_t kRefUrl = 4172, kRefUrlSize = 4168;
constexpr std::size_t kCookies = 8340, kCookiesSize = 8192;
constexpr std::size_t kFilename = 16532, kFilenameSize = 520;
constexpr std::size_t kSavePath = 17572, kSavePathSize = 520;
constexpr std::size_t kIsOnlyOriginal = 18356, kNReserved1 = 18360, kDisableAutoRename = 18364,
                      kIsResume = 18368;

// Information block offsets.
constexpr std::size_t kStat = 0, kFailCode = 4, kInfoFilename = 8, kTotalSize = 1048, kTotalDownload = 1056,
                      kPercent = 1064, kSrcTotal = 1072, kSrcUsing = 1076, kHttpStatus = 1080, kSpeed = 1152,
                      kOriginUsable = 1164, kCreatingFile = 1169;

// UTF-16LE text up to the first zero unit or the end of the field (a full field has no zero).
std::string ReadText(const uint8_t* block, std::size_t offset, std::size_t size) {
  std::u16string units;
  const uint8_t* p = block + offset;
  // i + 1 < size stops at the last whole unit, so a field of 4168 bytes yields at most 2084 units.
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    // The low byte comes first.
    const auto unit = static_cast<char16_t>(p[i] | p[i + 1] << 8);
    if (unit == 0) break;
    units += unit;
  }
  return Utf16ToUtf8(units);
}

// As many units as the field holds; the rest of it zeros.
void WriteText(uint8_t* block, std::size_t offset, std::size_t size, const std::string& utf8) {
  // Zeroing the field first ends any shorter text with a zero unit.
  std::memset(block + offset, 0, size);
  const std::u16string units = Utf8ToUtf16(utf8);
  // Text longer than the field is cut off and then has no zero unit; ReadText handles that by
  // reading to the field's end.
  for (std::size_t k = 0; k < units.size() && 2 * k + 2 <= size; ++k) {
    block[offset + 2 * k] = static_cast<uint8_t>(units[k] & 0xFF);
    block[offset + 2 * k + 1] = static_cast<uint8_t>(units[k] >> 8);
  }
}

template <class T>
T ReadValue(const uint8_t* block, std::size_t offset) {
  T value;
  // memcpy permits offsets that are not aligned for T, such as kCreatingFile at 1169.
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

template <class T>
void WriteValue(uint8_t* block, std::size_t offset, T value) {
  std::memcpy(block + offset, &value, sizeof value);
}

}  // namespace

std::string NativePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '\\') c = '/';
    // Backslashes become slashes and runs of slashes collapse: "C:\dl\\x\" becomes "C:/dl/x/", and
    // then the trailing slash is dropped.
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

TaskParameters ReadTaskParamBlock(const void* block) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  TaskParameters p;
  p.url = ReadText(bytes, kTaskUrl, kTaskUrlSize);
  p.refUrl = ReadText(bytes, kRefUrl, kRefUrlSize);
  p.cookies = ReadText(bytes, kCookies, kCookiesSize);
  p.fileName = ReadText(bytes, kFilename, kFilenameSize);
  // The save path is normalised here because PartFile joins it to the name with a "/".
  p.savePath = NativePath(ReadText(bytes, kSavePath, kSavePathSize));
  // Any nonzero value counts as true.
  p.onlyOriginal = ReadValue<int32_t>(bytes, kIsOnlyOriginal) != 0;
  p.disableAutoRename = ReadValue<int32_t>(bytes, kDisableAutoRename) != 0;
  p.resume = ReadValue<int32_t>(bytes, kIsResume) != 0;
  return p;
}

void WriteTaskInfoBlock(void* block, const TaskProgress& progress) {
  auto* bytes = static_cast<uint8_t*>(block);
  WriteValue<int32_t>(bytes, kStat, progress.stat);
  WriteValue<int32_t>(bytes, kFailCode, progress.failCode);
  // The 520-byte name field holds at most 260 UTF-16 units.
  WriteText(bytes, kInfoFilename, 520, progress.fileName);
  WriteValue<int64_t>(bytes, kTotalSize, progress.totalSize);
  WriteValue<int64_t>(bytes, kTotalDownload, progress.totalDownload);
  WriteValue<float>(bytes, kPercent, progress.percent);
  WriteValue<int32_t>(bytes, kSrcTotal, progress.sourcesTotal);
  WriteValue<int32_t>(bytes, kSrcUsing, progress.sourcesUsing);
  WriteValue<int32_t>(bytes, kHttpStatus, progress.httpStatus);
  WriteValue<int32_t>(bytes, kSpeed, progress.speed);
  // originUsable takes a single byte.
  WriteValue<uint8_t>(bytes, kOriginUsable, progress.originUsable ? 1 : 0);
  WriteValue<int32_t>(bytes, kCreatingFile, progress.creatingFile);
}

std::vector<uint8_t> MakeTaskParamBlock(const TaskParameters& parameters) {
  // A zero-filled block makes every field not written below read back as zero or empty text.
  std::vector<uint8_t> block(kParamBlockSize, 0);
  uint8_t* bytes = block.data();
  WriteText(bytes, kTaskUrl, kTaskUrlSize, parameters.url);
  WriteText(bytes, kRefUrl, kRefUrlSize, parameters.refUrl);
  WriteText(bytes, kCookies, kCookiesSize, parameters.cookies);
  WriteText(bytes, kFilename, kFilenameSize, parameters.fileName);
  WriteText(bytes, kSavePath, kSavePathSize, parameters.savePath);
  WriteValue<int32_t>(bytes, kIsOnlyOriginal, parameters.onlyOriginal);
  WriteValue<int32_t>(bytes, kNReserved1, 5);
  WriteValue<int32_t>(bytes, kDisableAutoRename, parameters.disableAutoRename);
  WriteValue<int32_t>(bytes, kIsResume, parameters.resume);
  return block;
}

TaskProgress ReadTaskInfoBlock(const void* block) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  TaskProgress p;
  p.stat = ReadValue<int32_t>(bytes, kStat);
  p.failCode = ReadValue<int32_t>(bytes, kFailCode);
  p.fileName = ReadText(bytes, kInfoFilename, 520);
  p.totalSize = ReadValue<int64_t>(bytes, kTotalSize);
  p.totalDownload = ReadValue<int64_t>(bytes, kTotalDownload);
  p.percent = ReadValue<float>(bytes, kPercent);
  p.sourcesTotal = ReadValue<int32_t>(bytes, kSrcTotal);
  p.sourcesUsing = ReadValue<int32_t>(bytes, kSrcUsing);
  p.httpStatus = ReadValue<int32_t>(bytes, kHttpStatus);
  p.speed = ReadValue<int32_t>(bytes, kSpeed);
  // Any nonzero byte counts as true.
  p.originUsable = ReadValue<uint8_t>(bytes, kOriginUsable) != 0;
  p.creatingFile = ReadValue<int32_t>(bytes, kCreatingFile);
  return p;
}

}  // namespace xldl
