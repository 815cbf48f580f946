/*
 * Loads the XCGUI.dll toolkit library from the current directory and supplies every toolkit
 * function declared in the xcgui header. If no file of that name exists yet, EnsureToolkitLibrary
 * first writes the bytes linked into the executable between two symbols. The first call to any
 * toolkit function opens the library once. It then looks up that function by name and keeps the
 * pointer for later calls. Loading or lookup failures end the program through FailToLoad, so every
 * resolved pointer is non-null. EnsureToolkitLibrary must run before the first toolkit call,
 * because the library is opened only from "./XCGUI.dll".
 */
#include "shell/startup/ToolkitLibrary.h"

#include <dlfcn.h>

#include "base/StartUpFailure.h"
#include "platform/win32/Win32.h"
#include "platform/xcgui/xcgui.h"

// Start and end of the embedded library bytes, defined outside C++. Their difference is the
// payload length.
extern "C" const unsigned char qb_xcgui_payload[];
extern "C" const unsigned char qb_xcgui_payload_end[];

namespace {

constexpr const char* kLibraryName = "XCGUI.dll";

// The program cannot run without its toolkit: say which file failed and why, then stop.
[[noreturn]] void FailToLoad(const char* reason) {
  // A null reason, such as a dlerror() that has nothing to report, is shown as an empty string
  // rather than being appended as a null pointer.
  StopWithMessage(AnsiText("无法加载界面库 ") + kLibraryName + "：" + (reason ? reason : ""));
}

void* Toolkit() {
  // The function-local static runs the lambda once, and C++ makes that initialisation thread-safe.
  // Concurrent first calls from toolkit thunks therefore share one dlopen.
  static void* handle = [] {
    // The "./" prefix ties the load to the current directory, where EnsureToolkitLibrary writes
    // the file. RTLD_NOW makes a missing symbol fail here rather than at a later call. RTLD_GLOBAL
    // exposes the library's symbols to later loads.
    void* loaded = dlopen("./XCGUI.dll", RTLD_NOW | RTLD_GLOBAL);
    if (loaded == nullptr) FailToLoad(dlerror());
    return loaded;
  }();
  return handle;
}

void* ResolveToolkitFunction(const char* name) {
  // Because FailToLoad never returns, callers never receive a null pointer from this function.
  void* function = dlsym(Toolkit(), name);
  if (function == nullptr) FailToLoad(name);
  return function;
}

}  // namespace

const unsigned char* ToolkitPayload() {
  return qb_xcgui_payload;
}

unsigned long ToolkitPayloadSize() {
  // Pointer difference of the two linker symbols. For example, symbols 4096 bytes apart give a
  // size of 4096.
  return static_cast<unsigned long>(qb_xcgui_payload_end - qb_xcgui_payload);
}

void EnsureToolkitLibrary() {
  WIN32_FIND_DATAA found{};
  // Existence is tested by name only. A found file is kept as is and nothing is written.
  HANDLE search = FindFirstFileA(kLibraryName, &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
  } else {
    HANDLE file =
        CreateFileA(kLibraryName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, ToolkitPayload(), static_cast<DWORD>(ToolkitPayloadSize()), &written, nullptr);
      CloseHandle(file);
    }
  }
  Sleep(10);
}

// Every toolkit function of the header, resolved from the loaded file on its first call.
#define XCGUI_THUNK(ret, name, params, args)                                                \
  extern "C" ret name params {                                                              \
    using Function = ret(*) params;                                                         \
    static const auto function = reinterpret_cast<Function>(ResolveToolkitFunction(#name)); \
    return function args;                                                                   \
  }
// Expands the thunk once per function listed in XCGUI_FUNCTIONS. Each thunk has its own static
// pointer, resolved on that function's first call.
XCGUI_FUNCTIONS(XCGUI_THUNK)
#undef XCGUI_THUNK
