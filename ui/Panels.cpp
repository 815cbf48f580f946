/*
 * Records the choice, hides every other panel root, and shows the chosen root last.
 */
#include "ui/Panels.h"

#include "ui/LauncherState.h"

void ShowOnlyPanel(LauncherState& state, Panel shown) {
  state.shownPanel = shown;
  for (size_t i = 0; i < state.panelRoots.size(); ++i) {
    if (static_cast<Panel>(i) != shown) XEle_ShowEle(state.panelRoots[i], FALSE);
  }
  XEle_ShowEle(state.panelRoots[static_cast<size_t>(shown)], TRUE);
}
