/*
 * Thin wrappers convert text between UTF-8 and UTF-16 through the win32 codec and treat a null API
 * string as empty. A UTF-16 path becomes a native path by way of the CP_GBK code page.
 */
#include "platform/xcgui/TextCodec.h"

#include "platform/win32/Utf8Codec.h"
#include "platform/win32/Win32.h"

namespace TextCodec {

std::string utf16ToUtf8(const std::u16string& text) {
  return Utf16ToUtf8(text);
}

std::u16string utf8ToUtf16(const std::string& text) {
  return Utf8ToUtf16(text);
}

std::u16string fromApi(const char16_t* text) {
  return text ? std::u16string(text) : std::u16string();
}

std::string nativePath(const char16_t* path) {
  if (!path || !*path) return {};
  // The first call, with no buffer and a length of -1, returns the size needed, terminator
  // included.
  int needed = WideCharToMultiByte(CP_GBK, 0, path, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string ansi(size_t(needed), '\0');
  WideCharToMultiByte(CP_GBK, 0, path, -1, ansi.data(), needed, nullptr, nullptr);
  return QbNativePath(ansi.c_str());
}

}  // namespace TextCodec
