// ComponentList against a plain vector that does the same adds and removals the slow way: the
// order must match after any mix of them, holes and all, and walks that change the list, entries
// that die first and lists that die first must leave nothing dangling.

#include "engine/core/ComponentList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

struct Item {
  int id = 0;
  vm::ComponentList<Item>::Entry entry;
};

std::vector<int> Walk(vm::ComponentList<Item>& list) {
  std::vector<int> ids;
  list.ForEach([&](Item& item) { ids.push_back(item.id); });
  return ids;
}

TEST(ComponentList, KeepsTheOrderItemsCameInThroughAnyMixOfLeavingAndComingBack) {
  std::array<Item, 40> items;
  for (int i = 0; i < 40; ++i) items[i].id = i;
  vm::ComponentList<Item> list;
  std::vector<int> expected;
  std::mt19937 random(11);
  for (int step = 0; step < 4000; ++step) {
    Item& item = items[random() % items.size()];
    if (random() % 2) {
      list.Add(item, item.entry);  // listed already: it moves to the end
      std::erase(expected, item.id);
      expected.push_back(item.id);
    } else {
      item.entry.Leave();
      std::erase(expected, item.id);
    }
    ASSERT_EQ(list.size(), expected.size()) << "step " << step;
    ASSERT_EQ(item.entry.listed(), std::find(expected.begin(), expected.end(), item.id) != expected.end());
    // A walk now and then closes the holes; between walks they pile up and adds close them.
    if (step % 7 == 0) {
      ASSERT_EQ(Walk(list), expected) << "step " << step;
    }
  }
  EXPECT_EQ(Walk(list), expected);
}

TEST(ComponentList, AWalkSkipsWhatLeavesDuringItAndLeavesWhatJoinsForTheNext) {
  std::array<Item, 4> items{};
  vm::ComponentList<Item> list;
  for (int i = 0; i < 3; ++i) {
    items[i].id = i;
    list.Add(items[i], items[i].entry);
  }
  items[3].id = 3;
  std::vector<int> seen;
  list.ForEach([&](Item& item) {
    seen.push_back(item.id);
    if (item.id == 0) {
      items[1].entry.Leave();
      list.Add(items[3], items[3].entry);
      items[0].entry.Leave();
      list.Add(items[0], items[0].entry);  // back at the end, after 3
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 2}));
  EXPECT_EQ(Walk(list), (std::vector<int>{2, 3, 0}));
}

TEST(ComponentList, WhicheverGoesFirstTheOtherHoldsNothingOfIt) {
  vm::ComponentList<Item> list;
  Item kept{1, {}};
  {
    Item gone{2, {}};
    list.Add(kept, kept.entry);
    list.Add(gone, gone.entry);
  }  // destroyed without leaving first
  EXPECT_EQ(Walk(list), (std::vector<int>{1}));

  Item outlives{3, {}};
  {
    vm::ComponentList<Item> shortLived;
    shortLived.Add(outlives, outlives.entry);
  }
  EXPECT_FALSE(outlives.entry.listed());
  outlives.entry.Leave();  // nothing to leave; must not touch the list that is gone
  list.Add(outlives, outlives.entry);
  EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
}

}  // namespace
