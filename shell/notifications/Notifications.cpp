/*
 * Opens the notification window beside the pointer, fills its tree with one sample entry, and
 * fades it in and out over 45 steps on the UI thread. The state's notificationWindow marks an open
 * window and notificationAnimating a running fade. A click opens a window only when none is
 * recorded, and a pointer leave is ignored while a fade runs. The fade-out clears the handle
 * before closing the window.
 */
#include "shell/notifications/Notifications.h"

#include <algorithm>
#include <cstdlib>

#include "base/RunDirectory.h"
#include "base/Waits.h"
#include "ui/Animation.h"
#include "ui/Colours.h"
#include "ui/UiTextConversion.h"

namespace {

constexpr int kSteps = 45;

UiText Ui(const char* text) {
  return ToUiText(text);
}

void SetUpTree(HWINDOW window) {
  HELE tree = XC_GetObjectByID(window, 9);
  XTree_EnableConnectLine(tree, FALSE, FALSE);
  XTree_SetItemHeightDefault(tree, 60, 62);
  HBKM manager = XEle_GetBkManager(tree);
  XBkM_AddFill(manager, 256, RGB(30, 27, 68), 255);
  XBkM_AddFill(manager, 512, RGB(39, 31, 68), 0);
  XTree_SetItemTemplateXML(tree, ToUiText(RunDir() + "\\布局文件\\NOtifications_tree\\tree_tem.xml").c_str());
  XTree_SetItemTemplateXMLSel(
      tree, ToUiText(RunDir() + "\\布局文件\\NOtifications_tree\\tree_tem_ser.xml").c_str());
  HXCGUI adapter = XAdTree_Create();
  XTree_BindAdapter(tree, adapter);
  for (const char* column : {"name", "Introduction", "time"}) XAdTree_AddColumn(adapter, Ui(column).c_str());
  XWnd_AdjustLayout(window);
  XWnd_ShowWindow(window, 5);
  int id = XAdTree_InsertItemTextEx(adapter, Ui("name").c_str(), Ui("视频转码").c_str(), 0, -3);
  XAdTree_SetItemTextEx(adapter, id, Ui("Introduction").c_str(), Ui("美丽的风景.mp4已经转码完毕！").c_str());
  XAdTree_SetItemTextEx(adapter, id, Ui("time").c_str(), Ui("1分钟前").c_str());
}

int OnNotificationsLeft(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  // A leave during the fade-in is dropped; the window then stays until the pointer leaves it
  // again.
  if (Launcher().notificationAnimating == 1) return 0;
  XC_CallUiThread(FadeOutNotifications, 0);
  return 0;
}

// The least move that puts a width x height window at `corner` inside the screen (its top-left
// corner wins when the screen is smaller than the window).
POINT ClampedInto(POINT corner, int width, int height, int screenWidth, int screenHeight) {
  // Example: a 300-wide window at x = 1700 on a 1920-wide screen goes to 1620. The outer max puts
  // it at 0 when the window is wider than the screen.
  return POINT{std::max<LONG>(0, std::min<LONG>(corner.x, screenWidth - width)),
               std::max<LONG>(0, std::min<LONG>(corner.y, screenHeight - height))};
}

bool Covers(POINT corner, int width, int height, POINT pointer) {
  // The check is half-open: a window whose right or bottom edge sits on the pointer does not cover
  // it.
  return pointer.x >= corner.x && pointer.x < corner.x + width && pointer.y >= corner.y &&
         pointer.y < corner.y + height;
}

RECT WindowRect(HWINDOW window) {
  RECT rect{};
  GetWindowRect(XWnd_GetHWND(window), &rect);
  return rect;
}

}  // namespace

int FadeInAlpha(int step) {
  // Step 1 gives 5 and step 10 gives 55; the mask keeps the value within a byte.
  return static_cast<int>(step * 5.555555555555555) & 0xFF;
}
int FadeInOffset(int step) {
  // The offset is subtracted from the top, so the window starts up to 40 below its place and
  // rises. With a fraction of 1 the offset is 0 and the window reaches its loaded top.
  return static_cast<int>(EasedFraction(step, kSteps) * 40.0 - 40.0);
}
int FadeOutAlpha(int step) {
  // Step 1 gives int(249.33) = 249; by step 45 the value has fallen to 0.
  return static_cast<int>(255 - step * 5.666666666666667);
}
int FadeOutOffset(int step) {
  return static_cast<int>(EasedFraction(step, kSteps) * 40.0);
}

