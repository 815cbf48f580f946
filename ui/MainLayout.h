// Element numbers of the main window's layout (main.xml beside this file, 布局文件/main.xml in the
// run directory), by what each element is. The panels loaded into the panel host bring their own
// numbers (the card lists', the home panel's), kept beside the screens that load them.
#pragma once

namespace MainLayout {

constexpr int kMenuButton = 1;
constexpr int kMinimiseButton = 2;
constexpr int kMaximiseButton = 3;
constexpr int kCloseButton = 4;
constexpr int kNavigationTree = 5;
constexpr int kPanelHost = 6;
constexpr int kNavigationColumn = 7;
constexpr int kContent = 8;
constexpr int kSearchBox = 18;       // the layout holding the box's parts and the search button
constexpr int kSearchBoxCap = 30;    // left end of the box
constexpr int kSearchBoxCaret = 31;  // faded in and out with the box
constexpr int kSearchBoxField = 32;  // the part whose width opens and closes the box
constexpr int kSearchBoxDivider = 33;
constexpr int kSearchBoxEnd = 27;  // right end of the box
constexpr int kSearchEdit = 35;
constexpr int kFavouritesButton = 37;
constexpr int kTopBar = 38;
constexpr int kBackButton = 41;
constexpr int kSearchButton = 100;
constexpr int kNotificationsButton = 101;

}  // namespace MainLayout
