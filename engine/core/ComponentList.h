#pragma once
// ComponentList: components of one kind that put themselves in (when enabled) and take themselves
// out (when disabled or destroyed), kept in the order they came in, for a reader that walks them
// every frame without looking at every other component. Each component holds an Entry, its place
// in the list; an Entry that is destroyed leaves the list, so the list never holds a dangling
// pointer, and a list that is destroyed first lets its entries go.
//
// Leaving is O(1): it leaves a hole, closed by the next walk (or by an add once half the list is
// holes, so a list nobody walks stays small).

#include <cassert>
#include <cstddef>
#include <vector>

namespace vm {

template <class T>
class ComponentList {
 public:
  class Entry {
   public:
    Entry() = default;
    ~Entry() { Leave(); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    bool listed() const { return list_ != nullptr; }
    void Leave() {
      if (list_) list_->Remove(*this);
    }

   private:
    friend class ComponentList;
    ComponentList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  ComponentList() = default;
  ~ComponentList() {
    for (Entry* entry : entries_)
      if (entry) entry->list_ = nullptr;
  }
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

  // At the end; an entry already in a list leaves it first.
  void Add(T& item, Entry& entry) {
    entry.Leave();
    if (walking_ == 0 && holes_ > 0 && holes_ * 2 >= items_.size()) Compact();
    entry.list_ = this;
    entry.index_ = items_.size();
    items_.push_back(&item);
    entries_.push_back(&entry);
  }

  // In the order they came in. Those added during the walk wait for the next one; those that leave
  // during it are skipped from then on.
  template <class Visit>
  void ForEach(Visit&& visit) {
    if (walking_ == 0 && holes_ > 0) Compact();
    ++walking_;
    for (std::size_t i = 0, n = items_.size(); i < n; ++i)
      if (T* item = items_[i]) visit(*item);
    --walking_;
  }

  std::size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }

 private:
  void Remove(Entry& entry) {
    assert(entry.list_ == this && entry.index_ < items_.size() && entries_[entry.index_] == &entry);
    items_[entry.index_] = nullptr;
    entries_[entry.index_] = nullptr;
    entry.list_ = nullptr;
    ++holes_;
  }

  void Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i]) continue;
      entries_[i]->index_ = out;
      items_[out] = items_[i];
      entries_[out++] = entries_[i];
    }
    items_.resize(out);
    entries_.resize(out);
    holes_ = 0;
  }

  std::vector<T*> items_;          // nullptr where one left and the hole is not yet closed
  std::vector<Entry*> entries_;    // beside items_, so closing a hole can move the entry's index
  std::size_t holes_ = 0;
  int walking_ = 0;                // walks under way; holes stay open until the last ends
};

}  // namespace vm
