#include "game/damage/BodyPartHealth.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/core/EventRelay.h"
#include "game/damage/EnemyRagdoll.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

constexpr int kHitLayer = 1;           // the animator layer the hit blends fade
constexpr float kDroppedGunMass = 4;
constexpr float kDroppedGunLife = 3;

// The body that moves a part: its own, or the one its collider belongs to further up.
vm::RigidBody* BodyOf(vm::Transform& part) { return part.object().GetComponentInParent<vm::RigidBody>(); }

// The first descendant of that name, depth first.
vm::Transform* FindPart(vm::Transform& from, std::string_view name) {
  for (vm::Transform* child : from.children()) {
    if (child->object().name() == name) return child;
    if (vm::Transform* deeper = FindPart(*child, name)) return deeper;
  }
  return nullptr;
}

void Push(vm::Transform& part, vm::Vector3 along, float across, float up) {
  vm::RigidBody* body = BodyOf(part);
  if (!body) return;
  body->AddForce(vm::Normalized(along) * across, vm::ForceMode::Impulse);
  body->AddForce(vm::Vector3(0, 1, 0) * up, vm::ForceMode::Impulse);
}

// A copy lent by the level's pool where it holds that template (nothing is made in play), else one
// made for this death.
void ShowGore(const vm::ObjectTemplate& gore, vm::Vector3 at, vm::Quaternion turned, vm::Transform* parent) {
  LevelPool* pool = LevelPool::Instance();
  if (!pool || !pool->GiveGore(gore, at, turned, parent)) vm::CreateFrom(gore, at, turned, parent);
}

}  // namespace

BodyPartHealth::PartWeight BodyPartHealth::WeightOf(std::string_view tag) {
  if (tag == "abs") return {1, false, true};
  if (tag == "WormHead") return {2, true, true};
  if (tag == "armL" || tag == "armR" || tag == "legL" || tag == "legR") return {0.5f, false, true};
  return {};
}

// Cached at creation too: an enemy may be spawned and killed before its first frame.
void BodyPartHealth::OnCreated() { CacheParts(); }

void BodyPartHealth::CacheParts() {
  _animator = GetComponent<vm::Animator>();
  _transform = &transform();
  _ai = GetComponent<EnemyBehaviour>();
  aSource = GetComponent<vm::AudioSource>();
}

// At level start rather than at the first death: a clip read from disk mid-fight is a hitch, and an
// animator parameter seen for the first time costs an allocation.
void BodyPartHealth::Preload() {
  vm::AudioLibrary& library = vm::Engine::Current().GetOrCreateModule<vm::AudioMixer>().library();
  for (const auto* clips : {&dieGrowl, &headBlows})
    for (const std::string& clip : *clips) (void)library.Load(clip);
  if (!_animator) return;
  if (!_animator->FindParameter("enemyHit")) _animator->SetBool("enemyHit", false);
  if (!_animator->FindParameter("hitEnemy")) {
    _animator->SetTrigger("hitEnemy");
    _animator->ResetTrigger("hitEnemy");
  }
}

void BodyPartHealth::OnFirstFrame() {
  CacheParts();
  Preload();
  firstFrameSeen_ = true;  // Dead starts false and only a reset clears it: a body killed already stays dead
  if (!origTaken_) origHealth = health;
}

// The spawner scales a fresh enemy's health. A scaling that comes before the first frame (an enemy
// taken from the pool in the frame the pool was filled) must not become the health every reuse
// starts from, or each death would compound the scaling.
void BodyPartHealth::AdjustHealth(float multiplier) {
  if (!firstFrameSeen_ && !origTaken_) {
    origHealth = health;
    origTaken_ = true;
  }
  health *= multiplier;
}

vm::Transform* BodyPartHealth::Root() { return _transform ? _transform.Get() : &transform(); }

void BodyPartHealth::DecreaseHealth(float numb, vm::Transform* bpart, float gunForce, vm::Vector3 dir, int killerId) {
  killer = killerId;
  direction = dir;
  gunForceMult = gunForce;
  if (Dead) return;
  const PartWeight weight = bpart ? WeightOf(bpart->object().tag()) : PartWeight{};
  health -= weight.factor * numb;
  if (health > 0) {
    TakingHit();
    return;
  }
  health = kDeadHealth;
  Dead = true;
  headshot = weight.headShot;
  OnDied(weight.known ? bpart : defaultBodyPart.Get());
}

bool BodyPartHealth::AnimatorLive() const { return _animator && _animator->isActiveAndEnabled(); }

void BodyPartHealth::TakingHit() {
  if (isTakingHit || !AnimatorLive()) return;
  if (_ai && _ai->isFiring) return;
  isTakingHit = true;
  _animator->SetTrigger("hitEnemy");
  StartRoutine<&BodyPartHealth::NotTakingHit>();
}

vm::Routine BodyPartHealth::NotTakingHit() {
  co_await vm::WaitSeconds{kReactionTime};
  isTakingHit = false;
}

void BodyPartHealth::OnDied(vm::Transform* bpart) {
  Dead = true;
  StopAllRoutines();
  CancelCalls();
  isTakingHit = false;
  if (_ai) _ai->OnDestroy2();
  if (AnimatorLive()) _animator->SetBool("enemyHit", false);
  if (EnemyRagdoll* ragdoll = GetComponent<EnemyRagdoll>()) ragdoll->InitiateRagdoll(headshot);
  if (bpart) {
    if (aSource) aSource->Stop();
    if (headshot)
      HeadShotDeath(*bpart);
    else
      BodyDeath(*bpart);
  }
  // The level counts removals through this report: a death without a struck part still counts.
  EventRelay::RelayEnemyRemoved(EventRelay::CurrentEvent::EnemyDied, Root(), EventRelay::KillerCode(killer, headshot));
  CallLater<&BodyPartHealth::OnDisable2>(kResetDelay);
}

