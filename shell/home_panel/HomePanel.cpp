/*
 * Builds the home panel from its layout file, dresses its two sample trees and starts two detached
 * threads, the clock and the weather refresh. The clock thread shares only a flag and the window
 * handle with the rest of the program. Each second it formats the local time and hands the texts
 * to the UI thread, and clearing the flag ends it.
 */
#include "shell/home_panel/HomePanel.h"

#include <cstdio>
#include <thread>

#include "base/Waits.h"
#include "shell/home_panel/WeatherDisplay.h"
#include "ui/Colours.h"
#include "ui/MainLayout.h"
#include "ui/RequiredLayout.h"
#include "ui/UiTextConversion.h"

namespace {

// The home panel's elements (布局文件/Panel/list_Panel_home.xml).
enum HomeElement {
  kPadding = 1001,
  kSampleTree = 1007,
  kHistoryTree = 1017,
  kClockPanel = 1022,
  kDateText = 1024,
  kTimeText = 1026
};

constexpr const char* kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

struct SampleTree {
  int id;
  int height;
  int selectedHeight;
  const char* itemTemplate;
};

void BuildSampleTree(const LauncherState& state, const SampleTree& sample) {
  HELE tree = state.element(sample.id);
  XTree_EnableConnectLine(tree, FALSE, FALSE);
  XTree_SetItemHeightDefault(tree, sample.height, sample.selectedHeight);
  HBKM manager = XEle_GetBkManager(tree);
  XBkM_AddFill(manager, 256, RGB(38, 29, 71), 20);
  XBkM_AddFill(manager, 512, RGB(38, 29, 71), 60);
  SetRequiredTemplate(XTree_SetItemTemplateXML, tree, sample.itemTemplate);
  HXCGUI adapter = XAdTree_Create();
  XTree_BindAdapter(tree, adapter);
  XAdTree_AddColumn(adapter, ToUiText("name").c_str());
  // Both items get the same text.
  for (int i = 0; i < 2; ++i) {
    XAdTree_InsertItemTextEx(adapter, ToUiText("name").c_str(), ToUiText("视屏处理").c_str(), 0, -3);
  }
}

struct ClockDelivery {
  HWINDOW window;
  ClockTexts texts;
};

// The toolkit draws on its UI thread only, so the clock hands each update over to it.
intptr_t ShowClock(intptr_t data) {
  const auto* delivery = reinterpret_cast<const ClockDelivery*>(data);
  XShapeText_SetText(XC_GetObjectByID(delivery->window, kTimeText), ToUiText(delivery->texts.time).c_str());
  XShapeText_SetText(XC_GetObjectByID(delivery->window, kDateText), ToUiText(delivery->texts.date).c_str());
  XEle_RedrawEle(XC_GetObjectByID(delivery->window, kClockPanel), FALSE);
  return 0;
}

// localtime_r fills a tm owned by the caller, so the clock thread shares no static buffer with
// other time calls.
std::tm Now() {
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace

ClockTexts FormatClock(const std::tm& moment) {
  char time[32];
  char date[64];
  std::snprintf(time, sizeof time, "%d:%d.%d", moment.tm_hour, moment.tm_min, moment.tm_sec);
  // tm_year counts from 1900 and tm_mon from 0, hence the additions; tm_wday % 7 keeps the index
  // within the seven weekday names.
  std::snprintf(date, sizeof date, "%d年%d月%d日  %s", moment.tm_year + 1900, moment.tm_mon + 1,
                moment.tm_mday, kWeekdays[moment.tm_wday % 7]);
  return ClockTexts{time, date};
}

void ClockLoop(std::shared_ptr<std::atomic<bool>> running, HWINDOW window) {
  *running = true;
  // running is set true first, so a flag left false still lets the loop start. Clearing it, as the
  // close handler does, ends the loop after its current wait.
  while (*running) {
    // The delivery lives on this thread's stack. It stays valid because XC_CallUiThread returns
    // only after ShowClock has run.
    ClockDelivery delivery{window, FormatClock(Now())};
    XC_CallUiThread(ShowClock, reinterpret_cast<intptr_t>(&delivery));
    PumpingWait(1, 1);
  }
}

HELE BuildHomePanel(LauncherState& state) {
  HELE panel =
      LoadPartLayout("\\布局文件\\Panel\\list_Panel_home.xml", state.element(MainLayout::kPanelHost));
  XEle_ShowEle(panel, FALSE);
  BuildSampleTree(state, {kSampleTree, 350, 370, "\\布局文件\\home_tree\\home_tree.xml"});
  BuildSampleTree(state, {kHistoryTree, 40, 40, "\\布局文件\\history_tree\\history_tree.xml"});
  XLayout_SetPadding(state.element(kPadding), 40, 35, 0, 5);
  XWnd_AdjustLayout(state.mainWindow);
  XEle_RedrawEle(state.element(MainLayout::kContent), FALSE);
  // The thread holds its own copy of the flag's shared pointer, so the flag stays alive as long as
  // the thread runs.
  std::thread(ClockLoop, state.clockRunning, state.mainWindow).detach();
  StartWeatherRefresh(state);
  return panel;
}
