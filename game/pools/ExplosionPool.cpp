/*
 * Shows explosion effects by reusing parked copies in turn. Show finds or makes the template's
 * set, restarts the next usable copy at the blast's place and starts a timed routine that parks it
 * again. A count kept per copy ties each timer to its own show.
 */
#include "game/pools/ExplosionPool.h"

#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

namespace vaultmire {

namespace {

const vm::Quaternion kNoTurn{1, 0, 0, 0};

}  // namespace

ExplosionPool& ExplosionPool::Current() {
  vm::Engine& engine = vm::Engine::Current();
  if (ExplosionPool* pool = vm::FindCachedComponent<ExplosionPool>(engine)) return *pool;
  vm::SceneObject& holder = engine.scene().CreateObject("Explosions");
  return *holder.AddComponent<ExplosionPool>();
}

// Templates are told apart by address. Adding one can move the contents of effects_ in memory, so
// a returned reference holds only until the next new template.
ExplosionPool::Effect& ExplosionPool::EffectFor(const vm::ObjectTemplate& effect) {
  for (Effect& e : effects_)
    if (e.source == &effect) return e;
  Effect& made = effects_.emplace_back();
  made.source = &effect;
  made.copies.reserve(kCopiesPerEffect);
  for (int i = 0; i < kCopiesPerEffect; ++i)
    if (vm::SceneObject* copy = MakeCopy(effect)) made.copies.push_back({copy, 0});
  return made;
}

vm::SceneObject* ExplosionPool::MakeCopy(const vm::ObjectTemplate& effect) {
  vm::SceneObject* copy = vm::CreateFrom(effect, transform().position(), kNoTurn, &transform());
  if (copy) copy->SetActive(false);  // parked: its particle systems wait for their enabling
  return copy;
}

void ExplosionPool::Reserve(const vm::ObjectTemplate& effect) { EffectFor(effect); }

void ExplosionPool::Show(const vm::ObjectTemplate& effect, vm::Vector3 at) {
  // Kept as an index because HideLater outlives this call, and effects_ may have grown by the time
  // it wakes.
  const std::size_t index = static_cast<std::size_t>(&EffectFor(effect) - effects_.data());
  Effect& e = effects_[index];
  // One round at most; a set without copies shows nothing.
  for (std::size_t tries = 0; tries < e.copies.size(); ++tries) {
    const std::size_t i = e.next;
    e.next = (e.next + 1) % e.copies.size();
    Copy& copy = e.copies[i];
    vm::SceneObject* object = copy.object.Get();
    if (!object || object->destroyRequested()) continue;  // taken away by someone else: one fewer
    // Off and on again restarts its particle systems from nothing.
    object->SetActive(false);
    // Moved while inactive, so that it starts again at the new place.
    object->transform().SetPositionAndRotation(at, kNoTurn);
    object->SetActive(true);
    StartRoutine(HideLater(index, i, ++copy.shows));
    return;
  }
}

vm::Routine ExplosionPool::HideLater(std::size_t effect, std::size_t copy, unsigned show) {
  co_await vm::WaitSeconds{kShowSeconds};
  Copy& c = effects_[effect].copies[copy];
  // A copy shown at 0 s and again at 2 s has shows 2: the timer due at 3 s carries 1 and leaves it
  // alone, the one due at 5 s hides it.
  if (c.shows == show && c.object) c.object->SetActive(false);
}

int ExplosionPool::Showing(const vm::ObjectTemplate& effect) const {
  int n = 0;
  for (const Effect& e : effects_)
    if (e.source == &effect)
      for (const Copy& c : e.copies)
        if (c.object && !c.object->destroyRequested() && c.object->activeSelf()) ++n;
  return n;
}

}  // namespace vaultmire

using vaultmire::ExplosionPool;

VM_REGISTER_COMPONENT(ExplosionPool) {}
