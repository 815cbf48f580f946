// The weather for the home panel: public IP, city, area code, live weather.
#pragma once

#include "catalogue/CatalogDb.h"
#include "net/WeatherRecord.h"

// Runs the lookup chain; the city's area code comes from `catalogue`. Steps that fail leave
// their fields empty; a city without an area code sends no weather request. Every request has
// a time-out, so this always returns.
WeatherRecord FetchWeather(CatalogDb& catalogue);

// The texts of the three weather elements.
struct WeatherTexts {
  AnsiText temperature;  // temperature + "℃"
  AnsiText city;
  AnsiText wind;  // direction + "风 " + power + "级"
};
WeatherTexts FormatWeather(const WeatherRecord& record);
