/*
 * Starts the program with a notice, then the toolkit, resources and catalogue, before the main
 * window runs. It also ends the program: the close handler and the exit clean-up live here.
 */
#include "shell/startup/StartUp.h"

#include "base/RunDirectory.h"
#include "base/Waits.h"
#include "shell/home_panel/WeatherDisplay.h"
#include "shell/main_window/MainWindow.h"
#include "ui/UiTextConversion.h"

int StartUp(MainWindow& window) {
  MessageBoxA(nullptr, "由于刚研发，功能只有视频压缩和OCR两个功能！", "信息：",
              MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
  OpenToolkitAndCatalogue(window.state());
  window.run();
  return 0;
}

void OpenToolkitAndCatalogue(LauncherState& state) {
  XInitXCGUI(ToUiText("f").c_str());
  XC_LoadResource(ToUiText(RunDir() + "\\资源文件\\resource.res").c_str());
  state.catalogue->open(RunDir() + "\\CONFIG.db");
}

int OnMainWindowClose(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  *Launcher().clockRunning = false;
  // The pumped wait lets the clock thread see the cleared flag while its pending UI call can still
  // complete, before the process is killed.
  PumpingWait(1, 1);
  KillProcess();
  return 0;
}

void ExitCleanup() {
  LauncherState* state = RegisteredLauncher();
  if (state == nullptr) return;
  state->catalogue->close();
  ReleaseWeather(*state);
}
