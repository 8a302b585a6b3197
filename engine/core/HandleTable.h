#pragma once
// Every scene object and component owns one slot in a handle table. A handle names a table, a slot
// and the generation it was taken at, so a handle to something destroyed reads as empty instead of
// dangling. Each engine has a table of its own (a scene's objects and components join their engine's,
// others the current one), so the slots an engine hands out, and their order, do not depend on any
// other engine in the process; a handle into the table of an engine that has ended reads as empty.

#include <cstdint>
#include <deque>
#include <vector>

namespace vm {

class EngineObject;

struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live slot: a default handle is empty
  std::uint32_t table = 0;       // the number of the table the slot is in

  bool operator==(const HandleId&) const = default;
};

class HandleTable {
 public:
  // A table under a number no other table in the process ever had.
  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // The table new objects join: the one last given to Use, or the process's own.
  static HandleTable& Current();
  static void Use(HandleTable* table);  // nullptr: the process's own
  // Makes a table the current one for a scope.
  class Using {
   public:
    explicit Using(HandleTable& table);
    ~Using();
    Using(const Using&) = delete;
    Using& operator=(const Using&) = delete;

   private:
    HandleTable* previous_;
  };

  HandleId Add(EngineObject* object);
  // Through the table the handle names, whichever is current; one that has ended ignores it.
  static void Remove(HandleId id);
  static EngineObject* Lookup(HandleId id) {
    const std::vector<HandleTable*>& tables = Tables();
    if (id.table >= tables.size() || !tables[id.table]) return nullptr;
    const std::vector<Slot>& slots = tables[id.table]->slots_;
    if (id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  std::size_t liveCount() const;

 private:
  struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 0;
  };
  // Every table by number; an ended one leaves nullptr. Never destroyed: objects torn down during
  // process exit may still unregister.
  static std::vector<HandleTable*>& Tables();
  void Free(HandleId id);

  std::uint32_t number_;
  std::vector<Slot> slots_{1};  // slot 0 stays unused, so a default handle is empty
  // Freed slots are reused oldest first, so a stale handle meets a fresh generation as late as possible.
  std::deque<std::uint32_t> free_;
};

// Base of everything a handle can name.
class EngineObject {
 public:
  EngineObject() : handle_(HandleTable::Current().Add(this)) {}
  virtual ~EngineObject() { HandleTable::Remove(handle_); }
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  HandleId handleId() const { return handle_; }

 private:
  HandleId handle_;
};

}  // namespace vm
