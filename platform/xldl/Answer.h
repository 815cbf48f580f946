// One connection's answer as the engine reads it: the headers it needs, collected as they come
// (a redirect's forgotten), and the rules an answer must meet before its body is written.
#pragma once

#include <cstdint>
#include <string>

namespace xldl {

struct Answer {
  std::string contentRange;
  std::string contentType;
  std::string etag;
  std::string lastModified;

  // One header line as libcurl hands it over ("HTTP/..." starts a new answer).
  void onHeaderLine(const std::string& line);
};

// "bytes 100-199/1000" -> first byte and total (-1 for "*"); false when it is no such range.
bool ParseContentRange(const std::string& value, int64_t& first, int64_t& total);
// What If-Range carries: a strong ETag, else the date; a weak ETag may not be used for ranges.
std::string IfRangeValidator(const std::string& etag, const std::string& lastModified);
// A page that says "not found" or "log in" with status 200: HTML, where the file is not one.
bool IsErrorPage(const std::string& contentType, const std::string& fileName);
// Whether an answer's validators, where both sides have one, name the file being fetched.
bool ValidatorsAgree(const Answer& answer, const std::string& etag, const std::string& lastModified);

}  // namespace xldl
