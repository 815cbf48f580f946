// The favourites panel: every tool marked as a favourite, rebuilt from the catalogue each time
// it opens.
#pragma once

#include "platform/xcgui/xcgui.h"
#include "ui/LauncherState.h"

void RefillFavourites(LauncherState& state);
void OpenFavourites(LauncherState& state);
// Click on the favourites button.
int OnFavouritesClicked(HXCGUI self, int event, WPARAM wParam, LPARAM lParam, BOOL* handled);
