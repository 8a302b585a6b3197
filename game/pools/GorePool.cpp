#include "game/pools/GorePool.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/damage/GoreRemoval.h"
#include "game/damage/GoreThrow.h"
#include "game/damage/HeadSplatter.h"
#include "game/damage/GoreBloodParticles.h"
#include "game/pools/LevelPool.h"

namespace vaultmire {

namespace {

// What a lend turns on: each starts its part of the show when enabled and ends it when disabled.
bool IsGorePart(vm::Component& c) {
  return dynamic_cast<vm::ParticleSystem*>(&c) || dynamic_cast<GoreBloodParticles*>(&c) || dynamic_cast<GoreThrow*>(&c) ||
         dynamic_cast<HeadSplatter*>(&c);
}

}  // namespace

GorePool::GorePool(const vm::ObjectTemplate& prefab) : prefab_(&prefab), rootScale_(prefab.root().scale) {}

void GorePool::Fill(int count, vm::Transform& holder) {
  holder_ = &holder;
  vm::Scene& scene = vm::Engine::Current().scene();
  // Inside a build of our own the copies' hooks wait for its end, so the gore components are off
  // before any of them hears OnEnabled: nothing is thrown or played and no random number is drawn.
  const bool ownBuild = !scene.building();
  if (ownBuild) scene.BeginBuild();
  for (int i = 0; i < count; ++i) Make(holder);
  if (ownBuild) scene.EndBuild();
}

void GorePool::Make(vm::Transform& holder) {
  vm::SceneObject* root = vm::CreateFrom(*prefab_, LevelPool::poolLoc, vm::QuaternionIdentity(), &holder);
  if (!root) return;  // a broken template was logged by the loader
  Copy c;
  c.root = root;
  // The pool times the hand-back itself; a GoreRemoval left on would destroy the copy.
  if (auto* rag = root->GetComponent<GoreRemoval>()) {
    life_ = rag->removeAfter > 0 ? static_cast<float>(rag->removeAfter) : 0.0f;
    rag->SetEnabled(false);
  }
  for (vm::Component* part : root->GetComponentsInChildren<vm::Component>(true)) {
    if (auto* body = dynamic_cast<vm::RigidBody*>(part)) {
      body->isKinematic = true;
      c.bodies.emplace_back(body);
    } else if (IsGorePart(*part)) {
      part->SetEnabled(false);
      c.gore.emplace_back(part);
    }
  }
  // Room for the blood now rather than at the first burst.
  if (auto* blood = root->GetComponent<vm::ParticleSystem>()) blood->Emit(0);
  LevelPool::Park(root->transform());
  copies_.push_back(std::move(c));
}

vm::SceneObject* GorePool::copy(std::size_t i) const { return copies_[i].root.Get(); }

std::optional<std::size_t> GorePool::Pick() const {
  std::optional<std::size_t> oldest;
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    const vm::SceneObject* root = copies_[i].root.Get();
    if (!root || root->destroyRequested()) continue;  // taken along by what it hung on
    if (copies_[i].lend == 0) return i;
    if (!oldest || copies_[i].lend < copies_[*oldest].lend) oldest = i;
  }
  return oldest;
}

std::optional<GorePool::Ticket> GorePool::Lend(vm::Vector3 position, vm::Quaternion rotation, vm::Transform* parent) {
  const std::optional<std::size_t> picked = Pick();
  if (!picked) return std::nullopt;
  Copy& c = copies_[*picked];
  if (c.lend != 0) Put(c, false);  // the oldest copy out, cut short
  vm::Transform& t = c.root->transform();
  // Placed as a made copy is: the template's scale under the new parent, then the world pose.
  t.SetParent(parent, false);
  t.SetLocalScale(rootScale_);
  t.SetPositionAndRotation(position, rotation);
  Put(c, true);
  c.lend = ++lends_;
  return Ticket{*picked, c.lend};
}

void GorePool::HandBack(Ticket ticket) {
  if (ticket.copy >= copies_.size()) return;
  Copy& c = copies_[ticket.copy];
  if (c.lend != ticket.lend || !c.root) return;  // lent again since, or gone
  Put(c, false);
  Park(c);
}

// On: the bodies are let go before the throws start. Off: the pieces are put back while still
// dynamic, then frozen.
void GorePool::Put(Copy& c, bool out) {
  if (out) LetGo(c);
  for (const vm::Ref<vm::Component>& part : c.gore)
    if (part) part->SetEnabled(out);
  if (!out)
    for (const vm::Ref<vm::RigidBody>& body : c.bodies)
      if (body) body->isKinematic = true;
}

// At rest: a kinematic body carried to the parking place in the last step keeps that speed.
void GorePool::LetGo(Copy& c) {
  for (const vm::Ref<vm::RigidBody>& body : c.bodies) {
    if (!body) continue;
    body->isKinematic = false;
    body->SetVelocity(vm::Vector3(0, 0, 0));
    body->SetAngularVelocity(vm::Vector3(0, 0, 0));
  }
}

void GorePool::Park(Copy& c) {
  c.lend = 0;
  vm::Transform& t = c.root->transform();
  t.SetParent(holder_.Get());
  LevelPool::Park(t);
}

}  // namespace vaultmire
