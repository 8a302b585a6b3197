#pragma once
// StickWalker: a walking player of its own, for scenes whose player is not walked by its guns. It
// drives the player's capsule mover from the movement stick's "Horizontal" and "Vertical" axes with a
// gravity of its own and a short jump, and switches the footsteps and the sniper model's "Moving"
// walk with it. On the ground the stick sets the velocity; in the air the velocity carries on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

namespace vm {
class Animator;
class AudioSource;
class CapsuleMover;
}  // namespace vm

namespace vaultmire {

class StickWalker : public vm::Component {
 public:
  static constexpr float kJumpRequestSeconds = 0.1f;  // how long a tapped jump waits for the ground

  float speed = 6;       // metres a second at full deflection
  float jumpSpeed = 8;   // upward speed when a jump starts
  float gravity = -25;   // metres a second squared

  vm::Vector3 moveVect{0, 0, 0};  // the velocity it moves at
  bool jump = false;              // a jump is asked for
  bool moving = false;            // the footsteps are playing

  vm::Ref<vm::CapsuleMover> controller;
  vm::Ref<vm::Animator> sniperAnim;    // the sniper model's walk, bool "Moving"
  vm::Ref<vm::AudioSource> playerAudio;  // the footsteps

  // Holds the jump request on or off, for a control held down and let go.
  void SetJump(bool on) { jump = on; }
  // A jump asked for once: it holds for kJumpRequestSeconds, so a tap just before landing still counts.
  void Jump();
  vm::Routine HoldJump();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Walk(bool grounded);
  void Footsteps();
  void ShowMoving(bool on);

  bool wasGrounded_ = false;  // what the log last said
};

}  // namespace vaultmire
