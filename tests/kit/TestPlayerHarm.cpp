/*
 * Plans one strike from the first frame. The player is looked up only when it falls due, and if
 * "Player" or its PlayerHealth is absent then, nothing happens and there is no second try.
 */
#include "tests/kit/TestPlayerHarm.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerHealth.h"

namespace vaultmire::test {

void TestPlayerHarm::OnFirstFrame() { CallLater<&TestPlayerHarm::Strike>(after); }

void TestPlayerHarm::Strike() {
  vm::SceneObject* player = object().scene().Find("Player");
  auto* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
  // Adding the forward vector keeps the point ahead of the player whichever way they face.
  if (health) health->InjectDamage(player->transform().position() + player->transform().forward(), damage);
}

VM_REGISTER_COMPONENT_ON_DEMAND(TestPlayerHarm, RegisterTestPlayerHarm) {
  c.Field<&TestPlayerHarm::after>("after");
  c.Field<&TestPlayerHarm::damage>("damage");
  c.Method<&TestPlayerHarm::Strike>("Strike");
}

}  // namespace vaultmire::test
