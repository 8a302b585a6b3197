/*
 * On its first frame raises the player's assault rifle reserve and grenade count, then applies the
 * scene's time scale. A scene without a player, or a player without guns, still gets the time
 * scale.
 */
#include "game/core/FixedTimeScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {
constexpr int kUnlimitedAmmo = 999;  // a reserve no level spends
constexpr vm::SceneLookup<PlayerGuns> kPlayer{"Player"};
}  // namespace

void FixedTimeScale::OnFirstFrame() {
  if (vm::SceneObject* player = kPlayer.Find(vm::Engine::Current().scene()))
    if (auto* shoot = player->GetComponent<PlayerGuns>()) {
      // The other guns keep the reserves they had.
      shoot->StateOf(GunType::assaultRifle).reserve = kUnlimitedAmmo;
      shoot->grenadeAmmo = kUnlimitedAmmo;
    }
  vm::Time::SetTimeScale(timeScale);
}

}  // namespace vaultmire

using vaultmire::FixedTimeScale;

VM_REGISTER_COMPONENT(FixedTimeScale) {
  c.Field<&FixedTimeScale::timeScale>("timeScale");
  c.LooksUp(vaultmire::kPlayer, vm::Need::Optional());
}
