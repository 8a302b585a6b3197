#pragma once
// Canvas: the root of a UI layer. It covers the whole screen and scales its reference resolution to
// it by the shorter side, so a layout made for 1280x720 keeps its proportions on any phone in
// either orientation. Layers with a higher sortingOrder are drawn over, and receive pointers before,
// those with a lower one; a canvas under another canvas is a layer of its own.

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/math/Vector.h"

namespace vm {

class Canvas final : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  int sortingOrder = 0;
  bool keyboardNavigation = false;  // its buttons take the keyboard's and the gamepad's focus (UiFocus)

  // Screen pixels per reference pixel: shorter screen side / shorter reference side.
  float scaleFactor() const;
  // The screen in reference pixels.
  Vector2 size() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  ComponentList<Canvas>::Entry drawEntry_;  // in Drawables::canvases while live
};

}  // namespace vm
