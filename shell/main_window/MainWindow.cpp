/*
 * Loads the main window, dresses its system buttons and navigation tree, builds the seven panels
 * and wires the handlers. The handlers switch panels, animate the navigation column, re-pad panels
 * on resize and go back from tool pages. All of them work on the one registered launcher state
 * through Launcher(). Hover and leave requests meet the running column animation in its
 * navigationWanted and sidebarBusy fields. load must finish before run enters the message loop.
 */
#include "shell/main_window/MainWindow.h"

#include <array>

#include "base/RunDirectory.h"
#include "cards/CategoryPanel.h"
#include "cards/FavouritesPanel.h"
#include "cards/ItemActivation.h"
#include "cards/Search.h"
#include "shell/home_panel/HomePanel.h"
#include "shell/notifications/Notifications.h"
#include "shell/startup/StartUp.h"
#include "ui/Animation.h"
#include "ui/Colours.h"
#include "ui/MainLayout.h"
#include "ui/RequiredLayout.h"
#include "ui/UiTextConversion.h"
#include "update/UpdateCheckThread.h"

namespace {

using namespace MainLayout;

// Left 375, top 140, right 1545, bottom 900: the window position the paddings were made for.
constexpr std::array<int, 4> kReferenceRect = {375, 140, 1545, 900};

constexpr int kNarrowWidth = 55;
constexpr int kWideWidth = 150;
constexpr int kWidthSteps = 45;

struct NavigationEntry {
  const char* text;
  const char* icon;
  const char* selectedIcon;
  // False for the last two entries: choosing them swaps the icon but leaves the panel shown.
  bool switchesPanel;
  Panel panel;
  int cardList;  // 0: the current card list stays
};

// Order matters. OnNavigationItemBuilt maps item id k (1 to 7) to entry k - 1, and each card list
// matches CardListOf's for the same panel.
constexpr std::array<NavigationEntry, 7> kNavigation = {{
    {"首页", "\\资源文件\\home_stay.png", "\\资源文件\\home_select.png", true, Panel::Home, 0},
    {"视屏处理", "\\资源文件\\edit_video_stay.png", "\\资源文件\\edit_video_select.png", true, Panel::Video,
     2002},
    {"图片处理", "\\资源文件\\edit_image_stay.png", "\\资源文件\\edit_image_select.png", true, Panel::Image,
     3002},
    {"高效处理", "\\资源文件\\edit_pdf_stay.png", "\\资源文件\\edit_pdf_select.png", true, Panel::Effice,
     7002},
    {"AI智能", "\\资源文件\\edit_ai_stay.png", "\\资源文件\\edit_ai_select.png", true, Panel::Ocr, 4002},
    {"更多办公小工具", "\\资源文件\\edit_more_stay.png", "\\资源文件\\edit_more_select.png", false,
     Panel::Home, 0},
    {"办公资源集合", "\\资源文件\\edit_gather_stay.png", "\\资源文件\\edit_gather_select.png", false,
     Panel::Home, 0},
}};

// Back control: the panel shown -> its card list, which a tool page may stand in for (0: none).
int CardListOf(Panel panel) {
  switch (panel) {
    case Panel::Video:
      return 2002;
    case Panel::Image:
      return 3002;
    case Panel::Effice:
      return 7002;
    case Panel::Ocr:
      return 4002;
    case Panel::Favourites:
      return 6002;
    case Panel::Search:
      return 5002;
    default:
      return 0;
  }
}

struct SystemButton {
  int id;
  const char* strip;
  std::array<int, 3> x;  // states 16, 32, 64
  int width;
};

// x gives each state's frame within its strip. Every frame is 26 high and `width` wide; for
// example, the close button's frames start at 0, 34 and 68, each 31 wide.
constexpr std::array<SystemButton, 4> kSystemButtons = {{
    {kMenuButton, "\\资源文件\\systembutton\\imagelist.systembutton.menu.png", {0, 29, 58}, 28},
    {kMinimiseButton, "\\资源文件\\systembutton\\imagelist.systembutton.min.png", {0, 26, 52}, 25},
    {kMaximiseButton, "\\资源文件\\systembutton\\imagelist.systembutton.max.png", {0, 32, 64}, 31},
    {kCloseButton, "\\资源文件\\systembutton\\imagelist.systembutton.close.png", {0, 34, 68}, 31},
}};

UiText PathText(const char* relative) {
  return ToUiText(RunDir() + relative);
}

void DressSystemButtons(const LauncherState& state) {
  constexpr int kStates[] = {16, 32, 64};
  for (const SystemButton& button : kSystemButtons) {
    HELE element = state.element(button.id);
    XEle_EnableBkTransparent(element, TRUE);
    HBKM manager = XEle_GetBkManager(element);
    // Clearing first drops any backgrounds the layout gave the button, so only the three state
    // images remain.
    XBkM_Clear(manager);
    for (int i = 0; i < 3; ++i) {
      HIMAGE image = XImage_LoadFileRect(PathText(button.strip).c_str(), button.x[i], 0, button.width, 26);
      XBkM_AddImage(manager, kStates[i], image);
    }
  }
}

void BuildNavigationTree(const LauncherState& state) {
  HELE tree = state.element(kNavigationTree);
  XTree_EnableConnectLine(tree, FALSE, FALSE);
  XTree_SetItemHeightDefault(tree, 30, 35);
  HBKM manager = XEle_GetBkManager(tree);
  XBkM_AddFill(manager, 256, RGB(30, 27, 68), 255);
  XBkM_AddFill(manager, 512, RGB(39, 31, 68), 0);
  SetRequiredTemplate(XTree_SetItemTemplateXML, tree, "\\布局文件\\left_tree\\left_tree.xml");
  SetRequiredTemplate(XTree_SetItemTemplateXMLSel, tree, "\\布局文件\\left_tree\\left_tree_ser.xml");
  HXCGUI adapter = XAdTree_Create();
  XTree_BindAdapter(tree, adapter);
  XAdTree_AddColumn(adapter, ToUiText("name").c_str());
  XAdTree_AddColumn(adapter, ToUiText("image").c_str());
  for (const NavigationEntry& entry : kNavigation) {
    int id = XAdTree_InsertItemText(adapter, ToUiText(entry.text).c_str(), 0, -3);
    HIMAGE image = XImage_LoadFile(PathText(entry.icon).c_str(), TRUE);
    XAdTree_SetItemImage(adapter, id, 1, image);
  }
}

void RegisterEvents(const LauncherState& state) {
  XEle_RegEventC(state.element(kNavigationTree), XE_TREE_TEMP_CREATE_END, OnNavigationItemBuilt);
  XEle_RegEventC(state.element(kNavigationTree), XE_MOUSESTAY, OnNavigationHover);
  XEle_RegEventC(state.element(kNavigationTree), XE_MOUSELEAVE, OnNavigationLeave);
  XEle_RegEventC(state.element(kSearchButton), XE_BNCLICK, OnSearchButtonClicked);
  XEle_RegEventC(state.element(kSearchEdit), XE_EDIT_CHANGED, OnSearchTextChanged);
  XEle_RegEventC(state.element(kNotificationsButton), XE_BNCLICK, OnNotificationsClicked);
  XEle_RegEventC(state.element(kFavouritesButton), XE_BNCLICK, OnFavouritesClicked);
  XEle_RegEventC(state.element(kBackButton), XE_BNCLICK, OnBackClicked);
  XWnd_RegEventC(state.mainWindow, XWM_CLOSE, OnMainWindowClose);
  XWnd_RegEventC(state.mainWindow, XWM_SIZE, OnMainWindowSize);
}

void BuildPanels(LauncherState& state) {
  // Home is built first, by its own builder, and its root is stored by panel index; the six others
  // come from BuildCategoryPanel.
  state.panelRoots[static_cast<size_t>(Panel::Home)] = BuildHomePanel(state);
  for (PanelMember member : {PanelMember::Ocr, PanelMember::Image, PanelMember::Video, PanelMember::Search,
                             PanelMember::Favourites, PanelMember::Effice}) {
    BuildCategoryPanel(state, member);
  }
}

void RedrawContent(const LauncherState& state) {
  XEle_AdjustLayout(state.element(kContent));
  XEle_RedrawEle(state.element(kContent), FALSE);
}

// One widening or narrowing of the navigation column, 45 eased steps.
void AnimateNavigationOnce(LauncherState& state, bool widening) {
  HELE column = state.element(kNavigationColumn);
  HELE content = state.element(kContent);
  HELE host = state.element(kPanelHost);
  // Each step sets the eased width, relays the content and repaints the column and the panel host.
  // PumpingPause keeps messages flowing between steps, so hover and leave events still arrive in
  // the middle of an animation.
  for (int i = 1; i <= kWidthSteps; ++i) {
    XEle_SetLayoutWidth(column, 0, NavigationWidthAt(i, widening));
    XEle_AdjustLayout(content);
    XEle_RedrawEle(column, FALSE);
    XEle_RedrawEle(host, FALSE);
    PumpingPause(1);
  }
  state.navigationExpanded = widening ? 1 : 0;
  ApplyCardSize(state, state.currentCardList);
  // Truncated eased widths may miss 55 or 150. Setting the end width exactly lets the loop test in
  // AnimateNavigation match one of the two.
  XEle_SetLayoutWidth(column, 0, widening ? kWideWidth : kNarrowWidth);
  XWnd_AdjustLayout(state.mainWindow);
  XEle_RedrawEle(column, FALSE);
  XEle_RedrawEle(host, FALSE);
}

// Moves the column where the pointer asks. The pointer may leave while the column still widens
// (or come back while it narrows): the request is kept and the column turns round when its
// current movement ends, so it never stays wide with the pointer gone.
void AnimateNavigation(LauncherState& state, bool widening) {
  // The latest request is recorded even while an animation runs; the running call sees it in its
  // loop test.
  state.navigationWanted = widening;
  // A hover or leave that arrives during an animation returns here instead of starting a nested
  // one.
  if (state.sidebarBusy) return;
  HELE column = state.element(kNavigationColumn);
  state.sidebarBusy = 1;
  // The loop runs while the column sits at the end opposite the wanted one: wanting wide at 55
  // widens, and wanting narrow at 150 narrows. It re-reads navigationWanted after each movement,
  // so a leave during widening narrows again.
  while (XLayout_GetWidthIn(column) == (state.navigationWanted ? kNarrowWidth : kWideWidth))
    AnimateNavigationOnce(state, state.navigationWanted);
  state.sidebarBusy = 0;
}

intptr_t WidenNavigation(intptr_t) {
  AnimateNavigation(Launcher(), true);
  return 0;
}

intptr_t NarrowNavigation(intptr_t) {
  AnimateNavigation(Launcher(), false);
  return 0;
}

intptr_t RepadPanels(intptr_t) {
  const LauncherState& state = Launcher();
  RECT rect{};
  GetWindowRect(XWnd_GetHWND(state.mainWindow), &rect);
  int d = RepadOffset(rect.right);
  XLayout_SetPadding(state.element(1001), d + 40, 35, 0, 5);  // the home panel's padding layout
  for (int id : {2001, 3001, 4001, 5001, 6001, 7001}) XLayout_SetPadding(state.element(id), d + 70, 35, 0, 5);
  XLayout_SetPadding(state.element(kTopBar), d + 45, 0, 0, 0);
  return 0;
}

}  // namespace

