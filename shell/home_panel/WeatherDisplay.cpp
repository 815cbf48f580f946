/*
 * Runs one weather fetch on a detached thread and shares its result with the UI thread through a
 * slot guarded by a mutex. The refresh installs the record under the lock unless the slot was
 * released, then writes the texts on the UI thread. Readers copy the record under the same lock,
 * and a release empties it so a late refresh installs nothing.
 */
#include "shell/home_panel/WeatherDisplay.h"

#include <thread>

#include "net/WeatherReport.h"
#include "ui/UiTextConversion.h"

namespace {

// The home panel's weather elements.
enum WeatherElement { kWeatherPanel = 1029, kCityText = 1031, kTemperatureText = 1033, kWindText = 1035 };

struct Delivery {
  HWINDOW window;
  WeatherTexts texts;
};

// The toolkit is not thread-safe, so the weather thread hands the writes to the UI thread.
intptr_t WriteWeatherTexts(intptr_t data) {
  const auto* delivery = reinterpret_cast<const Delivery*>(data);
  auto set = [&](int id, const AnsiText& text) {
    XShapeText_SetText(XC_GetObjectByID(delivery->window, id), ToUiText(text).c_str());
  };
  set(kTemperatureText, delivery->texts.temperature);
  set(kCityText, delivery->texts.city);
  set(kWindText, delivery->texts.wind);
  XEle_RedrawEle(XC_GetObjectByID(delivery->window, kWeatherPanel), FALSE);
  return 0;
}

}  // namespace

void ShowWeather(HWINDOW window, const WeatherRecord& record) {
  if (window == 0) return;
  Delivery delivery{window, FormatWeather(record)};
  XC_CallUiThread(WriteWeatherTexts, reinterpret_cast<intptr_t>(&delivery));
}

void RefreshWeather(std::shared_ptr<CatalogDb> catalogue, HWINDOW window, std::shared_ptr<WeatherSlot> slot) {
  // The fetch runs without the lock, so a slow network call never holds up CurrentWeather or
  // ReleaseWeather on the UI thread.
  WeatherRecord record = FetchWeather(*catalogue);
  {
    std::lock_guard<std::mutex> lock(slot->lock);
    if (slot->released) return;
    slot->record = record;
  }
  // This is called after the lock is dropped. The UI-thread call blocks, and the UI thread may
  // itself be waiting for this lock.
  ShowWeather(window, record);
}

void StartWeatherRefresh(LauncherState& state) {
  state.weather = std::make_shared<WeatherSlot>();
  std::thread(RefreshWeather, state.catalogue, state.mainWindow, state.weather).detach();
}

WeatherRecord CurrentWeather(const LauncherState& state) {
  if (!state.weather) return WeatherRecord();
  std::lock_guard<std::mutex> lock(state.weather->lock);
  return state.weather->released ? WeatherRecord() : state.weather->record;
}

void ReleaseWeather(LauncherState& state) {
  if (!state.weather) return;
  std::lock_guard<std::mutex> lock(state.weather->lock);
  state.weather->released = true;
  state.weather->record = WeatherRecord();
}
