#include "shell/startup/Launcher.h"

#include <cstdlib>

#include "shell/main_window/MainWindow.h"
#include "shell/startup/StartUp.h"
#include "shell/startup/ToolkitLibrary.h"

int RunLauncher() {
  MainWindow window;  // the launcher's state exists, registered, before anything else runs
  std::atexit(ExitCleanup);
  EnsureToolkitLibrary();
  int result = StartUp(window);
  ExitCleanup();  // the state ends with this scope, before the exit clean-up would run
  return result;
}
