#pragma once
// Pause: a stand-alone pause control that stops time completely (scale 0).

#include "engine/core/Component.h"

namespace vaultmire {

class Pause : public vm::Component {
 public:
  vm::Ref<vm::SceneObject> pauseMenu;

  void PauseGame();
};

}  // namespace vaultmire
