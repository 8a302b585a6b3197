#pragma once
// GunKick: the first-person gun's moves, read from the Animator on the same object. The trigger
// "Shoot" kicks the gun back and its muzzle up, and it settles back to rest; "hide" lowers it out
// of sight (as for a reload or a throw) and "show" raises it again. The triggers are consumed here.
// The rest pose is taken on the first frame the animator is live; nothing is written while the
// animator is disabled or missing. No allocation per frame.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vm {
class Animator;
}  // namespace vm

namespace vaultmire {

class GunKick : public vm::Component {
 public:
  float kickBack = 0.04f;    // distance back along the gun's parent's -Z at the kick's height
  float kickPitch = 6.0f;    // degrees the muzzle rises
  float kickTime = 0.15f;    // seconds to settle back
  float lowerDrop = 0.3f;    // distance down when hidden
  float lowerPitch = 40.0f;  // degrees the muzzle dips when hidden
  float lowerTime = 0.25f;   // seconds to lower or raise

  std::string shootTrigger = "Shoot";
  std::string hideTrigger = "hide";
  std::string showTrigger = "show";

  // 0..1: how far into the kick, and how far lowered.
  float kick() const { return kick_; }
  float lowered() const { return lowered_; }

 protected:
  void OnLateFrame() override;

 private:
  bool Ready();
  void Advance(vm::Animator& animator, float dt);
  void Write() const;

  vm::Ref<vm::Animator> animator_;
  bool restTaken_ = false;
  vm::Vector3 restPosition_{0, 0, 0};
  vm::Quaternion restRotation_{1, 0, 0, 0};
  float kick_ = 0;
  float lowered_ = 0;
  bool hidden_ = false;
};

}  // namespace vaultmire
