/*
 * Builds and fills the card-list panels from one table of per-member facts, indexed by the
 * PanelMember value, so the enum and kMembers must keep the same order. BuildCategoryPanel loads a
 * member's layout, binds an adapter with the shared columns, and fills only the category members
 * from the catalogue; search and favourites are filled later through RefillCardList. Every card
 * added is also recorded in state.cardRows with its catalogue row ID, so CardsShowingRow can find
 * every card showing a row, and ClearCardList drops a list's entries together with its cards.
 */
#include "cards/CategoryPanel.h"

#include <array>

#include "base/RunDirectory.h"
#include "cards/CardBehaviour.h"
#include "catalogue/CatalogueQueries.h"
#include "ui/Colours.h"
#include "ui/MainLayout.h"
#include "ui/RequiredLayout.h"
#include "ui/UiTextConversion.h"

namespace {

struct MemberFacts {
  const char* layout;
  const char* key;  // nullptr: filled by search or favourites, not at start-up
  int paddingId;
  int listId;
  Panel panel;
};

// Indexed by PanelMember's value: the entries follow the enum order Video, Image, Ocr, Search,
// Favourites, Effice, and reordering either one pairs a member with another's layout and IDs. Each
// list ID is its padding ID + 1, which is what lets ItemActivation's listId - 1 find the host
// beside a list.
constexpr std::array<MemberFacts, 6> kMembers = {{
    {"\\布局文件\\Panel\\list_Panel_video.xml", "video", 2001, 2002, Panel::Video},
    {"\\布局文件\\Panel\\list_Panel_image.xml", "image", 3001, 3002, Panel::Image},
    {"\\布局文件\\Panel\\list_Panel_ocr.xml", "ocr", 4001, 4002, Panel::Ocr},
    {"\\布局文件\\Panel\\list_Panel_search.xml", nullptr, 5001, 5002, Panel::Search},
    {"\\布局文件\\Panel\\list_Panel_collection.xml", nullptr, 6001, 6002, Panel::Favourites},
    {"\\布局文件\\Panel\\list_Panel_effice.xml", "effice", 7001, 7002, Panel::Effice},
}};

// Adapter item columns; CardColumns names each of these except image1.
constexpr const char* kItemColumns[] = {"image1",          "name", "download_http", "App_Install_path",
                                        "App_Launch_path", "id",   "isCollection",  "App_md5"};

// No bounds check: member must be one of the six enumerators.
const MemberFacts& FactsOf(PanelMember member) {
  return kMembers[static_cast<size_t>(member)];
}

// The card texts a row gives, by the item column each goes to (made toolkit text once).
struct CardColumn {
  UiText name;
  AnsiText AppRecord::*field;
};
const std::vector<CardColumn>& CardColumns() {
  // A function-local static, so the names are converted to toolkit text on the first call only;
  // the member pointers let FillCardList copy each field with one loop.
  static const std::vector<CardColumn> columns = {
      {ToUiText("name"), &AppRecord::Name},
      {ToUiText("download_http"), &AppRecord::App_download_http},
      {ToUiText("App_Install_path"), &AppRecord::App_Install_path},
      {ToUiText("App_Launch_path"), &AppRecord::App_Launch_path},
      {ToUiText("id"), &AppRecord::ID},
      {ToUiText("isCollection"), &AppRecord::IsCollection},
      {ToUiText("App_md5"), &AppRecord::App_md5},
  };
  return columns;
}

}  // namespace

CardListPanel& PanelOf(LauncherState& state, PanelMember member) {
  // state.cardPanels is indexed the same way as kMembers, by the enum value.
  return state.cardPanels[static_cast<size_t>(member)];
}

Panel PanelFor(PanelMember member) {
  return FactsOf(member).panel;
}

void ApplyCardSize(const LauncherState& state, HELE list) {
  // Only the value 1 gives the smaller 320 x 120 cards; any other value gives 370 x 160.
  if (state.navigationExpanded == 1) {
    XListView_SetItemSize(list, 320, 120);
  } else {
    XListView_SetItemSize(list, 370, 160);
  }
}

