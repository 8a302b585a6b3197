#pragma once
// CanvasGroup: settings for a whole branch of the UI at once, such as fading a menu out and keeping
// it from taking touches while it goes. Groups combine down the hierarchy: alphas multiply, and a
// group that refuses interaction or lets pointers through does so for everything below it.

#include "engine/core/Component.h"

namespace vm {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;    // false: elements below still catch pointers but do not act
  bool blocksRaycasts = true;  // false: pointers pass through to whatever lies below

  struct Combined {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // What the live groups on this object and its ancestors add up to.
  static Combined For(const SceneObject& object);
  // Folds the live groups on one object into what came from above.
  static Combined Apply(const SceneObject& object, Combined above);
};

}  // namespace vm
