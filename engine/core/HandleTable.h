#pragma once
// Every scene object and component owns one slot here. A handle names a slot and the generation it
// was taken at, so a handle to something destroyed reads as empty instead of dangling.

#include <cstdint>
#include <deque>
#include <vector>

namespace vm {

class EngineObject;

struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live slot: a default handle is empty

  bool operator==(const HandleId&) const = default;
};

class HandleTable {
 public:
  static HandleId Add(EngineObject* object);
  static void Remove(HandleId id);
  static EngineObject* Lookup(HandleId id) {
    auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static std::size_t liveCount();

 private:
  struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 0;
  };
  static std::vector<Slot>& Slots();
  // Freed slots are reused oldest first, so a stale handle meets a fresh generation as late as possible.
  static std::deque<std::uint32_t>& FreeSlots();
};

// Base of everything a handle can name.
class EngineObject {
 public:
  EngineObject() : handle_(HandleTable::Add(this)) {}
  virtual ~EngineObject() { HandleTable::Remove(handle_); }
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  HandleId handleId() const { return handle_; }

 private:
  HandleId handle_;
};

}  // namespace vm
