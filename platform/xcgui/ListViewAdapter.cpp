/*
 * Holds list-view rows: groups with header cells, and items with one cell vector each, with
 * columns named by string and indexed by position. Every mutation calls notify, which forwards the
 * change to registered views. The structure flag says whether indexes may have moved.
 */
#include "platform/xcgui/ListViewAdapter.h"

#include <algorithm>

#include "platform/xcgui/ListView.h"

int ListViewAdapter::addGroupColumn(const std::string& name) {
  groupColumns_.push_back(name);
  for (Group& g : groups_) g.cells.resize(groupColumns_.size());
  return int(groupColumns_.size()) - 1;
}

int ListViewAdapter::addItemColumn(const std::string& name) {
  itemColumns_.push_back(name);
  for (Group& g : groups_)
    for (auto& cells : g.items) cells.resize(itemColumns_.size());
  return int(itemColumns_.size()) - 1;
}

int ListViewAdapter::addGroup(std::u16string text, int position) {
  // Cell vectors always have at least one entry, so cells[0] exists before any column is added. A
  // position outside 0..size appends.
  Group group{std::vector<AdapterCell>(std::max<size_t>(1, groupColumns_.size())), {}};
  group.cells[0].text = std::move(text);
  int at = (position < 0 || position > int(groups_.size())) ? int(groups_.size()) : position;
  groups_.insert(groups_.begin() + at, std::move(group));
  // Views treat (at, -1) as an append only when at is the last group.
  notify(at, -1, true);
  return at;
}

int ListViewAdapter::addItem(int group, HXCGUI image, int position) {
  if (group < 0 || group >= int(groups_.size())) return -1;
  auto& items = groups_[size_t(group)].items;
  std::vector<AdapterCell> cells(std::max<size_t>(1, itemColumns_.size()));
  cells[0].image = image;
  int at = (position < 0 || position > int(items.size())) ? int(items.size()) : position;
  items.insert(items.begin() + at, std::move(cells));
  notify(group, at, true);
  return at;
}

bool ListViewAdapter::setItemText(int group, int item, const std::string& column, std::u16string text) {
  auto col = std::find(itemColumns_.begin(), itemColumns_.end(), column);
  if (col == itemColumns_.end() || group < 0 || group >= int(groups_.size())) return false;
  auto& items = groups_[size_t(group)].items;
  if (item < 0 || item >= int(items.size())) return false;
  items[size_t(item)][size_t(col - itemColumns_.begin())].text = std::move(text);
  // A text change leaves indexes alone, so it is non-structural.
  notify(group, item, false);
  return true;
}

void ListViewAdapter::clearGroups() {
  groups_.clear();
  // (-1, -1) matches no append, so bound views drop all built items.
  notify(-1, -1, true);
}

void ListViewAdapter::clearItems() {
  for (Group& g : groups_) g.items.clear();
  notify(-1, -1, true);
}

int ListViewAdapter::itemCount() const {
  int n = 0;
  for (const Group& g : groups_) n += int(g.items.size());
  return n;
}

void ListViewAdapter::addView(HXCGUI view) {
  if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void ListViewAdapter::notify(int group, int item, bool structure) {
  // Views are never removed from views_, so each one is checked to still exist and still point at
  // this adapter.
  for (HXCGUI h : views_)
    if (auto* view = Object::lookupAs<ListView>(h); view && view->adapterHandle() == handle())
      view->adapterChanged(*this, group, item, structure);
}
