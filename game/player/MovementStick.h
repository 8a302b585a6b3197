#pragma once
// MovementStick: the on-screen stick on its knob image, bottom left of the HUD. Dragging the knob
// moves it up to movementRange reference pixels from its rest; the deflection, normalised, is
// shared in deltaVec() and published as two virtual axes, which the player's walk reads.
// Distances are in the canvas's reference pixels, so the stick has the same reach under the thumb
// on every screen; only the first finger on the knob drives it.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerHandler.h"

namespace vaultmire {

class MovementStick : public vm::Component, public vm::PointerHandler {
 public:
  enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

  int movementRange = 100;
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";

  vm::Vector2 m_StartPos{0, 0};  // the knob's anchored position at rest
  bool m_UseX = false;
  bool m_UseY = false;

  // x = (rest x - knob x) / range, y = (knob y - rest y) / range; shared by every stick of the
  // running engine, kept across scene loads.
  static vm::Vector2& deltaVec();

  void OnPointerDown(const vm::PointerEvent& event) override;
  void OnDrag(const vm::PointerEvent& event) override;
  void OnPointerUp(const vm::PointerEvent& event) override;

  bool isHeld() const { return finger_ != kNoFinger; }
  bool IsHeldBy(int fingerId) const { return finger_ == fingerId; }

 protected:
  void OnFirstFrame() override;
  // A stick hidden or unloaded under the thumb hears no release: it lets go itself, or the
  // player would walk on.
  void OnDisabled() override;

 private:
  static constexpr int kNoFinger = -1000;  // the mouse is pointer -1

  float Range() const;
  vm::Vector2 OffsetTo(vm::Vector2 screenPoint) const;
  void PlaceKnob(vm::Vector2 anchoredPosition);
  void Recenter();
  void UpdateVirtualAxes(vm::Vector2 position);

  bool ready_ = false;
  int finger_ = kNoFinger;
};

}  // namespace vaultmire
