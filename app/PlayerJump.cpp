/*
 * Looks the player up at each request and calls Jump only on an active, enabled StickWalker; true
 * means asked, not airborne.
 */
#include "app/PlayerJump.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/player/StickWalker.h"

namespace vaultmire {

bool PlayerJump::Request(vm::Scene& scene, std::string_view player) {
  vm::SceneObject* found = scene.Find(player);
  StickWalker* walker = found ? found->GetComponent<StickWalker>() : nullptr;
  if (!walker || !walker->isActiveAndEnabled()) return false;
  walker->Jump();
  return true;
}

}  // namespace vaultmire