int NavigationWidthAt(int step, bool widening) {
  // travel is the eased share of the 95-pixel span. A fraction of 0.5 gives 47.5, and so
  // int(102.5) = 102 both when widening (55 + 47.5) and when narrowing (150 - 47.5).
  double travel = static_cast<double>(EasedFraction(step, kWidthSteps)) * (kWideWidth - kNarrowWidth);
  return widening ? static_cast<int>(travel + kNarrowWidth) : static_cast<int>(kWideWidth - travel);
}

int RepadOffset(int right) {
  // Truncates toward zero: right = 1905 gives (1905 - 1545) / 18 = 20, so the home padding becomes
  // 60; right = 1500 gives -2.
  return static_cast<int>((right - kReferenceRect[2]) / 18.0);
}

void MainWindow::load() {
  LauncherState& state = state_;
  state.mainWindow = LoadRequiredLayout("\\布局文件\\main.xml", 0);
  XWnd_SetTransparentAlpha(state.mainWindow, 255);
  XWnd_SetTransparentType(state.mainWindow, 1);
  DressSystemButtons(state);
  XWnd_SetMinimumSize(state.mainWindow, 720, 480);
  BuildNavigationTree(state);
  RegisterEvents(state);
  for (int id : {kSearchBoxCap, kSearchBoxField, kSearchBoxEnd}) XEle_ShowEle(state.element(id), FALSE);
  state.navigationExpanded = 1;
  BuildPanels(state);
  // Index 1 is the home entry, the first of kNavigation, which matches the panel shown next.
  state.currentNavIndex = 1;
  ShowOnlyPanel(state, Panel::Home);
}

