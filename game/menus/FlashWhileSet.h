#pragma once
// FlashWhileSet: makes an animator's bool visible on the menu. While the bool is set on the
// animator beside it, the target's image pulses between its own colour and glowColour, so the next
// level to play (or the newly opened map) draws the eye.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vm {
class Animator;
class Image;
}  // namespace vm

namespace vaultmire {

class FlashWhileSet : public vm::Component {
 public:
  std::string parameter = "flash";
  vm::Ref<vm::Image> target;             // empty: the image on the parent object
  vm::Color glowColour{1, 0.85f, 0.3f, 1};
  float period = 1.2f;                   // seconds per pulse

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  vm::Ref<vm::Animator> animator_;
  vm::Color restColour_;
  bool wasSet_ = false;
};

}  // namespace vaultmire
