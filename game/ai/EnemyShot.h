#pragma once
// EnemyShot: a second, simpler way for an enemy to shoot, beside its EnemyBehaviour: every 7 to 9 s
// (first after 4 s) it either stops a running volley or, with a clear view of its target, stands and
// starts one: after 3 s a visible bullet (BulletTravel) leaves the gun every 1 or 2 s. Every frame it
// pitches toward the player. The animator's trigger "Shoot" marks each start and stop. No shipped
// template carries it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vm {
class Animator;
class ObjectTemplate;
}  // namespace vm

namespace vaultmire {

class EnemyBehaviour;

class EnemyShot : public vm::Component {
 public:
  vm::Ref<vm::SceneObject> gun;                 // where bullets leave, pointing where they fly
  const vm::ObjectTemplate* bullet = nullptr;   // the bullet's template, carrying BulletTravel
  float maxRotSpeed = 200;                      // top pitching rate, degrees per second
  float minTime = 0.1f;                         // smoothing time of the pitch
  bool isShooting = false;
  vm::Ref<vm::SceneObject> newBullet;           // the bullet fired last

  void Shoot();
  vm::Routine Firing();
  // Both eye lines to the behaviour's target are clear (its own colliders aside).
  bool SightClear() const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  vm::Ref<EnemyBehaviour> ai_;
  vm::Ref<vm::Animator> animator_;
  vm::Ref<vm::Transform> target_;  // the player, whom the pitch follows
  float velocity_ = 0;             // of the pitch smoothing
};

}  // namespace vaultmire
