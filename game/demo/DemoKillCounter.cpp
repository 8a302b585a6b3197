/*
 * Counts the kills announced on the event relay and logs each one, listening only while the
 * component is enabled.
 */
#include "game/demo/DemoKillCounter.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Log.h"

namespace vaultmire {

void DemoKillCounter::OnEnabled() { EventRelay::Current().EnemyRemoved.Subscribe(Handler()); }
// Handler() builds a new delegate each time; it binds the same method and object, which is what
// ties this to the subscription made in OnEnabled.
void DemoKillCounter::OnDisabled() { EventRelay::Current().EnemyRemoved.Unsubscribe(Handler()); }

void DemoKillCounter::OnEnemyRemoved(EventRelay::CurrentEvent currEvent, vm::Transform* t, int killer) {
  if (currEvent != EventRelay::CurrentEvent::EnemyDied) return;
  ++kills;
  // The killer code carries the headshot as well, so headShots is a part of kills, not an addition
  // to it.
  if (EventRelay::IsHeadShot(killer)) ++headShots;
  vm::Log::Info("kill " + std::to_string(kills) + ": " + (t ? t->object().name() : std::string("?")) +
                " (killer code " + std::to_string(killer) + ")");
}

}  // namespace vaultmire

using vaultmire::DemoKillCounter;

VM_REGISTER_COMPONENT(DemoKillCounter) {
  c.Field<&DemoKillCounter::kills>("kills");
  c.Field<&DemoKillCounter::headShots>("headShots");
}
