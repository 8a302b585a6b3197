#pragma once
// DemoKillCounter: listens to the relay as the level controller will, and reports each kill.

#include "engine/core/Component.h"
#include "game/core/EventRelay.h"

namespace vaultmire {

class DemoKillCounter : public vm::Component {
 public:
  int kills = 0;
  int headShots = 0;

  void OnEnemyRemoved(EventRelay::CurrentEvent currEvent, vm::Transform* t, int killer);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  EventRelay::EnemyDied Handler() { return EventRelay::EnemyDied::Bind<&DemoKillCounter::OnEnemyRemoved>(*this); }
};

}  // namespace vaultmire
