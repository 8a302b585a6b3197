#pragma once
// HealthReadout, on the label beside the health bar: the player's health as a whole number (never
// below 0), rewritten only when it changes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class TextLabel;
}

namespace vaultmire {

class PlayerHealth;

class HealthReadout : public vm::Component {
 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  vm::Ref<PlayerHealth> health_;
  vm::Ref<vm::TextLabel> label_;
  int shown_ = -1;
};

}  // namespace vaultmire