void BuildCategoryPanel(LauncherState& state, PanelMember member) {
  const MemberFacts& facts = FactsOf(member);
  CardListPanel& panel = PanelOf(state, member);
  panel.root = LoadPartLayout(facts.layout, state.element(MainLayout::kPanelHost));
  // Hidden from the start: its cards are laid out and made when it is first shown, not once
  // for each panel while the window starts.
  XEle_ShowEle(panel.root, FALSE);
  // panelRoots is indexed by the Panel value, not by PanelMember.
  state.panelRoots[static_cast<size_t>(facts.panel)] = panel.root;
  // Looked up only after the layout holding the list has been loaded into the host.
  panel.list = state.element(facts.listId);
  SetRequiredTemplate(XListView_SetItemTemplateXML, panel.list,
                      "\\布局文件\\video_list\\ListView_item_video.xml");
  panel.adapter = XAdListView_Create();
  for (const char* column : kItemColumns) XAdListView_Item_AddColumn(panel.adapter, ToUiText(column).c_str());
  XAdListView_Group_AddColumn(panel.adapter, ToUiText("name3").c_str());
  XListView_BindAdapter(panel.list, panel.adapter);
  ApplyCardSize(state, panel.list);
  // Group height 0: the single group's header takes no space above the cards.
  XListView_SetGroupHeight(panel.list, 0);
  HBKM manager = XEle_GetBkManager(panel.list);
  // Four fills in one colour for the element states 0x80, 0x100, 0x200 and 0x400; state 0x200 gets
  // 60 as its last argument, the others 20.
  XBkM_AddFill(manager, 0x80, RGB(38, 29, 71), 20);
  XBkM_AddFill(manager, 0x100, RGB(38, 29, 71), 20);
  XBkM_AddFill(manager, 0x200, RGB(38, 29, 71), 60);
  XBkM_AddFill(manager, 0x400, RGB(38, 29, 71), 20);
  // Only members with a key are filled here, after the adapter is bound and the card size set.
  if (facts.key != nullptr) FillCardList(state, panel.list, QueryCategory(*state.catalogue, facts.key));
  XLayout_SetPadding(state.element(facts.paddingId), 40, 35, 10, 10);
  XEle_RegEventC(panel.list, XE_LISTVIEW_TEMP_CREATE_END, OnCardCreated);
  XEle_RegEventC(panel.list, XE_LISTVIEW_SELECT, OnCardSelected);
}

void ClearCardList(LauncherState& state, HELE list) {
  XListView_DeleteAllGroup(list);
  XListView_DeleteAllItem(list);
  // Entries for this list's cards go too, so CardsShowingRow never returns a location whose item
  // was deleted.
  std::erase_if(state.cardRows, [list](const auto& row) { return row.first.list() == list; });
}

// A linear scan of cardRows; a row shown in several lists, such as a category and favourites,
// gives one card per list, and an unknown ID gives an empty vector.
std::vector<CardLocation> CardsShowingRow(const LauncherState& state, const AnsiText& id) {
  std::vector<CardLocation> cards;
  for (const auto& [card, rowId] : state.cardRows) {
    if (rowId == id) cards.push_back(card);
  }
  return cards;
}

void FillCardList(LauncherState& state, HELE list, const std::vector<AppRecord>& records) {
  // Each call appends a new group at the end, so filling without ClearCardList first leaves a
  // second group; an empty records vector still adds the group.
  int group = XListView_Group_AddItemText(list, ToUiText("group1").c_str(), -1);
  const AnsiText runDir = RunDir();
  for (const AppRecord& record : records) {
    // The cover is loaded from RunDir + Cover_path and becomes the new item's image at the end of
    // the group.
    HIMAGE cover = XImage_LoadFile(ToUiText(runDir + record.Cover_path).c_str(), TRUE);
    int item = XListView_Item_AddItemImage(list, group, cover, -1);
    for (const CardColumn& column : CardColumns())
      XListView_Item_SetTextEx(list, group, item, column.name.c_str(), ToUiText(record.*column.field).c_str());
    // Each card's list, group and item are recorded with the row's ID for CardsShowingRow.
    state.cardRows.emplace_back(CardLocation(list, group, item), record.ID);
  }
}

void RefillCardList(LauncherState& state, HELE list, const std::vector<AppRecord>& records) {
  // The list becomes current and any revealed card is forgotten before the list's items are
  // deleted and refilled.
  state.currentCardList = list;
  ForgetRevealedCard(state);
  ClearCardList(state, list);
  FillCardList(state, list, records);
  // The window is laid out again before the content area is redrawn.
  XWnd_AdjustLayout(state.mainWindow);
  XEle_RedrawEle(state.element(MainLayout::kContent), FALSE);
}
