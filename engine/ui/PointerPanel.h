#pragma once
// PointerPanel: marks a panel the player works with a pointer (pause, game over, level completed,
// a dialog). While one shows, a desktop lets go of a captured mouse and draws the pointer, so its
// buttons can be clicked at once. Counted per engine as panels show and hide.

#include "engine/core/Component.h"

namespace vm {

class Engine;

class PointerPanel final : public Component {
 public:
  // Whether any panel of this kind is showing in that engine.
  static bool AnyShowing(const Engine& engine);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace vm
