#pragma once
// Walker: the base of the simple walkers, a loop of waypoints walked at a steady pace on a capsule
// mover. A subclass runs a state method every frame (delFunc) and can hand the next frame a timed
// routine to start (delEnum).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vm {
class Animator;
class CapsuleMover;
class Transform;
}  // namespace vm

namespace vaultmire {

class Walker : public vm::Component {
 public:
  using DelFunc = vm::Delegate<void()>;
  using DelEnum = vm::Routine (*)(Walker&);  // makes the routine for the walker given

  std::vector<vm::Ref<vm::SceneObject>> waypoint;  // the loop
  int index = 0;              // of the waypoint walked to
  float speed = 0.5f;         // metres a second
  float range = 0.7f;         // arrival distance, metres
  vm::Ref<vm::Animator> animator;
  vm::Ref<vm::CapsuleMover> controller;
  DelFunc delFunc;            // the state, run every frame; none: the walker stands
  DelEnum delEnum = nullptr;  // a routine to start on the next frame

  void Move(vm::Transform* target);
  void NextIndex(const std::vector<vm::Ref<vm::SceneObject>>& wayp);
  // Faces the target's position, about the vertical only.
  void RotateTowards(vm::Transform* target);

 protected:
  void OnFrame() override;
};

}  // namespace vaultmire
