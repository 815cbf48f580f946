/*
 * Builds the home panel's weather record step by step: public IP, then city, then the city's area
 * code from the catalogue, then the live weather from the weather service. Each step depends on
 * the one before it, and a missing city or area code stops the chain with the fields learned so
 * far. FormatWeather then turns the record into the three display texts.
 */
#include "net/WeatherReport.h"

#include "catalogue/CatalogueQueries.h"
#include "net/LocationLookup.h"
#include "net/PublicIpLookup.h"
#include "net/ServiceHosts.h"
#include "net/TextEncodings.h"
#include "net/WinInetRequest.h"
#include "scripting/JsonDocument.h"

namespace {

const AnsiText kWeatherKey = "a3c9e1f07b5d2468ace0135797bdf024";

AnsiText WeatherUrl(const AnsiText& areaCode) {
  return "https://" + CurrentServiceHosts().weather + "/v3/weather/weatherInfo?city=" + areaCode +
         "&key=" + kWeatherKey;
}

}  // namespace

WeatherRecord FetchWeather(CatalogDb& catalogue) {
  JsonDocument document;
  NewJsonDocument(document);
  AnsiText location;
  // Asks the first IP-echo provider for the public IP; an empty IP still goes on to
  // LookupLocation.
  AnsiText ip = LookupPublicIp(location, 1);
  WeatherRecord record;
  record.city = LookupLocation(ip).city;
  // The catalogue is queried only when the location lookup gave a city name.
  AnsiText areaCode = record.city.empty() ? AnsiText() : LookupCityAdcode(catalogue, record.city);
  // Returns early with only city set, so no weather request is sent without an area code.
  if (areaCode.empty()) return record;
  document.parse(Utf8ToAnsi(WinInetRequest(WeatherUrl(areaCode))));
  // Every value comes from the first element of the answer's "lives" array; a missing path leaves
  // that field to whatever getText gives.
  record.temperature = document.getText("lives[0].temperature");
  record.windDirection = document.getText("lives[0].winddirection");
  record.humidity = document.getText("lives[0].humidity");
  record.windPower = document.getText("lives[0].windpower");
  return record;
}

// Suffixes are appended even to empty fields; for example temperature "25", direction "东北" and
// power "3" give "25℃" and "东北风 3级".
WeatherTexts FormatWeather(const WeatherRecord& record) {
  return WeatherTexts{record.temperature + "℃", record.city,
                      record.windDirection + "风 " + record.windPower + "级"};
}
