/*
 * Runs libcurl's global set-up exactly once per process and reports whether it succeeded.
 */
#include "platform/curl/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

bool EnsureCurlGlobal() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}
