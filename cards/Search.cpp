/*
 * Runs name searches into the search-results panel and animates the search box: opening widens the
 * field to 160 and fades in its caret, divider and end over 35 steps, and closing reverses this.
 * RunSearch binds Enter to itself on the main window and queues AnimateSearchBox on the UI thread;
 * that call opens the box, waits, and closes it and unbinds Enter only if the edit is still empty,
 * with state.searchBoxExpanded recording which way the box stands.
 */
#include "cards/Search.h"

#include "base/Waits.h"
#include "cards/CategoryPanel.h"
#include "cards/KeyBinding.h"
#include "catalogue/CatalogueQueries.h"
#include "ui/Animation.h"
#include "ui/MainLayout.h"
#include "ui/UiTextConversion.h"

namespace {

constexpr int kSteps = 35;
constexpr int kBoxWidth = 160;

using namespace MainLayout;

void RunSearchFromKey(HWND, WPARAM, LPARAM) {
  RunSearch(Launcher());
}

void RelayoutBox(const LauncherState& state) {
  XEle_AdjustLayout(state.element(kSearchBox));
  XEle_RedrawEle(state.element(kSearchBox), FALSE);
}

void ShowBoxParts(const LauncherState& state, BOOL show) {
  for (int id : {kSearchBoxCap, kSearchBoxField, kSearchBoxEnd}) XEle_ShowEle(state.element(id), show);
}

void AnimateBox(const LauncherState& state, bool opening) {
  for (int i = 1; i <= kSteps; ++i) {
    BYTE alpha = static_cast<BYTE>(SearchBoxAlpha(i, opening));
    for (int id : {kSearchBoxCaret, kSearchBoxDivider, kSearchBoxEnd})
      XEle_SetAlpha(state.element(id), alpha);
    XEle_SetLayoutWidth(state.element(kSearchBoxField), 0, SearchBoxWidth(i, opening));
    RelayoutBox(state);
    PumpingWait(1, 0);
  }
}

}  // namespace

void ShowSearchResults(LauncherState& state, const AnsiText& text) {
  RefillCardList(state, PanelOf(state, PanelMember::Search).list, QueryByName(*state.catalogue, text));
  ShowOnlyPanel(state, Panel::Search);
}

int SearchBoxAlpha(int step, bool opening) {
  // For example step 1 gives 7 opening and 247 closing (255 × 1 ÷ 35 = 7.29); step 35 gives 255
  // and 0.
  double alpha = step * 255.0 / kSteps;
  return opening ? static_cast<int>(alpha) : static_cast<int>(255 - alpha);
}

int SearchBoxWidth(int step, bool opening) {
  // The eased width is truncated; at the last step it is 160 opening and 0 closing when
  // EasedFraction reaches 1.
  double eased = kBoxWidth * static_cast<double>(EasedFraction(step, kSteps));
  return opening ? static_cast<int>(eased) : static_cast<int>(kBoxWidth - eased);
}

AnsiText ReadSearchText(const LauncherState& state) {
  HELE edit = state.element(MainLayout::kSearchEdit);
  int length = XEdit_GetLength(edit);
  // One extra element for the terminator; the zero-filled buffer keeps c_str ending at the text.
  UiText buffer(static_cast<size_t>(length) + 1, u'\0');
  XEdit_GetText(edit, buffer.data(), length + 1);
  return FromUiText(buffer.c_str());
}

void RunSearch(LauncherState& state) {
  BindKey(XWnd_GetHWND(state.mainWindow), 0, VK_RETURN, RunSearchFromKey, 1, 0);
  AnsiText text = ReadSearchText(state);
  // With an empty edit no search runs and the shown panel stays as it is.
  if (!text.empty()) ShowSearchResults(state, text);
  XC_CallUiThread(AnimateSearchBox, 0);
}

int OnSearchButtonClicked(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  RunSearch(Launcher());
  return 0;
}

int OnSearchTextChanged(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  if (ReadSearchText(Launcher()).empty()) XC_CallUiThread(AnimateSearchBox, 0);
  return 0;
}

intptr_t AnimateSearchBox(intptr_t) {
  LauncherState& state = Launcher();
  XEle_AdjustLayout(state.element(MainLayout::kContent));
  XEle_RedrawEle(state.element(MainLayout::kContent), FALSE);
  ShowBoxParts(state, TRUE);
  RelayoutBox(state);
  // A box already open skips the opening animation.
  if (state.searchBoxExpanded == 0) {
    AnimateBox(state, true);
    state.searchBoxExpanded = 1;
  }
  PumpingWait(5, 1);
  // Checked again after the wait: text typed meanwhile keeps the box open and Enter bound.
  if (state.searchBoxExpanded == 1 && ReadSearchText(state).empty()) {
    AnimateBox(state, false);
    ShowBoxParts(state, FALSE);
    UnbindKey(XWnd_GetHWND(state.mainWindow), VK_RETURN);
    state.searchBoxExpanded = 0;
  }
  RelayoutBox(state);
  return 0;
}
