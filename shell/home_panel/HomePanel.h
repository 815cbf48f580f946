// The home panel: its two sample trees, the clock (time and date with weekday, once a second on
// a thread of its own) and the start of the one-time weather refresh.
#pragma once

#include <ctime>

#include <atomic>
#include <memory>

#include "base/SharedTypes.h"
#include "platform/xcgui/xcgui.h"
#include "ui/LauncherState.h"

struct ClockTexts {
  AnsiText time;  // "H:M.S", no leading zeros: 9:5.7
  AnsiText date;  // "Y年M月D日  星期X"
};

// Loads the panel into the content host (hidden), sets up its trees, starts the clock thread
// and the weather thread; returns the panel's root element.
HELE BuildHomePanel(LauncherState& state);
// The clock thread: updates `window`'s texts once a second until `running` is cleared.
void ClockLoop(std::shared_ptr<std::atomic<bool>> running, HWINDOW window);
// Both texts from one reading of the date and time, so they always agree with each other.
ClockTexts FormatClock(const std::tm& moment);
