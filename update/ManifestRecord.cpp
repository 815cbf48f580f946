/*
 * Splits and joins the pipe-separated fields of a manifest record and reads typed values from
 * them. Records are only made through fromContent, which checks the field count, so every accessor
 * may index the first five fields.
 */
#include "update/ManifestRecord.h"

#include <cctype>
#include <charconv>

std::vector<AnsiText> SplitText(const AnsiText& text, char separator) {
  std::vector<AnsiText> pieces;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    // A separator at the very end yields a final empty piece, so "a|" gives "a" and "".
    if (end == AnsiText::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::optional<ManifestRecord> ManifestRecord::fromContent(const AnsiText& content) {
  std::vector<AnsiText> fields = SplitText(content, '|');
  // Fields beyond the fifth are kept but never read.
  if (fields.size() < kMinimumFields) return std::nullopt;
  return ManifestRecord(std::move(fields));
}

AnsiText ManifestRecord::makeContent(const AnsiText& path, const AnsiText& md5, const AnsiText& url,
                                     uint64_t size, const AnsiText& note) {
  return path + "|" + md5 + "|" + url + "|" + std::to_string(size) + "|" + note;
}

AnsiText ManifestRecord::md5() const {
  AnsiText lower = fields_[1];
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::optional<uint64_t> ManifestRecord::size() const {
  const AnsiText& text = fields_[3];
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An empty field, a sign or leading space, trailing text, or a value too large for 64 bits all
  // give no size.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
