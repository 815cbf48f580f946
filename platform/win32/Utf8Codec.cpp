/*
 * Converts between UTF-8 and UTF-16 without a library. Utf8ToUtf16 decodes one sequence at a time
 * with Decode and splits code points above U+FFFF into surrogate pairs. Utf16ToUtf8 joins
 * well-formed pairs and encodes each code point with AppendUtf8. Neither direction fails or stops
 * early: bad input becomes U+FFFD and conversion goes on.
 */
#include "platform/win32/Utf8Codec.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool Continues(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

// The code point of the sequence at the front of `in`, and its length: 0 when it is malformed.
char32_t Decode(std::string_view in, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  const unsigned char lead = byte(0);
  length = 0;
  // A byte below 0x80 is a whole character; the comma expression sets length to 1 and then returns
  // the byte.
  if (lead < 0x80) return length = 1, lead;
  // The second byte's range is what keeps out overlong forms, surrogates and points past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  std::size_t size = 0;
  char32_t point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, point = lead & 0x0F;
    // For example, E0 80 80 would spell U+0000 in three bytes; raising the low bound to A0 rejects
    // it.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  // The size is checked before any continuation byte is read, so a sequence cut off by the end of
  // the input returns U+FFFD with length 0.
  if (in.size() < size || !Continues(byte(1), low, high)) return kReplacement;
  for (std::size_t k = 1; k < size; ++k) {
    if (k > 1 && !Continues(byte(k))) return kReplacement;
    // Each continuation adds six bits; for E4 B8 AD: 0x4, then 0x138, then 0x4E2D.
    point = point << 6 | (byte(k) & 0x3F);
  }
  length = size;
  return point;
}

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
    return;
  }
  // For U+4E2D there are 2 continuations, and the lead is E0 | (0x4E2D >> 12) = E4.
  const int continuations = point < 0x800 ? 1 : point < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLeads[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeads[continuations] | point >> (6 * continuations));
  for (int k = continuations - 1; k >= 0; --k) out += static_cast<char>(0x80 | (point >> (6 * k) & 0x3F));
}

bool IsHigh(char16_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLow(char16_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    std::size_t length = 0;
    const char32_t point = Decode(utf8, length);
    utf8.remove_prefix(length == 0 ? 1 : length);  // a malformed sequence gives up one byte
    if (point < 0x10000) {
      out += static_cast<char16_t>(point);
    } else {
      // For U+1F600: 0x1F600 - 0x10000 = 0xF600, whose top ten bits give D83D and low ten bits
      // give DE00.
      out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // One unit gives at most 3 bytes, and a pair gives 4 bytes for 2 units, so this reserve covers
  // the worst case.
  out.reserve(utf16.size() * 3);
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    const char16_t unit = utf16[at];
    if (IsHigh(unit) && at + 1 < utf16.size() && IsLow(utf16[at + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[at + 1] - 0xDC00));
      ++at;
    } else {
      // A high surrogate with no low one after it, or a low one on its own, becomes U+FFFD.
      AppendUtf8(out, IsHigh(unit) || IsLow(unit) ? kReplacement : char32_t(unit));
    }
  }
  return out;
}
