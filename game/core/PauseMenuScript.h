#pragma once
// PauseMenuScript: the handlers of a stand-alone pause panel.

#include "engine/core/Component.h"

namespace vaultmire {

class PauseMenuScript : public vm::Component {
 public:
  void ResumeGame();
  void MainManu();
  void ExitGame();
};

}  // namespace vaultmire
