#include "game/core/FixedTimeScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/player/PlayerGuns.h"

namespace vaultmire {

void FixedTimeScale::OnFirstFrame() {
  if (vm::SceneObject* player = vm::Engine::Current().scene().Find("Player"))
    if (auto* shoot = player->GetComponent<PlayerGuns>()) {
      shoot->ak47TotAmmo = 999;
      shoot->grenadeAmmo = 999;
    }
  vm::Time::SetTimeScale(timeScale);
}

}  // namespace vaultmire

using vaultmire::FixedTimeScale;

VM_REGISTER_COMPONENT(FixedTimeScale) { c.Field<&FixedTimeScale::timeScale>("timeScale"); }
