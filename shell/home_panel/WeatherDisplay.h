// The weather on the home panel: fetched once on a thread of its own, then written into the
// main window's three weather texts on the UI thread. The thread holds what it uses (the
// catalogue connection, the window handle, the record's slot), never the launcher state, so it
// may outlive the window by a network time-out.
#pragma once

#include <memory>
#include <mutex>

#include "catalogue/CatalogDb.h"
#include "net/WeatherRecord.h"
#include "platform/xcgui/xcgui.h"
#include "ui/LauncherState.h"

// The record the refresh installs: empty fields until then, and again once released.
struct WeatherSlot {
  std::mutex lock;
  WeatherRecord record;
  bool released = false;
};

// Starts the one-time refresh for the state's window (its slot is made here).
void StartWeatherRefresh(LauncherState& state);
// The refresh thread's work: FetchWeather, install the result in `slot`, ShowWeather.
void RefreshWeather(std::shared_ptr<CatalogDb> catalogue, HWINDOW window, std::shared_ptr<WeatherSlot> slot);
// Writes `record` into `window`'s weather elements, on the UI thread (the call blocks until the
// UI thread has run it). All three texts are always written, so nothing of an earlier refresh
// survives; unknown values leave their units alone. Without a window there is nothing to write to.
void ShowWeather(HWINDOW window, const WeatherRecord& record);
// A copy of the state's record (empty before a refresh has installed one).
WeatherRecord CurrentWeather(const LauncherState& state);
// Releases the record at exit; a refresh still running then installs nothing.
void ReleaseWeather(LauncherState& state);
