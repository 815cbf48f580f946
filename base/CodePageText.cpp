#include "base/CodePageText.h"

#include <cstdio>

#include "platform/win32/Win32.h"

namespace {

bool AllAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Every code page here agrees with ASCII, so ASCII text (most paths, addresses, IDs) is itself in
// all of them; anything else goes through UTF-16 once, into buffers sized for the worst case.
std::string Convert(std::string_view text, UINT from, UINT to) {
  if (text.empty()) return std::string();
  if (AllAscii(text)) return std::string(text);
  int length = static_cast<int>(text.size());
  std::u16string wide(text.size(), u'\0');  // never more units than bytes
  int units = MultiByteToWideChar(from, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
  std::string out(static_cast<size_t>(units) * 4, '\0');  // at most 4 bytes a unit (GB18030, UTF-8)
  int bytes = WideCharToMultiByte(to, 0, wide.data(), units, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<size_t>(bytes));
  return out;
}

}  // namespace

std::string AnsiToUtf8(std::string_view text) {
  return Convert(text, CP_GBK, CP_UTF8);
}

AnsiText Utf8ToAnsiText(std::string_view utf8) {
  return Convert(utf8, CP_UTF8, CP_GBK);
}

std::string AnsiToConsole(std::string_view text) {
  return Convert(text, CP_GBK, GetConsoleOutputCP());
}

AnsiText ConsoleToAnsi(std::string_view text) {
  return Convert(text, GetConsoleOutputCP(), CP_GBK);
}

void WriteDiagnosticLine(std::string_view text) {
  std::fprintf(stderr, "%s\n", AnsiToConsole(text).c_str());
}