void BodyPartHealth::PlayRandom(const std::vector<std::string>& clips) {
  if (!aSource || !aSource->isActiveAndEnabled() || clips.empty()) return;  // a silenced enemy dies quietly
  aSource->PlayOneShot(clips[static_cast<std::size_t>(vm::Random::Range(0, static_cast<int>(clips.size())))]);
}

void BodyPartHealth::HeadShotDeath(vm::Transform& bpart) {
  PlayRandom(headBlows);
  // The gore sits where the head joins the body; a part without a parent stands in for it.
  vm::Transform& neck = bpart.parent() ? *bpart.parent() : bpart;
  const vm::Vector3 at = neck.position();
  const vm::Quaternion turned = neck.rotation() * vm::Euler(270, 0, 0);
  if (headGore) ShowGore(*headGore, at, turned, nullptr);
  if (bloodHead) ShowGore(*bloodHead, at, turned, neck.parent());
  Push(bpart, direction, vm::Random::Range(1.0f, sniperForce * 0.5f * gunForceMult), sniperForce * 0.25f);
  if (headCollider) headCollider->SetEnabled(false);
}

void BodyPartHealth::BodyDeath(vm::Transform& bpart) {
  PlayRandom(dieGrowl);
  Push(bpart, direction, vm::Random::Range(sniperForce * gunForceMult, sniperForce * 1.5f * gunForceMult),
       vm::Random::Range(sniperForce * 0.5f, sniperForce));
}

void BodyPartHealth::OnDisable2() {
  Dead = false;
  headshot = false;
  isTakingHit = false;  // a reaction cut short by a deactivation must not outlive the reset
  if (headCollider) headCollider->SetEnabled(true);
  health = origHealth;
}

void BodyPartHealth::DropGun() {
  if (!_ai || _ai->gunModel == GunType::none) return;
  _ai->gunModel = GunType::none;
  vm::Transform* gun = heldGun.Get();
  if (!gun) return;
  gun->SetParent(nullptr);
  vm::SceneObject& dropped = gun->object();
  dropped.AddComponent<vm::RigidBody>()->mass = kDroppedGunMass;
  dropped.AddComponent<vm::BoxCollider>();
  dropped.scene().Destroy(dropped, kDroppedGunLife);
}

void BodyPartHealth::IfShouldDie(vm::Transform* bpart) {
  if (Dead || health > 0) return;
  health = kDeadHealthByAnimation;
  Dead = true;
  OnDied(bpart);
}

void BodyPartHealth::IfShouldDieByName(std::string part) {
  vm::Transform* found = part.empty() ? nullptr : FindPart(transform(), part);
  IfShouldDie(found ? found : defaultBodyPart.Get());
}

// The two blends are started by animation events; a new one ends the other so they never fight.
vm::Routine BodyPartHealth::BlendHitIn() {
  StopRoutine<&BodyPartHealth::BlendHitOut>();
  if (!_animator) co_return;
  for (float w = _animator->GetLayerWeight(kHitLayer); w < 1;) {
    w = std::min(1.0f, w + kBlendStep);
    _animator->SetLayerWeight(kHitLayer, w);
    co_await vm::WaitSeconds{kBlendInterval};
  }
}

vm::Routine BodyPartHealth::BlendHitOut() {
  StopRoutine<&BodyPartHealth::BlendHitIn>();
  if (!_animator) co_return;
  for (float w = _animator->GetLayerWeight(kHitLayer); w > 0;) {
    w = std::max(0.0f, w - kBlendStep);
    _animator->SetLayerWeight(kHitLayer, w);
    co_await vm::WaitSeconds{kBlendInterval};
  }
  _animator->SetBool("enemyHit", false);
  isTakingHit = false;
}

}  // namespace vaultmire

using vaultmire::BodyPartHealth;

VM_REGISTER_COMPONENT(BodyPartHealth) {
  c.Field<&BodyPartHealth::health>("health");
  c.Field<&BodyPartHealth::sniperForce>("sniperForce");
  c.Field<&BodyPartHealth::dieGrowl>("dieGrowl");
  c.Field<&BodyPartHealth::headBlows>("headBlows");
  c.Field<&BodyPartHealth::headGore>("headGore");
  c.Field<&BodyPartHealth::bloodHead>("bloodHead");
  c.Field<&BodyPartHealth::headCollider>("headCollider");
  c.Field<&BodyPartHealth::defaultBodyPart>("defaultBodyPart");
  c.Field<&BodyPartHealth::heldGun>("heldGun");
  c.Method<&BodyPartHealth::AdjustHealth>("AdjustHealth");
  c.Method<&BodyPartHealth::OnDisable2>("OnDisable2");
  c.Method<&BodyPartHealth::DropGun>("DropGun");
  c.Method<&BodyPartHealth::IfShouldDieByName>("IfShouldDie");
  c.Routine<&BodyPartHealth::NotTakingHit>("NotTakingHit");
  c.Routine<&BodyPartHealth::BlendHitIn>("BlendHitIn");
  c.Routine<&BodyPartHealth::BlendHitOut>("BlendHitOut");
}
