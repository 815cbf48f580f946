#include "ui/UiTextConversion.h"

#include "platform/xcgui/xcgui.h"

// One conversion each way, into a buffer sized for the worst case: CP936 never needs more UTF-16
// units than bytes, and a UTF-16 unit never more than four bytes.
UiText ToUiText(const AnsiText& text) {
  UiText buffer(text.size() + 1, u'\0');
  int units = XC_AnsiToUnicode(text.c_str(), -1, buffer.data(), static_cast<int>(buffer.size()));
  if (units <= 0) return UiText();
  buffer.resize(static_cast<size_t>(units) - 1);  // the string keeps its own terminator
  return buffer;
}

AnsiText FromUiText(const char16_t* text) {
  if (text == nullptr) return AnsiText();
  size_t units = 0;
  while (text[units] != u'\0') ++units;
  AnsiText buffer(units * 4 + 1, '\0');
  int bytes = XC_UnicodeToAnsi(text, -1, buffer.data(), static_cast<int>(buffer.size()));
  if (bytes <= 0) return AnsiText();
  buffer.resize(static_cast<size_t>(bytes));
  while (!buffer.empty() && buffer.back() == '\0') buffer.pop_back();
  return buffer;
}
