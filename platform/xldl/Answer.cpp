/*
 * Collects the response headers the download engine checks and holds the rules it applies before
 * writing a body: parsing Content-Range, choosing the If-Range validator, spotting HTML error
 * pages and comparing validators. onHeaderLine is fed one raw header line at a time and resets on
 * each status line, so after redirects only the last response's headers remain.
 */
#include "platform/xldl/Answer.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace xldl {
namespace {

// Reads "Name: value" into `value` when `line` is that header (`name` lower case, with colon).
void HeaderValue(const std::string& line, const char* name, std::string& value) {
  const std::size_t length = std::strlen(name);
  // The prefix is compared without regard to case, so "ETag: x" and "etag: x" both fill the value.
  if (line.size() <= length || strncasecmp(line.c_str(), name, length) != 0) return;
  value = line.substr(length);
  value.erase(0, value.find_first_not_of(" \t"));
  // Strips the CR/LF that ends each raw header line along with surrounding blanks: "ETag:
  // \"a1\"\r\n" leaves "\"a1\"".
  value.erase(value.find_last_not_of("\r\n \t") + 1);
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         strncasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str(), suffix.size()) == 0;
}

}  // namespace

void Answer::onHeaderLine(const std::string& line) {
  if (line.rfind("HTTP/", 0) == 0) *this = Answer();  // a redirect's headers are not the file's
  HeaderValue(line, "content-range:", contentRange);
  HeaderValue(line, "content-type:", contentType);
  HeaderValue(line, "etag:", etag);
  HeaderValue(line, "last-modified:", lastModified);
}

bool ParseContentRange(const std::string& value, int64_t& first, int64_t& total) {
  long long a = 0, b = 0, n = 0;
  // For example, "bytes 100-199/1000" yields first 100 and total 1000.
  if (std::sscanf(value.c_str(), "bytes %lld-%lld/%lld", &a, &b, &n) == 3 && a <= b && b < n) {
    first = a;
    total = n;
    return true;
  }
  if (std::sscanf(value.c_str(), "bytes %lld-%lld/*", &a, &b) == 2 && a <= b) {
    first = a;
    total = -1;
    return true;
  }
  return false;
}

std::string IfRangeValidator(const std::string& etag, const std::string& lastModified) {
  // A weak ETag, prefixed "W/", is passed over in favour of the date. The result is empty when
  // neither validator is usable.
  if (!etag.empty() && etag.rfind("W/", 0) != 0) return etag;
  return lastModified;
}

bool IsErrorPage(const std::string& contentType, const std::string& fileName) {
  // Only the start of the media type is compared, so "text/html; charset=utf-8" also counts as
  // HTML.
  if (strncasecmp(contentType.c_str(), "text/html", 9) != 0) return false;
  return !EndsWithNoCase(fileName, ".html") && !EndsWithNoCase(fileName, ".htm");
}

bool ValidatorsAgree(const Answer& answer, const std::string& etag, const std::string& lastModified) {
  if (!etag.empty() && !answer.etag.empty()) return etag == answer.etag;
  if (!lastModified.empty() && !answer.lastModified.empty()) return lastModified == answer.lastModified;
  // When either side lacks a value to compare, the answer passes, as on a first answer before any
  // validator is known.
  return true;
}

}  // namespace xldl
