// The seven content panels of the main window and switching between them. Their roots are kept
// in the launcher state: the builders store them, navigation, search and favourites switch them.
#pragma once

#include "platform/xcgui/xcgui.h"

enum class Panel { Home, Video, Image, Ocr, Search, Favourites, Effice, Count };

struct LauncherState;

// Shows `panel` and hides the six others.
void ShowOnlyPanel(LauncherState& state, Panel panel);
