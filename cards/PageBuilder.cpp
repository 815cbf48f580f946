/*
 * Loads Guide.dll from the run directory on first use through dlopen and calls its
 * Initialization_Main to build a tool page. A load failure is printed to stderr once and kept as a
 * null function, so later calls return 0 without trying again.
 */
#include "cards/PageBuilder.h"

#include <dlfcn.h>

#include <cstdio>

#include "base/CodePageText.h"
#include "base/RunDirectory.h"
#include "platform/win32/Win32.h"

namespace {

using InitializationMain = int (*)(const char* name, int host, int window);

InitializationMain LoadPageBuilder() {
  // A static initialised by the lambda, so the load runs only on the first call.
  static InitializationMain function = []() -> InitializationMain {
    std::string path = QbNativePath((RunDir() + "\\Guide.dll").c_str());
    void* library = dlopen(path.c_str(), RTLD_NOW);
    if (library == nullptr) {
      std::fprintf(stderr, "Guide.dll: %s\n", dlerror());
      return nullptr;
    }
    // A missing symbol also leaves the cached function null.
    return reinterpret_cast<InitializationMain>(dlsym(library, "Initialization_Main"));
  }();
  return function;
}

}  // namespace

HELE BuildToolPage(const AnsiText& name, HELE host, HWINDOW window) {
  InitializationMain initialize = LoadPageBuilder();
  return initialize ? initialize(name.c_str(), host, window) : 0;
}
