#include "game/core/FixedTimeScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

namespace {
constexpr int kUnlimitedAmmo = 999;  // a reserve no level spends
}

void FixedTimeScale::OnFirstFrame() {
  if (vm::SceneObject* player = vm::Engine::Current().scene().Find("Player"))
    if (auto* shoot = player->GetComponent<PlayerGuns>()) {
      shoot->StateOf(GunType::assaultRifle).reserve = kUnlimitedAmmo;
      shoot->grenadeAmmo = kUnlimitedAmmo;
    }
  vm::Time::SetTimeScale(timeScale);
}

}  // namespace vaultmire

using vaultmire::FixedTimeScale;

VM_REGISTER_COMPONENT(FixedTimeScale) { c.Field<&FixedTimeScale::timeScale>("timeScale"); }