void MainWindow::run() {
  load();
  XWnd_AdjustLayout(state_.mainWindow);
  XWnd_ShowWindow(state_.mainWindow, 5);
  StartUpdateCheck(state_.mainWindow);
  // XRunXCGUI blocks for the whole message loop. Closing the main window ends the process inside
  // OnMainWindowClose, before this call returns.
  XRunXCGUI();
  XExitXCGUI();
}

int OnNavigationItemBuilt(HXCGUI tree, int, WPARAM wParam, LPARAM, BOOL*) {
  const auto* item = reinterpret_cast<const XC_TreeItem*>(wParam);
  if (item == nullptr) return 0;
  LauncherState& state = Launcher();
  // Template object 9 is the item's icon picture. An item without one changes nothing, but the
  // content is still redrawn.
  HELE icon = XTree_GetTemplateObject(tree, item->nID, 9);
  if (state.currentCardList != 0) ApplyCardSize(state, state.currentCardList);
  int k = item->nID;
  // An item id k from 1 to 7 picks kNavigation[k - 1]; any other id only leads to the redraw.
  if (icon != 0 && k >= 1 && k <= 7) {
    const NavigationEntry& entry = kNavigation[k - 1];
    state.currentNavIndex = k;
    XShapePic_SetImage(icon, XImage_LoadFile(PathText(entry.selectedIcon).c_str(), TRUE));
    if (entry.switchesPanel) {
      // Entries with cardList 0 (home) keep the previous card list.
      if (entry.cardList != 0) state.currentCardList = state.element(entry.cardList);
      ShowOnlyPanel(state, entry.panel);
    }
  }
  RedrawContent(state);
  return 0;
}

int OnNavigationHover(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  XC_CallUiThread(WidenNavigation, 0);
  return 0;
}

int OnNavigationLeave(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  XC_CallUiThread(NarrowNavigation, 0);
  return 0;
}

int OnMainWindowSize(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  XC_CallUiThread(RepadPanels, 0);
  return 0;
}

int OnBackClicked(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  // Back leads to the cards that were showing where the page is: a category, the search
  // results or the favourites.
  LauncherState& state = Launcher();
  // Example: with the video panel shown, the list is 2002. Its open tool page is destroyed and the
  // slot zeroed, so a later back does not destroy it twice; then the card list is shown again.
  // Panels without a card list only redraw.
  if (const int list = CardListOf(state.shownPanel); list != 0) {
    HELE& page = ToolPageSlot(state, list);
    if (page != 0) {
      XEle_Destroy(page);
      page = 0;
    }
    XEle_ShowEle(state.element(list), TRUE);
  }
  RedrawContent(state);
  return 0;
}
