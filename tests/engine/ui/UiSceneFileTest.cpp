// The UI classes as scene files set them: registered names, enumerations shared between classes and
// the clamps that run when the objects are created.

#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/engine/ui/UiScene.h"

namespace {

// Loads a HUD from scene text and checks the result as a game would meet it: placement under
// canvas scaling, enumeration values given as names, out-of-range numbers brought back into range,
// and a hit test on the loaded button.
TEST(UiSceneFileTest, AHudReadFromAFileIsPlacedAndTakesPointers) {
  vmtest::ScopedScreen screen(1920, 1080);
  vm::Engine engine;
  vm::Result<vm::SceneDescription> spec = vm::SceneLoader::ParseSceneText(R"({"objects": [
    {"name": "HUD", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 2}}],
     "children": [
       {"name": "Fire", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                              "sizeDelta": [150, 150], "anchoredPosition": [-20, 20]}},
         {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Radial", "fillAmount": 3, "color": "#FF000080"}},
         {"type": "Button", "fields": {"interactable": true}}]},
       {"name": "Volume", "components": [
         {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200]}},
         {"type": "Slider", "fields": {"minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 9}}]},
       {"name": "List", "components": [
         {"type": "VerticalLayoutGroup", "fields": {"childAlignment": "LowerRight", "spacing": 4}}],
        "children": [{"name": "Score", "components": [
          {"type": "RichTextLabel", "fields": {"text": "<b>12</b>", "alignment": "MiddleCenter", "fontSize": 30}}]}]}
     ]}]})",
                                                                   "hud.json", engine.templates());
  // The description is dereferenced below, so a parse error has to end the test here, with its
  // message.
  ASSERT_TRUE(spec.ok()) << spec.error();
  // Objects are created between BeginBuild and EndBuild, so the checks on clamped fields wait
  // until the build has ended.
  engine.scene().BeginBuild();
  ASSERT_TRUE(vm::SceneLoader::Build(*spec, engine.scene()).ok());
  engine.scene().EndBuild();

  vm::SceneObject* fire = engine.scene().Find("HUD/Fire");
  ASSERT_NE(fire, nullptr);
  // The screen is 1.5 times the reference in both directions. Fire's right edge is at 1280 - 20 =
  // 1260 and its left edge at 1110, so x is 1110 * 1.5 = 1665, y is 20 * 1.5 = 30 and each side is
  // 150 * 1.5 = 225.
  EXPECT_TRUE(vmtest::RectNear(fire->GetComponent<vm::RectTransform>()->ScreenRect(), {1665, 30, 225, 225}));
  const auto* image = fire->GetComponent<vm::Image>();
  EXPECT_EQ(image->type, vm::ImageType::Filled);
  EXPECT_EQ(image->fillMethod, vm::FillMethod::Radial);
  // The file asks for 3; a fill amount ends at 1.
  EXPECT_EQ(image->fillAmount, 1.0f);
  // The file's 9 lies above maxValue, so the slider comes up at 5.
  EXPECT_EQ(engine.scene().Find("HUD/Volume")->GetComponent<vm::Slider>()->value, 5.0f);
  EXPECT_EQ(engine.scene().Find("HUD/List")->GetComponent<vm::VerticalLayoutGroup>()->childAlignment,
            vm::Alignment::LowerRight);
  // The file names the type RichTextLabel, and the component is found as a TextLabel. Its
  // alignment uses the same enumeration as the layout group's childAlignment.
  EXPECT_EQ(engine.scene().Find("HUD/List/Score")->GetComponent<vm::TextLabel>()->alignment, vm::Alignment::MiddleCenter);
  // The point lies inside the scaled rectangle, which spans x 1665..1890 and y 30..255.
  EXPECT_EQ(engine.GetOrCreateModule<vm::UiEventSystem>().ElementAt({1700, 100}), fire);
}

}  // namespace

namespace {

// Bindings written in the file reach the bound component: a click with its fixed argument, and a
// held control's press and release.
TEST(UiSceneFileTest, ButtonBindingsFromAFileCallTheirTargets) {
  vmtest::ScopedScreen screen(1280, 720);
  vm::Engine engine;
  // The onClick entry names component and argument; the onPress entry names neither, so its method
  // is found from the target alone and receives the pressed state.
  vm::Result<vm::SceneDescription> spec = vm::SceneLoader::ParseSceneText(R"({"objects": [
    {"name": "Controller", "components": [{"type": "UiProbe"}]},
    {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Fire", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]}},
        {"type": "Button", "fields": {
          "onClick": [{"target": "Controller", "component": "UiProbe", "method": "Note", "arg": "fire"}],
          "onPress": [{"target": "Controller", "method": "Hold"}]}}]}]}]})",
                                                                   "bindings.json", engine.templates());
  ASSERT_TRUE(spec.ok()) << spec.error();
  engine.scene().BeginBuild();
  ASSERT_TRUE(vm::SceneLoader::Build(*spec, engine.scene()).ok());
  engine.scene().EndBuild();

  // The button covers 0..100 on both axes, so this press lands in its middle.
  vm::Input::InjectTouchDown(0, {50, 50});
  engine.Step(1.0 / 60);
  vm::Input::InjectTouchUp(0, {50, 50});
  engine.Step(1.0 / 60);
  const auto& log = engine.scene().Find("Controller")->GetComponent<vmtest::UiProbe>()->log;
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(log, (std::vector<std::string>{"hold:true", "hold:false", "fire"}));
}

}  // namespace
