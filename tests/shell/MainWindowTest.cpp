/*
 * Exercises the real main window that MainWindowTest builds once for the whole program, so each
 * test starts from whatever window, selection and catalogue copy the earlier tests left behind.
 * Tests drive the window as a user would, through ChooseEntry and ClickElement, and then check
 * LauncherState, element geometry and rows read back from the catalogue copy. For that reason each
 * test chooses its own entry first, and the favourite test clears the flag it set. The width,
 * padding and install helpers are also called directly with fixed inputs.
 */
#include "shell/main_window/MainWindow.h"

#include <array>

#include "base/RunDirectory.h"
#include "cards/CardBehaviour.h"
#include "cards/CategoryPanel.h"
#include "cards/ItemActivation.h"
#include "shell/MainWindowFixture.h"
#include "ui/LauncherState.h"
#include "ui/Panels.h"
#include "ui/UiTextConversion.h"

namespace {

// One navigation entry: the panel it must show, the ID of its card list (0 when choosing the entry
// keeps the current list) and its App_List Columns value (null when it has no rows).
struct EntryExpectation {
  int entry;
  Panel panel;
  int list;
  const char* category;
};

// Home comes last, so the choosing test also checks that returning to Home leaves the previous
// entry's list current.
constexpr std::array<EntryExpectation, 5> kEntries = {{
    {2, Panel::Video, 2002, "video"},
    {3, Panel::Image, 3002, "image"},
    {4, Panel::Effice, 7002, "effice"},
    {5, Panel::Ocr, 4002, "ocr"},
    {1, Panel::Home, 0, nullptr},
}};

// How many built cards of the list's one group show their element 8.
int ShownMarks(HELE list) {
  int shown = 0;
  // Cards scrolled out of view have no element 8, so only built cards are counted.
  for (int item = 0; item < XTest_ListItemCount(list); ++item) {
    HELE mark = XListView_GetTemplateObject(list, 0, item, 8);
    if (mark != 0 && XTest_IsElementShown(mark)) ++shown;
  }
  return shown;
}

void ExpectOnlyShown(Panel shown) {
  for (int p = 0; p < static_cast<int>(Panel::Count); ++p) {
    EXPECT_EQ(XTest_IsElementShown(Launcher().panelRoots[p]) != FALSE, static_cast<Panel>(p) == shown)
        << "panel " << p;
  }
}

// Checks the state load() leaves: entry 1, the wide navigation column (element 7 at 150), every
// panel root built and only Home shown. It holds only while no earlier test has changed the shared
// window.
TEST_F(MainWindowTest, StartsOnTheHomePanelWideWithEveryPanelBuilt) {
  EXPECT_EQ(State().currentNavIndex, 1);
  EXPECT_EQ(State().navigationExpanded, 1);
  EXPECT_EQ(XLayout_GetWidthIn(XC_GetObjectByID(State().mainWindow, 7)), 150);
  for (int p = 0; p < static_cast<int>(Panel::Count); ++p) EXPECT_NE(State().panelRoots[p], 0);
  ExpectOnlyShown(Panel::Home);
  EXPECT_EQ(XTest_IsElementShown(XC_GetObjectByID(State().mainWindow, 32)), FALSE);  // search box closed
}

TEST_F(MainWindowTest, ChoosingAnEntryShowsItsPanelAndMakesItsListCurrent) {
  for (const EntryExpectation& expected : kEntries) {
    HELE before = State().currentCardList;
    ChooseEntry(expected.entry);
    EXPECT_EQ(State().currentNavIndex, expected.entry);
    // An entry without a list of its own leaves currentCardList as it was before the click.
    EXPECT_EQ(State().currentCardList,
              expected.list ? XC_GetObjectByID(State().mainWindow, expected.list) : before);
    ExpectOnlyShown(expected.panel);
  }
}

TEST_F(MainWindowTest, EntriesSixAndSevenLeaveThePanelOnScreen) {
  // Entry 3 first puts the image panel and list 3002 on screen; entries 6 and 7 then change only
  // the navigation index.
  ChooseEntry(3);
  ChooseEntry(6);
  EXPECT_EQ(State().currentNavIndex, 6);
  ExpectOnlyShown(Panel::Image);
  ChooseEntry(7);
  EXPECT_EQ(State().currentNavIndex, 7);
  ExpectOnlyShown(Panel::Image);
  EXPECT_EQ(State().currentCardList, XC_GetObjectByID(State().mainWindow, 3002));
}

TEST_F(MainWindowTest, EachCategoryPanelHoldsExactlyItsRowsInTableOrder) {
  for (const EntryExpectation& expected : kEntries) {
    if (expected.category == nullptr) continue;
    HELE list = XC_GetObjectByID(State().mainWindow, expected.list);
    std::string key = expected.category;
    // The card count must equal the number of rows with the entry's Columns key. The first card's
    // element 15 must equal the ID of the first such row by rowid, so cards follow table order.
    EXPECT_EQ(std::to_string(XTest_ListItemCount(list)),
              ReadCatalogue("select count(*) from App_List where Columns = '" + key + "'"));
    ChooseEntry(expected.entry);
    AnsiText firstName = CardText(list, 0, 0, 11);
    EXPECT_FALSE(firstName.empty());
    EXPECT_EQ(CardText(list, 0, 0, 15),
              ReadCatalogue("select ID from App_List where Columns = '" + key + "' order by rowid limit 1"));
  }
}

TEST_F(MainWindowTest, NarrowingAndWideningEndAtTheExactWidthsAndResizeTheCards) {
  ChooseEntry(2);
  HELE column = XC_GetObjectByID(State().mainWindow, 7);
  RECT tree = RectOf(XC_GetObjectByID(State().mainWindow, 5));
  RECT content = RectOf(XC_GetObjectByID(State().mainWindow, 6));
  // Moving the pointer into the content area narrows the column to 55 and enlarges each card from
  // 320 by 120 to 370 by 160. Moving back over the tree restores both.
  XTest_MouseMove(State().mainWindow, (content.left + content.right) / 2, (content.top + content.bottom) / 2);
  XTest_Pump(2);
  EXPECT_EQ(XLayout_GetWidthIn(column), 55);
  EXPECT_EQ(State().navigationExpanded, 0);
  RECT card = RectOf(XListView_GetTemplateObject(State().currentCardList, 0, 0, 19));
  EXPECT_EQ(card.right - card.left, 370);
  EXPECT_EQ(card.bottom - card.top, 160);

  XTest_MouseMove(State().mainWindow, tree.left + 10, tree.top + 10);
  XTest_Pump(2);
  EXPECT_EQ(XLayout_GetWidthIn(column), 150);
  EXPECT_EQ(State().navigationExpanded, 1);
  card = RectOf(XListView_GetTemplateObject(State().currentCardList, 0, 0, 19));
  EXPECT_EQ(card.right - card.left, 320);
  EXPECT_EQ(card.bottom - card.top, 120);
}

TEST_F(MainWindowTest, WidthAnimationStepsFollowTheEasedCurve) {
  // Widening starts from 55, so the first steps are 68, 80 and 90, and step 45 lands on 150.
  // Narrowing mirrors this from 150 down to 55. Only the widening curve is checked for never going
  // back.
  EXPECT_EQ(NavigationWidthAt(1, true), 68);
  EXPECT_EQ(NavigationWidthAt(2, true), 80);
  EXPECT_EQ(NavigationWidthAt(3, true), 90);
  EXPECT_EQ(NavigationWidthAt(45, true), 150);
  EXPECT_EQ(NavigationWidthAt(1, false), 136);
  EXPECT_EQ(NavigationWidthAt(2, false), 124);
  EXPECT_EQ(NavigationWidthAt(3, false), 114);
  EXPECT_EQ(NavigationWidthAt(45, false), 55);
  for (int i = 2; i <= 45; ++i) EXPECT_GE(NavigationWidthAt(i, true), NavigationWidthAt(i - 1, true));
}

TEST_F(MainWindowTest, PaddingFollowsTheWindowsRightEdge) {
  // An edge at 1545 needs no shift, 45 pixels to the left of it gives -2, and 180 pixels to the
  // right of it gives 10.
  EXPECT_EQ(RepadOffset(1545), 0);
  EXPECT_EQ(RepadOffset(1500), -2);
  EXPECT_EQ(RepadOffset(1545 + 180), 10);
}

TEST_F(MainWindowTest, FavouriteButtonFlipsTheFlagInTheCatalogueAndTheButton) {
  // Card 1 is used because its IsCollection starts at 0 in the catalogue copy. ReadCatalogue opens
  // its own connection, so each check sees what the click wrote.
  ChooseEntry(2);
  HELE list = State().currentCardList;
  HELE button = XListView_GetTemplateObject(list, 0, 1, 20);
  ASSERT_NE(button, 0);
  std::string id = CardText(list, 0, 1, 15);
  ASSERT_EQ(ReadCatalogue("select IsCollection from App_List where ID = " + id), "0");
  EXPECT_EQ(XTest_ButtonChecked(button), FALSE);
  ClickElement(button);
  EXPECT_EQ(ReadCatalogue("select IsCollection from App_List where ID = " + id), "1");
  EXPECT_EQ(XTest_ButtonChecked(button), TRUE);
  EXPECT_EQ(CardText(list, 0, 1, 16), "1");
  // Built anew after scrolling, the card still shows the flag, and one click clears it.
  ScrollCardAwayAndBack(list, 1);
  // Scrolling rebuilt the card, so the button handle must be fetched again. The second click
  // returns the flag to 0 for the tests that follow.
  button = XListView_GetTemplateObject(list, 0, 1, 20);
  ASSERT_NE(button, 0);
  EXPECT_EQ(XTest_ButtonChecked(button), TRUE);
  EXPECT_EQ(CardText(list, 0, 1, 16), "1");
  ClickElement(button);
  EXPECT_EQ(ReadCatalogue("select IsCollection from App_List where ID = " + id), "0");
  EXPECT_EQ(XTest_ButtonChecked(button), FALSE);
}

TEST_F(MainWindowTest, SelectingACardRevealsItsMarkAndHidesThePreviousOne) {
  ChooseEntry(3);
  HELE list = State().currentCardList;
  ClickElement(XListView_GetTemplateObject(list, 0, 0, 19));
  HELE first = XListView_GetTemplateObject(list, 0, 0, 8);
  // revealedElement holds the mark of the selected card, and selecting another card hides the old
  // mark.
  EXPECT_EQ(State().revealedElement, first);
  EXPECT_TRUE(XTest_IsElementShown(first));
  ClickElement(XListView_GetTemplateObject(list, 0, 1, 19));
  HELE second = XListView_GetTemplateObject(list, 0, 1, 8);
  EXPECT_EQ(State().revealedElement, second);
  EXPECT_TRUE(XTest_IsElementShown(second));
  EXPECT_FALSE(XTest_IsElementShown(first));

  // The selected card built anew after scrolling carries the mark; no other card does.
  ScrollCardAwayAndBack(list, 1);
  // The rebuilt card has a new mark handle, and revealedElement must have followed it.
  second = XListView_GetTemplateObject(list, 0, 1, 8);
  EXPECT_EQ(State().revealedElement, second);
  EXPECT_TRUE(XTest_IsElementShown(second));
  EXPECT_EQ(ShownMarks(list), 1);

  // A visit to the favourites panel, which rebuilds its own list, leaves one mark only too.
  ClickElement(XListView_GetTemplateObject(list, 0, 0, 19));
  ClickElement(State().element(37));
  ChooseEntry(2);
  ChooseEntry(3);
  ClickElement(XListView_GetTemplateObject(list, 0, 1, 19));
  EXPECT_TRUE(XTest_IsElementShown(XListView_GetTemplateObject(list, 0, 1, 8)));
  EXPECT_EQ(ShownMarks(list), 1);
}

TEST_F(MainWindowTest, AFinishedInstallReplacesTheEntrysPageAndTheBackControlDestroysIt) {
  ChooseEntry(2);
  HELE list = XC_GetObjectByID(State().mainWindow, 2002);
  // The list is hidden, and a search layout loaded into host 2001 is registered as entry 2002's
  // tool page, as if a tool page were already open.
  XEle_ShowEle(list, FALSE);
  HELE older = XC_LoadLayout(ToUiText(RunDir() + "\\布局文件\\Panel\\list_Panel_search.xml").c_str(),
                             XC_GetObjectByID(State().mainWindow, 2001));
  ASSERT_NE(older, 0);
  ToolPageSlot(State(), 2002) = older;

  // A download that ends while that page is shown opens its own tool in the same host.
  auto* record = new ActivationRecord;
  record->card = CardLocation(list, 0, 0);
  record->name = CardText(list, 0, 0, 11);
  record->downloadUrl = "http://127.0.0.1/none.zip";
  FinishInstall(reinterpret_cast<intptr_t>(record));
  EXPECT_EQ(XC_GetObjectType(older), 0);  // destroyed, not left on screen under the new page
  HELE page = ToolPageSlot(State(), 2002);
  ASSERT_NE(page, 0);
  EXPECT_NE(page, older);

  // Element 41 acts as the back control: it must empty the slot, destroy the page and show the
  // list again.
  ClickElement(XC_GetObjectByID(State().mainWindow, 41));
  EXPECT_EQ(ToolPageSlot(State(), 2002), 0);
  EXPECT_EQ(XC_GetObjectType(page), 0);  // destroyed
  EXPECT_TRUE(XTest_IsElementShown(list));
}

}  // namespace
