#pragma once
// Autopilot: a player bot that plays only through the controls a person has. Each frame it picks
// the nearest enemy it can see from the camera (head when the head is in view, body otherwise),
// swipes the look pad toward it, holds fire once the crosshair is on it, reloads when the clip runs
// low, switches to a gun with ammunition, throws a grenade at a group, and walks the stick toward a
// companion when the level has one. It reads what the screen shows (enemies in view, the ammunition
// count, the weapon in hand), never the enemies' minds.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace vm {
class Transform;
}

namespace vaultmire {

class PlayerGuns;

class Autopilot : public vm::Component {
 public:
  // Controls, by name.
  std::string lookPad = "Touchpad0";
  std::string fireControl = "FireRight";
  std::string otherFireControl = "FireLeft";
  std::string reloadControl = "ReloadButton";
  std::string switchControl = "NextWep";
  std::string grenadeControl = "Grenade";
  std::string stickKnob = "Canvas/MovementStick/Knob";
  std::string companion;            // the friend to follow; empty: the level's walking friend, if any
  bool switchAfterKills = false;     // next gun after every kill: a tour of the whole armoury
  float aimTolerance = 1.5f;        // degrees between crosshair and target at which it fires
  float followDistance = 6;         // metres behind the companion it keeps

  int kills = 0;  // enemies it saw die while aiming at them

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  struct Sight {
    vm::Transform* enemy = nullptr;
    vm::Vector3 point{0, 0, 0};
  };
  Sight PickTarget(const vm::Transform& camera) const;
  bool Visible(const vm::Transform& camera, vm::Vector3 point) const;
  void Look(const vm::Transform& camera, vm::Vector3 point);
  bool FreePadPoint(vm::Vector2& at) const;
  void HoldFire(bool hold);
  void ManageAmmo();
  void MaybeThrowGrenade(const Sight& sight);
  void FollowCompanion();
  void Tap(const std::string& control);
  void FinishTap();
  void Release(int finger, bool& down, const std::string& control);
  float DegreesPerPixel() const;

  vm::Ref<PlayerGuns> shoot_;
  vm::Ref<vm::Transform> lastEnemy_;
  bool padDown_ = false;
  vm::Vector2 padFinger_{0, 0};
  bool fireDown_ = false;
  vm::Vector2 fireAt_{0, 0};
  bool stickDown_ = false;
  vm::Vector2 stickRest_{0, 0};
  bool tapDown_ = false;
  vm::Vector2 tapAt_{0, 0};
  bool grenadeDown_ = false;
  float grenadeHeldUntil_ = 0;
  float nextTap_ = 0;
};

}  // namespace vaultmire
