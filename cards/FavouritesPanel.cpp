/*
 * Opens the favourites panel, rebuilt from the catalogue each time: refill, card size for the
 * current navigation state, only this panel shown, then relaid out and redrawn.
 */
#include "cards/FavouritesPanel.h"

#include "cards/CategoryPanel.h"
#include "catalogue/CatalogueQueries.h"
#include "ui/MainLayout.h"

void RefillFavourites(LauncherState& state) {
  RefillCardList(state, PanelOf(state, PanelMember::Favourites).list, QueryFavourites(*state.catalogue));
}

void OpenFavourites(LauncherState& state) {
  RefillFavourites(state);
  // currentCardList is the favourites list here, since RefillCardList has just made it current.
  ApplyCardSize(state, state.currentCardList);
  ShowOnlyPanel(state, Panel::Favourites);
  XEle_AdjustLayout(state.element(MainLayout::kContent));
  XEle_RedrawEle(state.element(MainLayout::kContent), FALSE);
}

int OnFavouritesClicked(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  OpenFavourites(Launcher());
  return 0;
}
