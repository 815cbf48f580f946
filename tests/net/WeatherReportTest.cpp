/*
 * Tests the weather chain from start to finish against local servers. An address echo gives the
 * caller's IP, and a geolocation service turns that IP into a city name. The catalogue's city_id
 * table turns the city into an area code, and the weather service answers for that code. The
 * fixture's constructor points the service hosts at its three servers and builds the catalogue.
 * Each server answers with a string member that a test may reassign before it fetches. Refresh and
 * Current go through the launcher state as the home panel does, the panel subclass adds a real
 * window whose shape texts a refresh fills, and the release subclass records what weather is held
 * when the catalogue's connection closes.
 */
#include "net/WeatherReport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "catalogue/CatalogueQueries.h"
#include "net/ServiceStandIns.h"
#include "platform/xcgui/TestHooks.h"
#include "shell/home_panel/WeatherDisplay.h"
#include "shell/startup/StartUp.h"
#include "support/ScratchDirectory.h"
#include "ui/LauncherState.h"
#include "ui/UiTextConversion.h"

namespace {

// The exact request the weather service must get for 深圳市, whose catalogue row gives area code
// 440300.
const std::string kWeatherTarget = "/v3/weather/weatherInfo?city=440300&key=a3c9e1f07b5d2468ace0135797bdf024";

// Every service of the chain on a local server (provider 1 over http, the others over https),
// and a catalogue whose city_id knows 深圳市 and 广州市 (twice).
class WeatherReportTest : public ::testing::Test {
 protected:
  WeatherReportTest() {
    // Only entry 0 of ipEcho is pointed at the local echo server; any other entry keeps what
    // RefusingHosts() gave hosts_.
    hosts_.hosts().ipEcho[0] = HostOf(echo_);
    hosts_.hosts().geolocation = HostOf(geolocation_);
    hosts_.hosts().weather = HostOf(weather_);
    // Host changes are applied as one step after all three are set, which is why tests that swap a
    // host call apply() again.
    hosts_.apply();
    MakeCatalogue();
  }
  ~WeatherReportTest() override { state_.catalogue->close(); }

  // The home panel's refresh, as its thread runs it, for the state's window (0: none).
  void Refresh() {
    // The slot is made on the first refresh only, so later refreshes in the same test reuse it.
    if (!state_.weather) state_.weather = std::make_shared<WeatherSlot>();
    RefreshWeather(state_.catalogue, state_.mainWindow, state_.weather);
  }
  WeatherRecord Current() const { return CurrentWeather(state_); }

  void MakeCatalogue() {
    std::string path = scratch_.file("CONFIG.db");
    sqlite3* db = nullptr;
    // An ASSERT here leaves only MakeCatalogue, so a failure is reported while the constructor
    // runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // 广州市 has two rows, 440100 before 449999, for the test that the first row gives the area code.
    std::string sql = Utf8Of(
        "create table city_id (city TEXT, city_adcode TEXT);"
        "insert into city_id values ('北京市', '110000'), ('深圳市', '440300'), ('广州市', '440100'),"
        " ('广州市', '449999');");
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The set-up connection is closed first, so only the catalogue holds the file open afterwards.
    sqlite3_close(db);
    ASSERT_TRUE(state_.catalogue->open(path));
  }

  static httplib::Server::Handler Serve(const std::string& body, const char* type) {
    // The lambda captures body by reference, so it serves whatever the member holds when a request
    // arrives; reassigning an answer string changes the next reply without restarting the server.
    return [&body, type](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, type);
    };
  }

  ScratchDirectory scratch_;
  LauncherState state_;
  // The answer strings are declared before the servers whose handlers refer to them, so they are
  // built before those servers and destroyed after them.
  std::string echoAnswer_ = CityAnswer("203.0.113.7");
  std::string locationAnswer_ = LocationAnswer("深圳市");
  std::string weatherAnswer_ = LiveWeather("25", "东北", "3");
  LocalHttpServer echo_{false, Serve(echoAnswer_, "text/html")};
  LocalHttpServer geolocation_{true, Serve(locationAnswer_, "application/json")};
  LocalHttpServer weather_{true, Serve(weatherAnswer_, "application/json")};
  // hosts_ starts from RefusingHosts(); the constructor body then points the three services at the
  // local servers.
  ScopedServiceHosts hosts_{RefusingHosts()};
};

