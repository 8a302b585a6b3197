#pragma once
// Ref<T>: a handle to a scene object or component. It reads as empty once its target is destroyed,
// so game code may keep one across frames where a raw pointer would dangle.

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/HandleTable.h"

namespace vm {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->handleId() : HandleId{}) {}
  Ref(T& target) : id_(target.handleId()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* Get() const { return static_cast<T*>(HandleTable::Lookup(id_)); }
  T* operator->() const {
    T* target = Get();
    assert(target && "dereferenced an empty or stale Ref");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* target) const { return Get() == target; }

  void Reset() { id_ = {}; }
  HandleId id() const { return id_; }

 private:
  HandleId id_;
};

// A checked downcast: empty unless the target is a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace vm
