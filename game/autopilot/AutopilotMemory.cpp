/*
 * Keeps at most one lead per enemy, holding where it was last noticed, how and when. Noting adds
 * or overwrites leads; asking for the nearest first drops the dead and the stale.
 */
#include "game/autopilot/AutopilotMemory.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/ai/EnemyBehaviour.h"

namespace vaultmire {

namespace {

// An enemy with no EnemyBehaviour counts as dead too, so its lead goes.
bool Alive(const vm::Ref<vm::Transform>& enemy) {
  const vm::Transform* t = enemy.Get();
  if (!t || !t->object().activeInHierarchy()) return false;
  const auto* ai = t->object().GetComponent<EnemyBehaviour>();
  return ai && !ai->isDead;
}

}  // namespace

const char* AutopilotMemory::NameOf(Source how) {
  switch (how) {
    case Source::sight: return "sight";
    case Source::sound: return "sound";
    case Source::radar: return "radar";
  }
  return "?";
}

void AutopilotMemory::Note(vm::Transform& enemy, vm::Vector3 at, Source how, float now) {
  for (Lead& lead : leads_)
    if (lead.enemy.Get() == &enemy) {
      // The newest notice wins whatever its source: a sound replaces an earlier sight.
      lead = {&enemy, at, how, now};
      return;
    }
  leads_.push_back({&enemy, at, how, now});
}

// The result points into leads_, so use it before the next Note, Nearest or Forget; null when no
// lead is left.
const AutopilotMemory::Lead* AutopilotMemory::Nearest(vm::Vector3 from, float now) {
  std::erase_if(leads_, [now](const Lead& lead) { return !Alive(lead.enemy) || now - lead.when > kForgetAfter; });
  const Lead* best = nullptr;
  for (const Lead& lead : leads_)
    if (!best || vm::Distance(lead.at, from) < vm::Distance(best->at, from)) best = &lead;
  return best;
}

void AutopilotMemory::Forget(const vm::Transform& enemy) {
  std::erase_if(leads_, [&](const Lead& lead) { return lead.enemy.Get() == &enemy; });
}

}  // namespace vaultmire
