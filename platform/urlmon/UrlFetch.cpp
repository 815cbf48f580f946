/*
 * Downloads one URL with a plain GET through libcurl, handing each body chunk to the caller's
 * sink. A download stops when the body passes a byte limit or the sink refuses a chunk. get sets
 * up a fresh, uncached, proxy-free transfer limited to http and https. OnBody enforces the limit
 * and forwards chunks, and the Transfer record it shares with get tells afterwards why the
 * transfer stopped. getBytes gathers the chunks into a vector.
 */
#include "platform/urlmon/UrlFetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/curl/CurlGlobal.h"

namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Transfer {
  const UrlFetch::Sink* sink;
  uint64_t maximumBytes;
  uint64_t received = 0;
  bool tooLong = false;
  bool sinkRefused = false;
};

// A maximum of 0 means no limit. Returning 0 makes libcurl abort with a write error. For example,
// with a 100-byte limit and two 60-byte chunks, the second chunk brings the total to 120 and never
// reaches the sink.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  transfer->received += length;
  if (transfer->maximumBytes != 0 && transfer->received > transfer->maximumBytes) {
    transfer->tooLong = true;
    return 0;
  }
  if (!(*transfer->sink)(data, length)) {
    transfer->sinkRefused = true;
    return 0;
  }
  return length;
}

}  // namespace

UrlFetchResult UrlFetch::get(const std::string& url, const Sink& sink, const UrlFetchOptions& options) {
  EnsureCurlGlobal();
  UrlFetchResult result;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    result.error = "cannot create a transfer";
    return result;
  }
  std::unique_ptr<curl_slist, CurlDeleter> headers;
  for (const char* header : {"Cache-Control: no-cache", "Pragma: no-cache"}) {
    curl_slist* grown = curl_slist_append(headers.get(), header);
    if (grown == nullptr) {
      result.error = "out of memory";
      return result;
    }
    // Releasing before the reset keeps the old head from being freed, since the grown list still
    // contains it. If an append fails, the old list is still owned here and is freed on return.
    headers.release();
    headers.reset(grown);
  }
  Transfer transfer{&sink, options.maximumBytes};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode code = curl_easy_perform(handle);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
  result.tooLong = transfer.tooLong;
  // The checks run in this order, so a stop caused by the limit or by the sink is reported instead
  // of the write error libcurl gives for it.
  if (transfer.tooLong) {
    result.error = "body longer than " + std::to_string(options.maximumBytes) + " bytes";
  } else if (transfer.sinkRefused) {
    result.error = "the receiver refused the body";
  } else if (code != CURLE_OK) {
    result.error = *errorText ? errorText : curl_easy_strerror(code);
  } else if (result.status >= 400 || result.status == 0) {
    result.error = "HTTP status " + std::to_string(result.status);
  } else {
    result.ok = true;
  }
  return result;
}

UrlFetchResult UrlFetch::getBytes(const std::string& url, std::vector<uint8_t>* body,
                                  const UrlFetchOptions& options) {
  // body must not be null. It is cleared again on failure, so a caller never keeps a partial body.
  body->clear();
  UrlFetchResult result = get(
      url,
      [body](const char* data, size_t length) {
        body->insert(body->end(), data, data + length);
        return true;
      },
      options);
  if (!result.ok) body->clear();
  return result;
}
