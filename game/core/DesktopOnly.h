#pragma once
// DesktopOnly: hides its object on its first frame unless the game runs on a desktop, for the
// controls only a desktop has (Quit on the pause panel: a phone leaves a game by its home button).

#include "engine/core/Component.h"

namespace vaultmire {

class DesktopOnly : public vm::Component {
 protected:
  void OnCreated() override;
};

}  // namespace vaultmire