POINT NotificationPosition(POINT pointer, int width, int height, int screenWidth, int screenHeight) {
  const POINT wanted{pointer.x - 50, pointer.y + 10};
  if (screenWidth <= 0 || screenHeight <= 0) return wanted;
  const POINT inside = ClampedInto(wanted, width, height, screenWidth, screenHeight);
  // The wanted place lies 10 below the pointer, so it never covers it; only the clamp can bring
  // the window under the pointer.
  if (!Covers(inside, width, height, pointer)) return inside;
  // Sliding back onto the screen put it under the pointer: take the nearest place just beside
  // the pointer that is on the screen, so the window still closes only after being entered.
  const POINT beside[] = {
      {inside.x, pointer.y - height}, {pointer.x - width, inside.y}, {pointer.x + 1, inside.y}};
  // The three candidates lie above, left of and right of the pointer. A candidate the clamp would
  // move is skipped. Among the rest, the one nearest the wanted corner wins, the first on a tie;
  // with none left, the clamped place stays.
  POINT best = inside;
  LONG bestDistance = -1;
  for (const POINT& place : beside) {
    POINT kept = ClampedInto(place, width, height, screenWidth, screenHeight);
    LONG distance = std::abs(place.x - wanted.x) + std::abs(place.y - wanted.y);
    // Example: on a 1920 by 1080 screen, a 300 by 200 window and a pointer at (1000, 1000) give
    // wanted (950, 1010). That clamps to (950, 880), which covers the pointer. Above (950, 800)
    // scores 210, left (700, 880) scores 380 and right (1001, 880) scores 181, so the right one
    // wins.
    if (kept.x != place.x || kept.y != place.y || (bestDistance >= 0 && distance >= bestDistance)) continue;
    best = place;
    bestDistance = distance;
  }
  return best;
}

void OpenNotifications(LauncherState& state) {
  HWINDOW window = XC_LoadLayout(ToUiText(RunDir() + "\\布局文件\\NOtifications.xml").c_str(), 0);
  if (window == 0) return;
  state.notificationWindow = window;
  XWnd_RegEventC(window, XWM_MOUSELEAVE, OnNotificationsLeft);
  POINT pointer{};
  GetCursorPos(&pointer);
  RECT rect = WindowRect(window);
  POINT corner = NotificationPosition(pointer, rect.right - rect.left, rect.bottom - rect.top,
                                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  XWnd_Move(window, corner.x, corner.y);
  SetUpTree(window);
  XWnd_AdjustLayout(window);
  XWnd_RedrawWnd(window, FALSE);
  if (state.notificationAnimating == 0) XC_CallUiThread(FadeInNotifications, 0);
}

int OnNotificationsClicked(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  LauncherState& state = Launcher();
  if (state.notificationWindow == 0) OpenNotifications(state);
  return 0;
}

intptr_t FadeInNotifications(intptr_t) {
  LauncherState& state = Launcher();
  HWINDOW window = state.notificationWindow;
  state.notificationAnimating = 1;
  // The rect is read once, so each step offsets from the same top instead of adding up.
  RECT rect = WindowRect(window);
  for (int i = 1; i <= kSteps; ++i) {
    XWnd_SetTransparentAlpha(window, static_cast<BYTE>(FadeInAlpha(i)));
    XWnd_Move(window, rect.left, rect.top - FadeInOffset(i));
    XWnd_RedrawWnd(window, FALSE);
    PumpingWait(1, 0);
  }
  state.notificationAnimating = 0;
  return 0;
}

intptr_t FadeOutNotifications(intptr_t) {
  LauncherState& state = Launcher();
  HWINDOW window = state.notificationWindow;
  state.notificationAnimating = 1;
  RECT rect = WindowRect(window);
  for (int i = 1; i <= kSteps; ++i) {
    XWnd_SetTransparentAlpha(window, static_cast<BYTE>(FadeOutAlpha(i)));
    XWnd_Move(window, rect.left, rect.top + FadeOutOffset(i));
    XWnd_RedrawWnd(window, FALSE);
    PumpingWait(1, 0);
  }
  state.notificationAnimating = 0;
  state.notificationWindow = 0;
  PostClose(XWnd_GetHWND(window));
  return 0;
}
