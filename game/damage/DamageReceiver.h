#pragma once
// DamageReceiver: a simple thing that can be hurt, such as a civilian's body. Hits bring its health
// down and flash the animator's "hurt" for a moment; the hit that brings it to nothing costs the
// level one life and leaves blood, and every later hit only bleeds.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"

namespace vm {
class Animator;
class ObjectTemplate;
}  // namespace vm

namespace vaultmire {

class DamageReceiver : public vm::Component {
 public:
  static constexpr float kHurtTime = 0.1f;

  int health = 7;
  const vm::ObjectTemplate* bloodTemplate = nullptr;
  vm::Ref<vm::Animator> animator;

  // A negative damage heals nothing.
  void Damage(int damage);
  vm::Routine Hurt();

 private:
  bool reported_ = false;  // the life was taken once; a body is not killed again
  vm::RoutineHandle hurt_;
};

}  // namespace vaultmire
