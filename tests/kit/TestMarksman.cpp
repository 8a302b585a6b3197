/*
 * Fires on a repeating timer. Each shot looks up the player and the enemies afresh, so those that
 * appeared or died since the last one are taken into account, and a shot with nobody to aim at
 * does nothing.
 */
#include "tests/kit/TestMarksman.h"

#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/core/EventRelay.h"
#include "game/damage/BodyPartHealth.h"

namespace vaultmire::test {

void TestMarksman::OnFirstFrame() { CallRepeating<&TestMarksman::Shoot>(every, every); }

void TestMarksman::Shoot() {
  vm::SceneObject* player = object().scene().Find("Player");
  if (!player) return;
  const vm::Vector3 from = player->transform().position();
  EnemyBehaviour* nearest = nullptr;
  // Infinity lets the first live enemy win; on a tie the one found earlier stays.
  float best = std::numeric_limits<float>::infinity();
  for (EnemyBehaviour* ai : object().scene().FindComponents<EnemyBehaviour>(false)) {
    if (ai->isDead) continue;
    const float d = vm::Distance(ai->transform().position(), from);
    if (d < best) {
      best = d;
      nearest = ai;
    }
  }
  if (!nearest) return;
  auto* health = nearest->GetComponent<BodyPartHealth>();
  // Counted only once a target exists, so idle calls do not use up a head shot's turn: shots 1 and
  // 2 look for "abs", shot 3 for "WormHead".
  vm::Transform* part = nearest->transform().FindTagged(++shots % 3 == 0 ? "WormHead" : "abs");
  if (!health || !part) return;
  health->DecreaseHealth(damage, part, 1, vm::Normalized(part->position() - from), EventRelay::kKillerPlayer);
}

VM_REGISTER_COMPONENT_ON_DEMAND(TestMarksman, RegisterTestMarksman) {
  c.Field<&TestMarksman::every>("every");
  c.Field<&TestMarksman::damage>("damage");
  c.Method<&TestMarksman::Shoot>("Shoot");
}

}  // namespace vaultmire::test