TEST_F(WeatherReportTest, FetchFollowsTheChainFromAddressToLiveWeather) {
  WeatherRecord record = FetchWeather(*state_.catalogue);
  EXPECT_EQ(record.temperature, "25");
  EXPECT_EQ(record.windDirection, "东北");
  EXPECT_EQ(record.windPower, "3");
  EXPECT_EQ(record.humidity, "61");
  EXPECT_EQ(record.city, "深圳市");
  EXPECT_EQ(echo_.lastRequest().target, "/cityjson");
  EXPECT_EQ(geolocation_.lastRequest().target, "/api/index?ip=203.0.113.7&type=1");
  ASSERT_EQ(weather_.requests().size(), 1u);
  // The whole request line is compared, so the method, the query string and the HTTP version must
  // all match.
  EXPECT_EQ(weather_.lastRequest().requestLine(), "GET " + kWeatherTarget + " HTTP/1.1");
}

TEST_F(WeatherReportTest, ChineseWindDirectionsArriveAsProgramText) {
  for (const char* direction : {"北", "东南", "西北", "旋转不定", "无风向"}) {
    weatherAnswer_ = LiveWeather("-3", direction, "≤3");
    WeatherRecord record = FetchWeather(*state_.catalogue);
    EXPECT_EQ(record.windDirection, direction);
    EXPECT_EQ(record.windPower, "≤3");
    EXPECT_EQ(record.temperature, "-3");
    // The wind text is the direction, then 风, a space, the power and 级; for 北 and ≤3 that gives 北风
    // ≤3级.
    EXPECT_EQ(FormatWeather(record).wind, AnsiText(direction) + "风 ≤3级");
  }
}

// The city is still reported, but with no area code the weather request is skipped and every
// weather field stays empty.
TEST_F(WeatherReportTest, ACityMissingFromTheTableSendsNoWeatherRequest) {
  locationAnswer_ = LocationAnswer("拉萨市");
  WeatherRecord record = FetchWeather(*state_.catalogue);
  EXPECT_EQ(record.city, "拉萨市");
  EXPECT_EQ(record.temperature, "");
  EXPECT_EQ(record.windDirection, "");
  EXPECT_EQ(record.windPower, "");
  EXPECT_EQ(record.humidity, "");
  EXPECT_TRUE(weather_.requests().empty());
}

TEST_F(WeatherReportTest, ACityWithAQuoteFindsNoRow) {
  // A quote inside the name matches no row, so no weather request follows, yet the city is still
  // passed through.
  locationAnswer_ = LocationAnswer("深'圳市");
  WeatherRecord record = FetchWeather(*state_.catalogue);
  EXPECT_EQ(record.city, "深'圳市");
  EXPECT_EQ(record.temperature, "");
  EXPECT_TRUE(weather_.requests().empty());
}

TEST_F(WeatherReportTest, TheFirstOfSeveralRowsForACityGivesTheAreaCode) {
  locationAnswer_ = LocationAnswer("广州市");
  EXPECT_EQ(FetchWeather(*state_.catalogue).temperature, "25");
  EXPECT_EQ(weather_.lastRequest().target,
            "/v3/weather/weatherInfo?city=440100&key=a3c9e1f07b5d2468ace0135797bdf024");
}

TEST_F(WeatherReportTest, AnAnswerWithoutLivesLeavesTheWeatherEmpty) {
  // An error status, an empty lives list, an HTML page and an empty body: each reply is fetched,
  // so four requests are made, and each leaves the weather empty while keeping the city.
  for (const char* answer :
       {R"({"status":"0","info":"INVALID_USER_KEY","infocode":"10001"})",
        R"({"status":"1","count":"0","lives":[]})", "<html><body>502 Bad Gateway</body></html>", ""}) {
    weatherAnswer_ = answer;
    WeatherRecord record = FetchWeather(*state_.catalogue);
    EXPECT_EQ(record.temperature, "") << answer;
    EXPECT_EQ(record.windDirection, "") << answer;
    EXPECT_EQ(record.windPower, "") << answer;
    EXPECT_EQ(record.city, "深圳市") << answer;
  }
  EXPECT_EQ(weather_.requests().size(), 4u);
}

TEST_F(WeatherReportTest, NoNetworkGivesAnEmptyRecord) {
  // Every host refuses, so the chain stops at the first step and not even the city is known.
  hosts_.hosts() = RefusingHosts();
  hosts_.apply();
  WeatherRecord record = FetchWeather(*state_.catalogue);
  EXPECT_EQ(record.temperature, "");
  EXPECT_EQ(record.windDirection, "");
  EXPECT_EQ(record.city, "");
  EXPECT_TRUE(weather_.requests().empty());
}

