// The main window: system buttons, the navigation column with its seven entries, the seven
// panels, panel switching, the widening and narrowing of the column, re-padding on resize and
// the back control. It owns the launcher state its screens share.
#pragma once

#include "platform/xcgui/xcgui.h"
#include "ui/LauncherState.h"

class MainWindow {
 public:
  // Makes the state (catalogue closed, no window yet) and registers it for the toolkit's handlers.
  MainWindow() = default;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  LauncherState& state() { return state_; }

  // Loads and dresses the window and builds every panel (steps up to the first layout pass);
  // tests drive the window from here without its message loop.
  void load();
  // load(), then shows the window, starts the update check and runs the toolkit's message loop
  // until it ends.
  void run();

 private:
  LauncherState state_;
  LauncherScope registration_{state_};
};

// Event handlers, exposed so tests can drive them.
int OnNavigationItemBuilt(HXCGUI tree, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);
int OnNavigationHover(HXCGUI tree, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);
int OnNavigationLeave(HXCGUI tree, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);
int OnMainWindowSize(HXCGUI window, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);
int OnBackClicked(HXCGUI element, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);

// The navigation column's width at step i of 45 of a widening (true) or narrowing animation.
int NavigationWidthAt(int step, bool widening);
// The left padding offset d for a window whose right edge is at `right`.
int RepadOffset(int right);
