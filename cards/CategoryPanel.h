// The family of card-list panels: four category panels filled once at start-up, the search
// results and the favourites. Every member shares one card template and one set of columns.
#pragma once

#include <vector>

#include "base/SharedTypes.h"
#include "catalogue/AppRecord.h"
#include "platform/xcgui/xcgui.h"
#include "ui/CardLocation.h"
#include "ui/LauncherState.h"

enum class PanelMember { Video, Image, Ocr, Search, Favourites, Effice };

// The panel of a member (empty until built).
CardListPanel& PanelOf(LauncherState& state, PanelMember member);
// Which main-window panel a member is.
Panel PanelFor(PanelMember member);

// Loads the member's layout into the content host, sets up its list view, fills a category
// member from the catalogue, registers the card handlers, and leaves the panel hidden.
void BuildCategoryPanel(LauncherState& state, PanelMember member);
// Turns `records` into cards of `list`, in one group.
void FillCardList(LauncherState& state, HELE list, const std::vector<AppRecord>& records);
// Removes every group and card of `list` (search results and favourites, before a refill).
void ClearCardList(LauncherState& state, HELE list);
// Every card, in any list, that shows the catalogue row with that ID.
std::vector<CardLocation> CardsShowingRow(const LauncherState& state, const AnsiText& id);
// Applies the card size that goes with state.navigationExpanded: 320 x 120 wide, 370 x 160 narrow.
void ApplyCardSize(const LauncherState& state, HELE list);
// Makes `list` the one card handlers act on, refilled with `records`, and lays the content out
// again (search results and favourites, each time they open).
void RefillCardList(LauncherState& state, HELE list, const std::vector<AppRecord>& records);
