/*
 * On its first frame, sets two of the player's ammunition counts to 999, once, and then applies
 * the time scale, which happens even when no player or PlayerShoot is found.
 */
#include "game/core/SetTimescale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/player/PlayerShoot.h"

namespace vaultmire {

void SetTimescale::OnFirstFrame() {
  if (vm::SceneObject* player = vm::Engine::Current().scene().Find("Player"))
    if (auto* shoot = player->GetComponent<PlayerShoot>()) {
      shoot->ak47TotAmmo = 999;
      shoot->grenadeAmmo = 999;
    }
  vm::Time::SetTimeScale(timescalse);
}

}  // namespace vaultmire

using vaultmire::SetTimescale;

VM_REGISTER_COMPONENT(SetTimescale) { c.Field<&SetTimescale::timescalse>("timescalse"); }