TEST_F(WeatherReportTest, AFailingAddressServiceStillAsksWhereTheCallerIs) {
  hosts_.hosts().ipEcho[0] = RefusingHost();
  hosts_.apply();
  WeatherRecord record = FetchWeather(*state_.catalogue);
  // When the address is unknown the geolocation request goes out with an empty ip parameter, and
  // the service's answer still locates the city.
  EXPECT_EQ(geolocation_.lastRequest().target, "/api/index?ip=&type=1");
  EXPECT_EQ(record.city, "深圳市");
  EXPECT_EQ(record.temperature, "25");
}

TEST(WeatherTextsTest, UnknownValuesLeaveTheUnitsAlone) {
  WeatherTexts full = FormatWeather({"25", "东北", "3", "61", "深圳市"});
  EXPECT_EQ(full.temperature, "25℃");
  EXPECT_EQ(full.city, "深圳市");
  EXPECT_EQ(full.wind, "东北风 3级");

  // An empty record keeps only the fixed parts, the unit ℃ and 风 with 级.
  WeatherTexts none = FormatWeather({});
  EXPECT_EQ(none.temperature, "℃");
  EXPECT_EQ(none.city, "");
  EXPECT_EQ(none.wind, "风 级");
}

TEST_F(WeatherReportTest, CurrentWeatherIsEmptyUntilARefreshInstallsOne) {
  EXPECT_EQ(Current().city, "");
  Refresh();  // no main window: nothing to show
  EXPECT_EQ(Current().temperature, "25");
  EXPECT_EQ(Current().city, "深圳市");
}

// The second city has no area code, so its empty weather must overwrite the first refresh's 25
// rather than leave it in place.
TEST_F(WeatherReportTest, ASecondRefreshReplacesTheWholeRecord) {
  Refresh();
  locationAnswer_ = LocationAnswer("拉萨市");
  Refresh();
  WeatherRecord record = Current();
  EXPECT_EQ(record.city, "拉萨市");
  EXPECT_EQ(record.temperature, "");
  EXPECT_EQ(record.windDirection, "");
  EXPECT_EQ(record.humidity, "");
}

// The weather elements of the home panel in a window of their own, on the real toolkit.
class WeatherPanelTest : public WeatherReportTest {
 protected:
  void SetUp() override {
    // The last argument 0 keeps any SDL_VIDEODRIVER already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // A function-local static runs the toolkit's start-up once per process, while SetUp runs for
    // each test.
    static const bool initialised = XInitXCGUI(u"weather");
    ASSERT_TRUE(initialised);
    std::string layout = scratch_.file("weather.xml");
    std::ofstream(layout) << R"(<?xml version="1.0" encoding="UTF-8"?>
<window title="weather" x="0" y="0" width="400" height="200" layout="vertical">
  <layout id="1029" width="fill" height="fill" layout="vertical">
    <shapetext id="1031" width="fill" height="24" text="old city"/>
    <shapetext id="1033" width="fill" height="48" text="old temperature"/>
    <shapetext id="1035" width="fill" height="22" text="old wind"/>
  </layout>
</window>
)";
    // The shape text ids 1031, 1033 and 1035 in the layout are the ones the refresh writes city,
    // temperature and wind into; their old texts show whether a refresh replaced them.
    state_.mainWindow = XC_LoadLayout(ToUiText(layout).c_str(), 0);
    ASSERT_NE(state_.mainWindow, 0);
    XWnd_ShowWindow(state_.mainWindow, 5);
    XTest_Pump(2);
  }

  // Runs a refresh on a thread of its own, as the home panel does, while this (UI) thread
  // pumps so the hand-over to the UI thread can run.
  void RefreshOnWeatherThread() {
    std::atomic<bool> done{false};
    // The refresh runs off the UI thread, so its hand-over to the window can only complete while
    // this thread pumps.
    std::thread worker([this, &done] {
      Refresh();
      done = true;
    });
    DWORD start = GetTickCount();
    // The DWORD subtraction stays correct across a tick-count wrap; the wait gives up after 40
    // seconds.
    while (!done && GetTickCount() - start < 40000) {
      XTest_Pump(1);
      Sleep(2);
    }
    if (!done) {
      // The thread is detached before FAIL returns, because destroying a still-joinable
      // std::thread would call std::terminate.
      worker.detach();
      FAIL() << "the weather thread did not finish";
    }
    worker.join();
    // A final pump lets any updates posted just before done was set reach the window.
    XTest_Pump(2);
  }

  AnsiText Text(int id) const {
    // Reads the shape text with the given id from the main window and converts it from the
    // toolkit's text type.
    return FromUiText(XShapeText_GetText(XC_GetObjectByID(state_.mainWindow, id)));
  }
};

