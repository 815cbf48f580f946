/*
 * Keeps one process-wide pointer to the registered state; each scope registers its state and puts
 * back the previous pointer, so nested scopes unwind in order.
 */
#include "ui/LauncherState.h"

#include <cstdio>
#include <cstdlib>

namespace {
LauncherState* registered = nullptr;
}

LauncherState& Launcher() {
  if (registered == nullptr) {
    std::fputs("launcher: a screen ran with no launcher state registered\n", stderr);
    std::abort();
  }
  return *registered;
}

LauncherState* RegisteredLauncher() {
  return registered;
}

LauncherScope::LauncherScope(LauncherState& state) : previous_(registered) {
  registered = &state;
}

LauncherScope::~LauncherScope() {
  registered = previous_;
}
