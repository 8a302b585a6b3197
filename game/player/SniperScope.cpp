#include "game/player/SniperScope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Application.h"
#include "engine/io/Settings.h"
#include "engine/render-model/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchPad.h"
#include "game/core/ButtonsHandler.h"
#include "game/player/ScopeSway.h"

namespace vaultmire {

namespace {

constexpr float kSwayFactor = 3.5f;
constexpr float kBaseFov = 60;

// The scope's parts, each skipped when missing.
constexpr vm::SceneLookup<vm::Slider> kZoomSlider{"Zoom_Slider"};
constexpr vm::SceneLookup<> kSniperModel{"fps_sniper"};
constexpr vm::SceneLookup<> kCrossHair{"Cross"};
constexpr vm::TagLookup<> kScopeCross{"scopeCross"};
constexpr vm::SceneLookup<ScopeSway> kMainCamera{"Main Camera"};
constexpr vm::SceneLookup<vm::TouchPad> kLookPad{"Touchpad0"};

vm::Scene& CurrentScene() { return vm::Engine::Current().scene(); }

void SetFov(float fov) {
  if (vm::Camera* cam = vm::Camera::main()) cam->fieldOfView = fov;
}

void SetActive(const vm::Ref<vm::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void SniperScope::OnCreated() {
  FindParts();
  origrotSpeed = rotSpeed = tckPad ? tckPad->sensitivity : rotSpeed;
  sensitivity = rotSpeed;
}

void SniperScope::FindParts() {
  vm::Scene& scene = CurrentScene();
  if (vm::SceneObject* o = kZoomSlider.Find(scene)) _slider = o->GetComponent<vm::Slider>();
  fps_sniper = kSniperModel.Find(scene);
  crosshair = kCrossHair.Find(scene);
  scopeCross.clear();
  for (vm::SceneObject* o : kScopeCross.All(scene)) scopeCross.emplace_back(o);
  if (vm::SceneObject* cam = kMainCamera.Find(scene)) scopeSway = cam->GetComponent<ScopeSway>();
  if (ButtonsHandler* buttons = ButtonsHandler::Instance()) _sensSlider = buttons->sensitivitySlider;
  if (vm::SceneObject* pad = kLookPad.Find(scene)) tckPad = pad->GetComponent<vm::TouchPad>();
}

void SniperScope::OnFirstFrame() {
  // The scope is off at level start: its crosshairs, found while showing, are hidden.
  if (!isZooming) ActivateScopeCross(false);
  ApplyScreenDefault();
  GetSensitivity();
  // The slider may already hold the stored value, which then raises no change: apply it anyway so
  // the look speed is always the one the menu shows.
  if (_sensSlider) SensChanged();
}

// Larger screens turn more per swipe by default; phones keep the scene's value.
void SniperScope::ApplyScreenDefault() {
  const float dpi = vm::Application::screenDpi();
  if (!_sensSlider || !(dpi > 0)) return;  // an unknown density says nothing about the size
  const float w = static_cast<float>(vm::Application::screenWidth());
  const float h = static_cast<float>(vm::Application::screenHeight());
  const float inches = std::sqrt(w * w + h * h) / dpi;
  if (inches > 6.5f) _sensSlider->SetValue(inches > 9.5f ? 7.0f : 6.0f);
}

void SniperScope::GetSensitivity() {
  if (_sensSlider && vm::Settings::HasKey(kSensitivityKey))
    _sensSlider->SetValue(vm::Settings::GetFloat(kSensitivityKey));
}

void SniperScope::SensChanged() {
  if (!_sensSlider) return;
  rotSpeed = _sensSlider->value;
  const float scope = SliderValue();
  SetPadSensitivity(scope > 1 ? rotSpeed / scope : rotSpeed);
}

void SniperScope::SaveNewChange() {
  if (!_sensSlider) return;
  vm::Settings::SetFloat(kSensitivityKey, _sensSlider->value);
  vm::Settings::Save();
}

void SniperScope::SetPadSensitivity(float value) {
  sensitivity = value;
  if (tckPad) tckPad->sensitivity = value;
}

float SniperScope::SliderValue() const { return _slider ? _slider->value : 1.0f; }

void SniperScope::zoomaa() {
  const float value = SliderValue();
  if (isZooming && value == 1) return ActivateZoom(false);
  if (!isZooming && value > 1) return ActivateZoom(true);
  // A scope never widens the view: values below 1 (or a zero) count as no magnification.
  const float magnification = std::max(value, 1.0f);
  SetFov(kBaseFov / magnification);
  SetPadSensitivity(rotSpeed / magnification);
}

void SniperScope::ActivateZoom(bool activate) {
  if (scopeSway) {
    scopeSway->scopeOn = activate;
    if (activate)
      scopeSway->swayStrength /= kSwayFactor;
    else
      scopeSway->swayStrength *= kSwayFactor;
  }
  SetActive(scopeModel, activate);
  isZooming = activate;
  // Lowered out of the scope's view while scoped.
  if (fps_sniper) fps_sniper->transform().Translate({0, activate ? -1.0f : 1.0f, 0});
  if (!activate) SetFov(kBaseFov);
  SetPadSensitivity(activate ? rotSpeed - 0.5f : rotSpeed);
  ActivateScopeCross(activate);
}

void SniperScope::ActivateScopeCross(bool activate) {
  for (std::size_t i = 0; i < scopeCross.size() && i < 2; ++i) SetActive(scopeCross[i], activate);
}

void SniperScope::SetSlider() {
  if (!_slider || !(_slider->value > 1)) return;
  _slider->SetValue(1);
  // Normally the slider's own binding takes the scope off; without one it must not stay on.
  if (isZooming) zoomaa();
}

}  // namespace vaultmire

using vaultmire::SniperScope;

VM_REGISTER_COMPONENT(SniperScope) {
  using vm::Need;
  c.LooksUp(vaultmire::kZoomSlider, Need::Optional());
  c.LooksUp(vaultmire::kSniperModel, Need::Optional());
  c.LooksUp(vaultmire::kCrossHair, Need::Optional());
  c.LooksUpTagged(vaultmire::kScopeCross, Need::Optional());
  c.LooksUp(vaultmire::kMainCamera, Need::Optional());
  c.LooksUp(vaultmire::kLookPad, Need::Optional());
  c.Field<&SniperScope::scopeModel>("scopeModel");
  c.Method<&SniperScope::zoomaa>("zoomaa");
  c.Method<&SniperScope::SensChanged>("SensChanged");
  c.Method<&SniperScope::SaveNewChange>("SaveNewChange");
  c.Method<&SniperScope::SetSlider>("SetSlider");
}
