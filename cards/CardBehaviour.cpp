/*
 * Wires the card events together. When a card is built, its star is set from flag element 16, its
 * indicator element 10 is dressed, and the mark comes back if it is the revealed card. Selection
 * hands group and item to the UI thread, which replaces the revealed card and its element 8. The
 * star flips the flag on every card showing the same row id, then in the catalogue.
 */
#include "cards/CardBehaviour.h"

#include <array>
#include <memory>

#include "base/RunDirectory.h"
#include "cards/CategoryPanel.h"
#include "cards/ItemActivation.h"
#include "catalogue/CatalogueQueries.h"
#include "ui/CardLocation.h"
#include "ui/UiTextConversion.h"

namespace {

// The integers of a hand-off to the UI thread, in a small owned buffer the receiver releases.
struct Selection {
  int group;
  int item;
};

void RevealMarkOf(LauncherState& state, const CardLocation& card) {
  // The element is looked up anew each time because the list rebuilds card elements; if there is
  // no element 8, nothing is shown.
  state.revealedElement = card.element(8);
  if (state.revealedElement == 0) return;
  XEle_ShowEle(state.revealedElement, TRUE);
  XEle_AdjustLayout(card.list());
  XEle_RedrawEle(card.list(), FALSE);
}

intptr_t RevealSelectedCard(intptr_t data) {
  // Takes ownership of the Selection released in OnCardSelected and frees it on return.
  std::unique_ptr<Selection> selection(reinterpret_cast<Selection*>(data));
  LauncherState& state = Launcher();
  // The previous mark is hidden first, so only the new card shows one.
  ForgetRevealedCard(state);
  state.revealedCard = CardLocation(state.currentCardList, selection->group, selection->item);
  RevealMarkOf(state, state.revealedCard);
  return 0;
}

void SetButtonFromFlag(HELE list, int group, int item, HELE button) {
  HELE flag = XListView_GetTemplateObject(list, group, item, 16);
  if (XC_GetObjectType(flag) != XC_SHAPE_TEXT) return;
  // Any text other than "0", even empty text, checks the button.
  XBtn_SetCheck(button, FromUiText(XShapeText_GetText(flag)) == "0" ? FALSE : TRUE);
}

void DressIndicator(HELE indicator) {
  XEle_ClearBkInfo(indicator);
  HIMAGE image = XImage_LoadFile(ToUiText(RunDir() + "\\资源文件\\download\\Download_1.png").c_str(), TRUE);
  XEle_AddBkImage(indicator, image);
  XEle_AdjustLayout(indicator);
  XEle_RedrawEle(indicator, FALSE);
  XEle_RegEventC1(indicator, XE_LBUTTONUP, OnIndicatorClicked);
}

}  // namespace

void ForgetRevealedCard(LauncherState& state) {
  if (state.revealedElement != 0) XEle_ShowEle(state.revealedElement, FALSE);
  state.revealedElement = 0;
  state.revealedCard = CardLocation();
}

AnsiText CardText(HELE list, int group, int item, int id) {
  HELE element = XListView_GetTemplateObject(list, group, item, id);
  // A missing element gives empty text, and its text is never read.
  if (element == 0) return AnsiText();
  return FromUiText(XShapeText_GetText(element));
}

int OnCardCreated(HXCGUI list, int, WPARAM wParam, LPARAM, BOOL*) {
  const auto* card = reinterpret_cast<const XC_ListViewItem*>(wParam);
  if (card == nullptr) return 0;
  // wParam points at the built item's indices; the elements are fetched for every build because
  // each build makes new ones.
  HELE indicator = XListView_GetTemplateObject(list, card->iGroup, card->iItem, 10);
  HELE button = XListView_GetTemplateObject(list, card->iGroup, card->iItem, 20);
  SetButtonFromFlag(list, card->iGroup, card->iItem, button);
  // The type checks skip templates that lack these elements.
  if (XC_GetObjectType(indicator) == XC_ELE) DressIndicator(indicator);
  if (XC_GetObjectType(button) == XC_BUTTON) XEle_RegEventC1(button, XE_BNCLICK, ToggleFavourite);
  LauncherState& state = Launcher();
  // A rebuilt card at the revealed location gets the mark back on its new element 8.
  if (CardLocation(list, card->iGroup, card->iItem) == state.revealedCard)
    RevealMarkOf(state, state.revealedCard);
  return 0;
}

int OnCardSelected(HXCGUI, int, WPARAM wParam, LPARAM lParam, BOOL*) {
  auto selection = std::make_unique<Selection>(Selection{static_cast<int>(wParam), static_cast<int>(lParam)});
  // release passes the buffer to RevealSelectedCard, which frees it.
  XC_CallUiThread(RevealSelectedCard, reinterpret_cast<intptr_t>(selection.release()));
  return 0;
}

int OnIndicatorClicked(HXCGUI, int, WPARAM, LPARAM, BOOL*) {
  XC_CallUiThread(ActivateCard, reinterpret_cast<intptr_t>(NewActivationRecord(Launcher())));
  return 0;
}

namespace {
// Shows the flag on a card: its list row (what the card is built from when it scrolls back
// into view) and, while it is built, its flag text and star.
void ShowFavourite(const CardLocation& card, const UiText& value, bool on) {
  // Writing the row's isCollection text keeps the flag when the card scrolls out and is built
  // again.
  XListView_Item_SetTextEx(card.list(), card.group(), card.item(), ToUiText("isCollection").c_str(),
                           value.c_str());
  // Only built elements are updated; a card out of view gets just the row text.
  if (HELE flag = card.element(16)) XShapeText_SetText(flag, value.c_str());
  if (HELE star = card.element(20)) XBtn_SetCheck(star, on ? TRUE : FALSE);
  XEle_RedrawEle(card.list(), FALSE);
}
}  // namespace

int ToggleFavourite(HXCGUI button, int, WPARAM, LPARAM, BOOL*) {
  LauncherState& state = Launcher();
  const HELE list = state.currentCardList;
  int group = -1, item = -1;
  // The flag is read from the list's selected card.
  XListView_GetSelectItem(list, &group, &item);
  HELE flag = XListView_GetTemplateObject(list, group, item, 16);
  // A flag of "0" means off, so the click turns it on; any other text turns it off.
  const bool turningOn = FromUiText(XShapeText_GetText(flag)) == "0";
  const UiText value = ToUiText(turningOn ? "1" : "0");
  const CardLocation clicked(list, group, item);
  ShowFavourite(clicked, value, turningOn);
  // Element 15 holds the row id used to find the same tool in other lists and in the catalogue.
  AnsiText id = CardText(list, group, item, 15);
  XBtn_SetCheck(button, turningOn ? TRUE : FALSE);
  // The same tool's card in every other list (its category, search results, favourites)
  // agrees at once.
  if (!id.empty()) {
    for (const CardLocation& card : CardsShowingRow(state, id)) {
      // The clicked card was already updated above.
      if (!(card == clicked)) ShowFavourite(card, value, turningOn);
    }
  }
  SetFavourite(*state.catalogue, id, turningOn);
  return 0;
}
