#pragma once
// SniperScope, on "Player": the sniper scope and the look sensitivity. The scope slider's value is the
// magnification (1 = none); above 1 the scope model and crosshairs show, the rifle model drops out
// of view and the camera sways. The sensitivity slider of the pause menu sets how fast the look pad
// turns, stored under "sensitivity"; the scope divides it by the magnification.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class Slider;
class TouchPad;
}  // namespace vm

namespace vaultmire {

class ScopeSway;

class SniperScope : public vm::Component {
 public:
  // ---- the scope ----
  vm::Ref<vm::Slider> _slider;             // "Zoom_Slider"
  vm::Ref<vm::SceneObject> scopeModel;     // editor-set overlay
  vm::Ref<vm::SceneObject> fps_sniper;     // "fps_sniper"
  vm::Ref<vm::SceneObject> crosshair;      // "Cross"
  std::vector<vm::Ref<vm::SceneObject>> scopeCross;  // tagged "scopeCross"; entries 0 and 1 used
  bool isZooming = false;
  vm::Ref<ScopeSway> scopeSway;

  // ---- look sensitivity ----
  vm::Ref<vm::Slider> _sensSlider;  // the pause menu's, through ButtonsHandler
  vm::Ref<vm::TouchPad> tckPad;     // "Touchpad0"
  float rotSpeed = 1;               // the unscoped look sensitivity
  float origrotSpeed = 1;           // the pad's own at creation
  // The sensitivity the look pad was last given (scope included), for code without the pad.
  float sensitivity = 1;

  static constexpr const char* kSensitivityKey = "sensitivity";

  void zoomaa();
  void ActivateZoom(bool activate);
  void ActivateScopeCross(bool activate);
  void SetSlider();
  float SliderValue() const;

  void GetSensitivity();
  void SensChanged();
  void SaveNewChange();

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void FindParts();
  void SetPadSensitivity(float value);
  void ApplyScreenDefault();
};

}  // namespace vaultmire
