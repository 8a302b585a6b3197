/*
 * Keeps a demo scene supplied with walkers and removes them again on a second timer. The two loops
 * share no list: both find the walkers by tag, so what one adds or destroys shows in the other's
 * next lookup. With the default periods walkers come every second and go every 1.5, so their
 * number tends to climb to maxAlive.
 */
#include "game/demo/DemoHorde.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/math/Random.h"
#include "game/core/EventRelay.h"

namespace vaultmire {

namespace {
// The walkers wear this tag: the horde counts them and culls the first.
constexpr vm::TagLookup<> kWalkers{"Respawn"};
}  // namespace

void DemoHorde::OnFirstFrame() {
  CallRepeating<&DemoHorde::SpawnWalker>(0, spawnPeriod);
  StartRoutine<&DemoHorde::Cull>();
}

void DemoHorde::SpawnWalker() {
  if (!walker || static_cast<int>(kWalkers.All(object().scene()).size()) >= maxAlive) return;
  // The spot is not offset by this object's own position: a circle point of (0.5, -0.2) with
  // radius 10 gives (5, 0, -2).
  const vm::Vector2 spot = vm::Random::InsideUnitCircle() * spawnRadius;
  const float heading = vm::Random::Range(0.0f, 360.0f);
  vm::SceneObject* w = vm::CreateFrom(*walker, {spot.x, 0, spot.y}, vm::Euler(0, heading, 0));
  // Counts walkers made, not walkers alive, so a name is not used twice.
  if (w) w->SetName("Walker " + std::to_string(++spawned_));
}

vm::Routine DemoHorde::Cull() {
  while (true) {
    // Waiting at the top also covers the `continue` below, which would otherwise spin without ever
    // yielding.
    co_await vm::WaitSeconds{cullPeriod};
    vm::SceneObject* victim = kWalkers.First(object().scene());
    if (!victim) continue;
    const bool headShot = vm::Random::Range(0, 3) == 0;
    // Relayed before the destroy, so listeners can still read the victim's transform and name.
    EventRelay::RelayEnemyRemoved(EventRelay::CurrentEvent::EnemyDied, &victim->transform(),
                                   EventRelay::KillerCode(EventRelay::kKillerPlayer, headShot));
    object().scene().Destroy(*victim);
  }
}

}  // namespace vaultmire

using vaultmire::DemoHorde;

VM_REGISTER_COMPONENT(DemoHorde) {
  c.LooksUpTagged(vaultmire::kWalkers, vm::Need::Optional());
  c.Field<&DemoHorde::walker>("walker");
  c.Field<&DemoHorde::spawnPeriod>("spawnPeriod");
  c.Field<&DemoHorde::maxAlive>("maxAlive");
  c.Field<&DemoHorde::cullPeriod>("cullPeriod");
  c.Field<&DemoHorde::spawnRadius>("spawnRadius");
  c.Method<&DemoHorde::SpawnWalker>("SpawnWalker");
  c.Routine<&DemoHorde::Cull>("Cull");
}
