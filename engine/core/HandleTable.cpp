#include "engine/core/HandleTable.h"

namespace vm {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
  // Never destroyed: objects torn down during process exit may still unregister.
  static auto* slots = new std::vector<Slot>(1);  // slot 0 stays unused, so a default handle is empty
  return *slots;
}

std::deque<std::uint32_t>& HandleTable::FreeSlots() {
  static auto* free = new std::deque<std::uint32_t>();
  return *free;
}

HandleId HandleTable::Add(EngineObject* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  std::uint32_t index;
  if (free.size() > 64) {
    index = free.front();
    free.pop_front();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& slot = slots[index];
  slot.object = object;
  if (++slot.generation == 0) slot.generation = 1;
  return {index, slot.generation};
}

void HandleTable::Remove(HandleId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  Slot& slot = slots[id.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  FreeSlots().push_back(id.index);
}

std::size_t HandleTable::liveCount() {
  std::size_t count = 0;
  for (const Slot& slot : Slots()) count += slot.object != nullptr;
  return count;
}

}  // namespace vm
