/*
 * Pitches an enemy toward the player every frame while a repeating call toggles a volley of
 * bullets. The first frame caches the sibling components and the player, then schedules that call,
 * which starts and stops the firing routine. isShooting carries the state from one call to the
 * next. The pitch follows the object found as Player, while the sight test uses the behaviour's
 * own target, so the two can differ.
 */
#include "game/ai/EnemyShot.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDescription.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/ai/BulletTravel.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/core/GameLayers.h"

namespace vaultmire {

namespace {
constexpr vm::SceneLookup<> kPlayer{"Player"};
}

void EnemyShot::OnFirstFrame() {
  isShooting = false;
  ai_ = GetComponent<EnemyBehaviour>();
  animator_ = GetComponent<vm::Animator>();
  if (vm::SceneObject* player = kPlayer.Find(object().scene())) target_ = &player->transform();
  // The interval is drawn once, so the beat stays fixed: a draw of 8 gives calls at about 4, 12
  // and 20 s.
  CallRepeating<&EnemyShot::Shoot>(4.0f, static_cast<float>(vm::Random::Range(7, 10)));
}

void EnemyShot::OnFrame() {
  const vm::Transform* target = target_.Get();
  if (!target) return;
  vm::Transform& own = transform();
  const vm::Vector3 along = target->position() - own.position();
  // A zero offset gives no direction to look along.
  if (vm::Dot(along, along) == 0) return;
  const float wanted = vm::EulerAngles(vm::LookRotation(along)).x;
  const vm::Vector3 e = own.eulerAngles();
  // Only x is smoothed, with y and z written back as read; velocity_ carries the damping state
  // between frames.
  own.SetEulerAngles({vm::SmoothDampAngle(e.x, wanted, velocity_, minTime, maxRotSpeed, vm::Time::deltaTime()), e.y, e.z});
}

// Alternates: a running volley is stopped and the enemy walks on; otherwise, seeing its target, it
// stands and opens fire.
void EnemyShot::Shoot() {
  if (isShooting) {
    // Firing loops without end, so a volley lasts until it is stopped here.
    StopRoutine<&EnemyShot::Firing>();
    if (ai_) ai_->speed = 1;
    if (animator_) animator_->SetTrigger("Shoot");
    isShooting = false;
  } else if (SightClear()) {
    if (ai_) ai_->speed = 0;
    StartRoutine<&EnemyShot::Firing>();
    if (animator_) animator_->SetTrigger("Shoot");
    isShooting = true;
  }
}

bool EnemyShot::SightClear() const {
  const vm::Transform* target = ai_ ? ai_->_targetTrans.Get() : nullptr;
  if (!target) return false;
  vm::Transform& own = object().transform();
  const vm::Vector3 at = target->position() + vm::Vector3(0, 1, 0);
  // The lines start 0.3 to either side, and one blocked line is enough to fail.
  for (const float side : {-0.3f, 0.3f}) {
    const vm::Vector3 eye = own.position() + side * own.right() + own.up();
    if (vm::Physics::LineCast(eye, at, GameLayers::kDefaultQueryMask, vm::QueryTriggers::Ignore, &own.root()))
      return false;
  }
  return true;
}

vm::Routine EnemyShot::Firing() {
  co_await vm::WaitSeconds{3.0f};
  for (;;) {
    // Checked again for each shot: a missing gun or template skips that bullet, and the loop tries
    // again after the next wait.
    if (vm::SceneObject* muzzle = gun.Get(); muzzle && bullet) {
      const vm::Transform& m = muzzle->transform();
      newBullet = vm::CreateFrom(*bullet, m.position(), m.rotation());
      if (newBullet)
        if (auto* travel = newBullet->GetComponent<BulletTravel>()) travel->shooter = &transform().root();
    }
    co_await vm::WaitSeconds{static_cast<float>(vm::Random::Range(1, 3))};
  }
}

}  // namespace vaultmire

using vaultmire::EnemyShot;

VM_REGISTER_COMPONENT(EnemyShot) {
  c.LooksUp(vaultmire::kPlayer, vm::Need::Optional());
  c.Field<&EnemyShot::gun>("gun");
  c.Field<&EnemyShot::bullet>("bullet");
  c.Field<&EnemyShot::maxRotSpeed>("maxRotSpeed");
  c.Field<&EnemyShot::minTime>("minTime");
  c.Method<&EnemyShot::Shoot>("Shoot");
  c.Routine<&EnemyShot::Firing>("Firing");
}
