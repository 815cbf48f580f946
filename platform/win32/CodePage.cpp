// Code pages 0 and 936 (GBK with the Windows additions) and 65001 (UTF-8) <-> UTF-16LE.
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "platform/win32/IconvConverter.h"
#include "platform/win32/Utf8Codec.h"
#include "platform/win32/Win32.h"

namespace {

bool Supported(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_GBK || codePage == CP_UTF8;
}

// GBK goes through iconv, made once per thread and direction (iconv handles are not thread-safe);
// UTF-8 through the codec beside this file.
const IconvConverter& GbkToUtf16() {
  static const char kReplacement[] = {'\xFD', '\xFF'};  // U+FFFD little-endian
  thread_local IconvConverter gbk("CP936", "UTF-16LE", std::string(kReplacement, 2));
  return gbk;
}

const IconvConverter& Utf16ToGbk() {
  thread_local IconvConverter gbk("UTF-16LE", "CP936", "?");
  return gbk;
}

// Copies a converted text (iconv's bytes, or the codec's units) out the Windows way: with
// capacity 0 the needed size is returned; a buffer too small gives 0.
template <typename Unit, typename Text>
int CopyOut(const Text& converted, Unit* out, int capacity) {
  int units = static_cast<int>(converted.size() * sizeof(typename Text::value_type) / sizeof(Unit));
  if (capacity == 0) return units;
  if (out == nullptr || capacity < units) return 0;
  std::memcpy(out, converted.data(), units * sizeof(Unit));
  return units;
}

// Both code pages agree with UTF-16 below 0x80, and most catalogue texts (addresses, checksums,
// numbers) are plain ASCII: those are widened or narrowed unit by unit.
template <typename From>
bool AllAscii(const From* in, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (static_cast<std::make_unsigned_t<From>>(in[i]) >= 0x80) return false;
  return true;
}

}  // namespace

extern "C" int MultiByteToWideChar(UINT codePage, DWORD, const char* in, int inLength, WCHAR* out,
                                   int outCapacity) {
  if (!Supported(codePage) || in == nullptr || outCapacity < 0) return 0;
  size_t length = inLength < 0 ? std::strlen(in) + 1 : static_cast<size_t>(inLength);
  if (length == 0) return 0;
  if (AllAscii(in, length)) return CopyOut(std::u16string(in, in + length), out, outCapacity);
  if (codePage == CP_UTF8) return CopyOut(Utf8ToUtf16(std::string_view(in, length)), out, outCapacity);
  return CopyOut(GbkToUtf16().convert(in, length, 1), out, outCapacity);
}

extern "C" int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* in, int inLength, char* out,
                                   int outCapacity, const char*, BOOL* usedDefault) {
  if (usedDefault) *usedDefault = FALSE;
  if (!Supported(codePage) || in == nullptr || outCapacity < 0) return 0;
  size_t units = inLength < 0 ? static_cast<size_t>(lstrlenW(in)) + 1 : static_cast<size_t>(inLength);
  if (units == 0) return 0;
  if (AllAscii(in, units)) return CopyOut(std::string(in, in + units), out, outCapacity);
  if (codePage == CP_UTF8) return CopyOut(Utf16ToUtf8(std::u16string_view(in, units)), out, outCapacity);
  return CopyOut(Utf16ToGbk().convert(reinterpret_cast<const char*>(in), units * sizeof(WCHAR), sizeof(WCHAR)), out,
                 outCapacity);
}

extern "C" int lstrlenW(const WCHAR* text) {
  if (text == nullptr) return 0;
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

extern "C" int lstrcmpA(const char* a, const char* b) {
  return std::strcmp(a ? a : "", b ? b : "");
}

extern "C" int lstrcmpiA(const char* a, const char* b) {
  return strcasecmp(a ? a : "", b ? b : "");
}

extern "C" UINT GetConsoleOutputCP() {
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return CP_UTF8;
  const char* charset = nl_langinfo_l(CODESET, user);
  bool gb = charset != nullptr && (strcasecmp(charset, "GBK") == 0 || strcasecmp(charset, "GB18030") == 0 ||
                                   strcasecmp(charset, "GB2312") == 0 || strcasecmp(charset, "CP936") == 0);
  freelocale(user);
  return gb ? CP_GBK : CP_UTF8;
}
