// The collapsible search box and the search by name into the search-results panel.
#pragma once

#include "base/SharedTypes.h"
#include "platform/xcgui/xcgui.h"
#include "ui/LauncherState.h"

// The search action: binds Enter, searches for the edit's text (when any) and opens the box.
void RunSearch(LauncherState& state);
// Fills the search-results panel with the rows whose name holds `text` and shows it.
void ShowSearchResults(LauncherState& state, const AnsiText& text);
// Click on the search button.
int OnSearchButtonClicked(HXCGUI self, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);
// Event 182 on the search edit: an emptied edit starts the box animation.
int OnSearchTextChanged(HXCGUI self, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);
// Opens the box if closed, waits five seconds, closes it if the edit is still empty (for
// XC_CallUiThread: acts on the registered launcher state).
intptr_t AnimateSearchBox(intptr_t unused);
// The search edit's text as program text.
AnsiText ReadSearchText(const LauncherState& state);

// Alpha and width of the box at animation step i of 35, opening and closing.
int SearchBoxAlpha(int step, bool opening);
int SearchBoxWidth(int step, bool opening);
