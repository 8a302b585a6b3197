/*
 * Walks a capsule mover from the stick. Each frame Walk turns the stick into moveVect and moves
 * the capsule, then Footsteps compares the resulting speed with the moving flag. moveVect persists
 * between frames, which carries a jump through the air while gravity builds up in it. Jump only
 * raises a flag for a short time, and Walk acts on it when grounded. Both Walk and Footsteps use
 * controller unchecked, so OnFrame's null test has to come first.
 */
#include "game/player/StickWalker.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualInput.h"
#include "engine/io/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/time/Time.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<vm::Animator> kSniperModel{"Snipu"};
constexpr vm::SceneLookup<vm::AudioSource> kPlayer{"Player"};
constexpr float kStillSqr = 0.1f;  // squared speed below which the footsteps stop

}  // namespace

void StickWalker::OnFirstFrame() {
  controller = GetComponent<vm::CapsuleMover>();
  sniperAnim = kSniperModel.Get<vm::Animator>(object().scene());
  playerAudio = kPlayer.Get<vm::AudioSource>(object().scene());
}

void StickWalker::OnFrame() {
  vm::CapsuleMover* mover = controller.Get();
  if (!mover) return;
  const bool grounded = mover->isGrounded();
  Walk(grounded);
  // Comes after Walk because it reads the velocity and ground contact that the move leaves behind.
  Footsteps();
  if (grounded != wasGrounded_) vm::Log::Info(mover->isGrounded() ? "grounded" : "not grounded");
  wasGrounded_ = mover->isGrounded();
}

void StickWalker::Walk(bool grounded) {
  if (grounded) {
    // Along the heading alone: the look pitches the whole player, and looking down must not slow it.
    const vm::Vector3 stick(vm::VirtualInput::GetAxis("Horizontal"), 0, vm::VirtualInput::GetAxis("Vertical"));
    // Replacing the whole vector also clears the fall speed built up so far, so on the ground y
    // restarts at 0 or jumpSpeed.
    moveVect = vm::Euler(0, transform().eulerAngles().y, 0) * stick * speed;
    if (jump) moveVect.y = jumpSpeed;
  }
  const float dt = vm::Time::deltaTime();
  const float riseBefore = moveVect.y;
  // With a jump at 8, gravity -25 and a 0.02 s frame, y drops to 7.5 and the step rises 7.75 *
  // 0.02 = 0.155.
  moveVect.y += gravity * dt;
  // The rise at the frame's mean vertical speed, so a jump peaks at jumpSpeed² / (2 |gravity|)
  // whatever the frame rate.
  const vm::Vector3 step(moveVect.x * dt, 0.5f * (riseBefore + moveVect.y) * dt, moveVect.z * dt);
  controller->Move(step);
}

void StickWalker::Footsteps() {
  const vm::CapsuleMover& mover = *controller;
  const float sqr = vm::SqrMagnitude(mover.velocity());
  // The flag limits Play, Stop and the animator switch to the frames where the state changes.
  // Leaving the ground ends the footsteps at any speed.
  if (moving) {
    if (sqr < kStillSqr || !mover.isGrounded()) {
      if (playerAudio) playerAudio->Stop();
      moving = false;
      ShowMoving(false);
    }
  } else if (sqr > kStillSqr && mover.isGrounded()) {
    if (playerAudio) playerAudio->Play();
    moving = true;
    ShowMoving(true);
  }
}

void StickWalker::ShowMoving(bool on) {
  if (sniperAnim) sniperAnim->SetBool("Moving", on);
}

void StickWalker::Jump() {
  vm::Log::Info("jumpig");
  StopRoutine<&StickWalker::HoldJump>();  // a second tap restarts the wait rather than ending it early
  StartRoutine<&StickWalker::HoldJump>();
}

// A routine stopped during its wait does not reach the last line, so after a second tap the flag
// stays up until the new wait ends.
vm::Routine StickWalker::HoldJump() {
  jump = true;
  co_await vm::WaitSeconds{kJumpRequestSeconds};
  jump = false;
}

}  // namespace vaultmire

using vaultmire::StickWalker;

VM_REGISTER_COMPONENT(StickWalker) {
  using vm::Need;
  c.LooksUp(vaultmire::kSniperModel, Need::Optional());
  c.LooksUp(vaultmire::kPlayer, Need::Optional());
  c.Field<&StickWalker::speed>("speed");
  c.Field<&StickWalker::jumpSpeed>("jumpSpeed");
  c.Field<&StickWalker::gravity>("gravity");
  c.Method<&StickWalker::SetJump>("SetJump");
  c.Method<&StickWalker::Jump>("Jump");
  c.Routine<&StickWalker::HoldJump>("HoldJump");
}
