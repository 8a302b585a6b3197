/*
 * Hands out generation-checked slots to engine objects and takes them back. Add fills a slot in
 * one table, while Remove finds the table by the number in the handle, whichever is current. That
 * number is the table's place in a shared list, where an ended table leaves a null entry so its
 * number is never given out again.
 */
#include "engine/core/HandleTable.h"

namespace vm {
namespace {

HandleTable* gCurrent = nullptr;

HandleTable& ProcessTable() {
  static auto* table = new HandleTable();  // never destroyed, like the objects that may still use it
  return *table;
}

}  // namespace

std::vector<HandleTable*>& HandleTable::Tables() {
  static auto* tables = new std::vector<HandleTable*>();
  return *tables;
}

HandleTable::HandleTable() : number_(static_cast<std::uint32_t>(Tables().size())) { Tables().push_back(this); }

HandleTable::~HandleTable() {
  Tables()[number_] = nullptr;
  if (gCurrent == this) gCurrent = nullptr;
}

HandleTable& HandleTable::Current() { return gCurrent ? *gCurrent : ProcessTable(); }

void HandleTable::Use(HandleTable* table) { gCurrent = table; }

HandleTable::Using::Using(HandleTable& table) : previous_(gCurrent) { gCurrent = &table; }

HandleTable::Using::~Using() { gCurrent = previous_; }

HandleId HandleTable::Add(EngineObject* object) {
  std::uint32_t index;
  // Reuse starts once 65 slots are free, so at least 64 others are freed after a slot before it
  // returns.
  if (free_.size() > 64) {
    index = free_.front();
    free_.pop_front();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object = object;
  // Add and Free both step the generation: a new slot goes live at 1, is freed at 2 and goes live
  // again at 3.
  if (++slot.generation == 0) slot.generation = 1;
  return {index, slot.generation, number_};
}

void HandleTable::Remove(HandleId id) {
  const std::vector<HandleTable*>& tables = Tables();
  if (id.table < tables.size() && tables[id.table]) tables[id.table]->Free(id);
}

void HandleTable::Free(HandleId id) {
  // A default handle matches slot 0's generation, so the index test keeps that slot off the free
  // list.
  if (id.index == 0 || id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
  Slot& slot = slots_[id.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(id.index);
}

std::size_t HandleTable::liveCount() const {
  std::size_t count = 0;
  for (const Slot& slot : slots_) count += slot.object != nullptr;
  return count;
}

}  // namespace vm
