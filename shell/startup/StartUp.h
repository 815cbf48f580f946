// The two ends of the program's life.
#pragma once

#include "platform/xcgui/xcgui.h"
#include "ui/LauncherState.h"

class MainWindow;

// Notice, toolkit, resource file, catalogue, main window; returns 0 when the main loop ends.
int StartUp(MainWindow& window);
// The toolkit, its resource file and the catalogue of the run directory (into the state), as
// start-up opens them.
void OpenToolkitAndCatalogue(LauncherState& state);
// The main window's close handler: stops the clock, keeps the window up for a second while
// messages flow, then ends the process with exit code 0.
int OnMainWindowClose(HXCGUI self, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);
// Runs at normal process exit (and at an exit a start-up failure makes while the state is
// alive): closes the registered state's catalogue first, then releases the weather.
void ExitCleanup();
