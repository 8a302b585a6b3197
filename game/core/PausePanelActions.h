#pragma once
// PausePanelActions: the handlers of a stand-alone pause panel.

#include "engine/core/Component.h"

namespace vaultmire {

class PausePanelActions : public vm::Component {
 public:
  void ResumeGame();
  void MainMenu();
  void ExitGame();
};

}  // namespace vaultmire
