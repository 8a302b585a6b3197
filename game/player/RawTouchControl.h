#pragma once
// RawTouchControl: the base of the game's raw-touch controls. Every frame it walks the touch list and
// calls its handlers: those on the own area (the object's rectangle) for touches that lie on it,
// then the "Anywhere" ones for every touch by phase. currTouch is the finger being dispatched;
// watchedFinger a subclass's finger, 64 for none.

#include "engine/core/Component.h"
#include "engine/input/Touch.h"

namespace vaultmire {

class RawTouchControl : public vm::Component {
 public:
  static constexpr int kNoFinger = 64;
  int currTouch = 0;  // only read while this control dispatches
  int watchedFinger = kNoFinger;

  virtual void OnNoTouches() {}
  virtual void OnTouchBegan() {}
  virtual void OnTouchEnded() {}
  virtual void OnTouchMoved() {}
  virtual void OnTouchStayed() {}
  virtual void OnTouchBeganAnywhere() {}
  virtual void OnTouchEndedAnywhere() {}
  virtual void OnTouchMovedAnywhere() {}
  virtual void OnTouchStayedAnywhere() {}

 protected:
  void OnFrame() override;
  // The touch of the watched finger this frame, or nullptr.
  const vm::Touch* Watched() const;
  // True when every touch left is lifting: nothing will move on.
  static bool NoLiveTouches();

 private:
  void OnArea(const vm::Touch& touch);
  void Anywhere(const vm::Touch& touch);
};

}  // namespace vaultmire