// The PNG is written to the scratch directory so the rendered panel can be inspected.
TEST_F(WeatherPanelTest, RefreshShowsTemperatureCityAndWind) {
  RefreshOnWeatherThread();
  EXPECT_EQ(Text(1033), "25℃");
  EXPECT_EQ(Text(1031), "深圳市");
  EXPECT_EQ(Text(1035), "东北风 3级");
  EXPECT_TRUE(XTest_RenderToPng(state_.mainWindow, scratch_.file("weather.png").c_str()));
}

TEST_F(WeatherPanelTest, NoNetworkShowsTheUnitsAlone) {
  hosts_.hosts() = RefusingHosts();
  hosts_.apply();
  RefreshOnWeatherThread();
  EXPECT_EQ(Text(1033), "℃");
  EXPECT_EQ(Text(1031), "");
  EXPECT_EQ(Text(1035), "风 级");
}

TEST_F(WeatherPanelTest, ACityWithoutWeatherShowsTheCityBesideTheUnits) {
  locationAnswer_ = LocationAnswer("拉萨市");
  RefreshOnWeatherThread();
  EXPECT_EQ(Text(1031), "拉萨市");
  EXPECT_EQ(Text(1033), "℃");
  EXPECT_EQ(Text(1035), "风 级");
}

// The third refresh refuses only the weather host, so the city survives while the temperature and
// wind fall back to the bare units.
TEST_F(WeatherPanelTest, ASecondRefreshReplacesTheShownValuesCompletely) {
  RefreshOnWeatherThread();
  weatherAnswer_ = LiveWeather("7", "西南", "4");
  RefreshOnWeatherThread();
  EXPECT_EQ(Text(1033), "7℃");
  EXPECT_EQ(Text(1035), "西南风 4级");
  hosts_.hosts().weather = RefusingHost();
  hosts_.apply();
  RefreshOnWeatherThread();
  EXPECT_EQ(Text(1033), "℃");
  EXPECT_EQ(Text(1031), "深圳市");
  EXPECT_EQ(Text(1035), "风 级");
}

// The exit clean-up and the release of the weather, on the fixture's own state.
class WeatherStateReleaseTest : public WeatherReportTest {
 protected:
  // Every connection opened while this is registered reports its closing here, with the city
  // of the weather record held at that moment.
  static int WatchClosing(sqlite3* db, char**, const sqlite3_api_routines*) {
    // SQLITE_TRACE_CLOSE fires as the connection closes, so the callback records the city held at
    // that moment.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_CLOSE,
        [](unsigned, void*, void*, void*) {
          cityAtClose_ = CurrentWeather(*RegisteredLauncher()).city;
          return 0;
        },
        nullptr);
    return SQLITE_OK;
  }
  // Starts with a text no refresh produces, so a close that never happens shows up as a mismatch.
  static inline AnsiText cityAtClose_ = "(never closed)";
};

TEST_F(WeatherStateReleaseTest, ExitCleanupClosesTheCatalogueBeforeItReleasesTheWeather) {
  LauncherScope registered(state_);
  Refresh();
  // The catalogue was opened in the constructor before the watch existed, so it is closed and
  // opened again while the auto-extension is registered.
  state_.catalogue->close();
  // sqlite3_auto_extension takes a plain void function pointer, hence the cast.
  auto watch = reinterpret_cast<void (*)()>(&WatchClosing);
  sqlite3_auto_extension(watch);
  ASSERT_TRUE(state_.catalogue->open(scratch_.file("CONFIG.db")));
  // Cancelled straight after the open, so only the catalogue's connection is watched.
  sqlite3_cancel_auto_extension(watch);
  ExitCleanup();
  // 深圳市 at close time shows the weather was still held when the catalogue closed; the empty city
  // afterwards shows it was released later.
  EXPECT_EQ(cityAtClose_, "深圳市");
  EXPECT_EQ(Current().city, "");
}

TEST_F(WeatherStateReleaseTest, AfterReleaseARefreshInstallsNothing) {
  Refresh();
  // Once released, a later refresh must not install a record again, so all fields stay empty.
  ReleaseWeather(state_);
  EXPECT_EQ(Current().temperature, "");
  Refresh();
  EXPECT_EQ(Current().temperature, "");
  EXPECT_EQ(Current().city, "");
}

}  // namespace
