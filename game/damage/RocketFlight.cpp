/*
 * Flies a rocket by casting each frame's stretch and ends it in one of two ways: a blast at the
 * first hit, or a quiet removal when its time runs out. Launch makes the copy and names the
 * shooter, and OnFrame then does the flying. On a hit, Explode has Blast fill `colliders`, and
 * HurtPeople goes through the same list for the player and civilians. Both endings set spent_,
 * which stops any further frame from moving or blasting the rocket again.
 */
#include "game/damage/RocketFlight.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/allies/FriendHealth.h"
#include "game/core/GameLayers.h"
#include "game/damage/Blast.h"
#include "game/player/PlayerHealth.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<> kPlayer{"Player"};

}  // namespace

RocketFlight* RocketFlight::Launch(const vm::ObjectTemplate& rocket, vm::Vector3 muzzle, vm::Vector3 direction,
                                   vm::Transform* shooter) {
  vm::SceneObject* made = vm::CreateFrom(rocket, muzzle, vm::LookRotation(direction));
  RocketFlight* flight = made ? made->GetComponent<RocketFlight>() : nullptr;
  // The cast in OnFrame skips this transform's colliders; without it the rocket could blast on the
  // capsule it starts in.
  if (flight) flight->shooter = shooter;
  return flight;
}

void RocketFlight::OnCreated() { Blast::Prepare(explosion); }

void RocketFlight::OnFirstFrame() { player = kPlayer.Find(object().scene()); }

void RocketFlight::OnFrame() {
  if (spent_) return;
  const float dt = vm::Time::deltaTime();
  flown_ += dt;
  vm::Transform& own = transform();
  const vm::Vector3 from = own.position();
  // At 30 metres a second a frame of 0.02 s casts and flies 0.6 metres.
  const vm::Vector3 to = from + own.forward() * (speed * dt);
  const auto hit = vm::Physics::LineCast(from, to, GameLayers::kDefaultQueryMask, vm::QueryTriggers::Ignore,
                                         shooter.Get());
  // Tested before the flight time, so a rocket that meets something in its last frame still
  // blasts.
  if (hit) {
    own.SetPosition(hit->point);
    Explode(hit->point, &hit->collider->object());
    return;
  }
  own.SetPosition(to);
  if (flown_ >= life) {
    spent_ = true;
    vm::Trace::Write("rocketGone", {{"hit", "none"}});
    object().scene().Destroy(object());
  }
}

void RocketFlight::Explode(vm::Vector3 at, const vm::SceneObject* struck) {
  spent_ = true;
  const int kills = Blast::Detonate(at, {blastRadius, blastForce, kDamage}, explosion, colliders);
  vm::Trace::Write("rocketGone", {{"hit", struck ? struck->name() : std::string("none")}, {"x", at.x}, {"y", at.y},
                                  {"z", at.z}, {"kills", kills}});
  // Must come after Detonate, which fills `colliders`, and before the clear below.
  HurtPeople(at);
  colliders.clear();
  object().scene().Destroy(object());
}

// What the blast met that has no body of its own: the player's colliders and the civilians'.
void RocketFlight::HurtPeople(vm::Vector3 at) {
  if (!player) player = kPlayer.Find(object().scene());  // blasting before its first frame
  PlayerHealth* playerHealth = player ? player->GetComponent<PlayerHealth>() : nullptr;
  for (vm::Collider* c : colliders) {
    if (c->attachedRigidbody()) continue;
    const int layer = c->object().layer();
    if (layer == GameLayers::kPlayer && playerHealth) {
      // Dealt once per collider: three of the player's in range cost 30.
      playerHealth->InjectDamage(at, kPeopleDamage);
    } else if (layer == GameLayers::kFriend) {
      // The health may sit above the struck collider in the hierarchy, so the parents are searched
      // too.
      if (FriendHealth* civilian = c->object().GetComponentInParent<FriendHealth>()) civilian->Damage(kPeopleDamage);
    }
  }
}

}  // namespace vaultmire

using vaultmire::RocketFlight;

VM_REGISTER_COMPONENT(RocketFlight) {
  // Optional, since HurtPeople copes without a player and still hurts civilians.
  c.LooksUp(vaultmire::kPlayer, vm::Need::Optional());
  c.Field<&RocketFlight::speed>("speed");
  c.Field<&RocketFlight::life>("life");
  c.Field<&RocketFlight::explosion>("explosion");
  c.Field<&RocketFlight::blastRadius>("blastRadius");
  c.Field<&RocketFlight::blastForce>("blastForce");
}
