// What the launcher's screens share while it runs: one object, owned by the main window and
// handed to the screens that need it. The toolkit's event handlers carry no user data, so they
// reach it through Launcher(), which its owner registers for the object's lifetime (LauncherScope).
// Everything here is touched on the UI thread only; the clock and weather threads get what they
// need by value or by shared ownership, never this object.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/SharedTypes.h"
#include "catalogue/CatalogDb.h"
#include "platform/xcgui/xcgui.h"
#include "ui/CardLocation.h"
#include "ui/Panels.h"

struct WeatherSlot;  // the home panel's weather record, shared with its refresh thread

// One card-list panel: its root, its list view and the list's adapter (0 until built).
struct CardListPanel {
  HELE root = 0;
  HELE list = 0;
  HXCGUI adapter = 0;
};

struct LauncherState {
  // The catalogue connection, shared with the weather thread (SQLite's serialized mode), which
  // may outlive the window by a network time-out.
  std::shared_ptr<CatalogDb> catalogue = std::make_shared<CatalogDb>();
  // Cleared at close so the clock loop ends; the clock thread holds its own reference.
  std::shared_ptr<std::atomic<bool>> clockRunning = std::make_shared<std::atomic<bool>>(false);

  HWINDOW mainWindow = 0;      // 0 until the main window's layout is loaded
  int currentNavIndex = 1;     // 1..7, the navigation entry chosen last
  int navigationExpanded = 1;  // 1: wide column, cards 320 x 120; 0: narrow, 370 x 160
  HELE currentCardList = 0;    // the card list of the catalogue panel shown, 0 at start
  int sidebarBusy = 0;         // 1 while the column widens or narrows
  bool navigationWanted = true;  // where the pointer last asked the column to go

  std::array<HELE, static_cast<size_t>(Panel::Count)> panelRoots{};
  Panel shownPanel = Panel::Home;

  // The six card-list panels (category, search results, favourites), by PanelMember.
  std::array<CardListPanel, 6> cardPanels{};
  // (card, catalogue row ID) of every card the lists hold, in fill order: the toolkit keeps a
  // card's texts but cannot list them back.
  std::vector<std::pair<CardLocation, AnsiText>> cardRows;
  // The template element 8 shown on the selected card and the card it belongs to, kept by its
  // place: the list builds a card's elements anew when it scrolls back into view.
  HELE revealedElement = 0;
  CardLocation revealedCard;
  int searchBoxExpanded = 0;  // 1 once the box has opened, 0 once it has closed

  // Tools being downloaded, by install directory: a second click on one starts nothing.
  std::set<AnsiText> downloading;
  // The tool page shown in place of each card list (see ToolPageSlot).
  std::array<HELE, 6> toolPages{};

  std::shared_ptr<WeatherSlot> weather;  // made when the refresh starts

  HWINDOW notificationWindow = 0;  // the notification window open, 0 when none
  int notificationAnimating = 0;   // 1 while it fades

  // The main window's element with that layout number (0 when there is none).
  HELE element(int id) const { return XC_GetObjectByID(mainWindow, id); }
};

// The state registered by its owner; only the toolkit's event handlers and the exit clean-up
// reach for it, everything else is handed it. Aborts when none is registered.
LauncherState& Launcher();
// The registered state, or nullptr.
LauncherState* RegisteredLauncher();

// Registers a state for its own lifetime (one at a time).
class LauncherScope {
 public:
  explicit LauncherScope(LauncherState& state);
  ~LauncherScope();
  LauncherScope(const LauncherScope&) = delete;
  LauncherScope& operator=(const LauncherScope&) = delete;

 private:
  LauncherState* previous_;
};
