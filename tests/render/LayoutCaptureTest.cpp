// A layout group's children stand where it stacks them in the very first capture after a scene
// loads, with no frame stepped in between, also when the children change after the load.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::render_test::Near;

// A 300x400 list 40 in from the canvas's top-left corner, padding 10 and spacing 10, holding three
// 200x60 children that the file leaves at their default place, the list's centre.
constexpr const char* kScene = R"({"objects": [
  {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"backgroundColor": "#0000FF"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                           "anchoredPosition": [40, -40], "sizeDelta": [300, 400]}},
      {"type": "VerticalLayoutGroup", "fields": {"paddingLeft": 10, "paddingRight": 10, "paddingTop": 10,
                                                 "paddingBottom": 10, "spacing": 10}}],
     "children": [
       {"name": "A", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
                                    {"type": "Image", "fields": {"color": "#FF0000"}}]},
       {"name": "B", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
                                    {"type": "Image", "fields": {"color": "#00FF00"}}]},
       {"name": "C", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
                                    {"type": "Image", "fields": {"color": "#FFFFFF"}}]}]}]}]})";

class LayoutCapture : public vm::render_test::OffscreenFixture {};

TEST_F(LayoutCapture, TheFirstCaptureShowsTheChildrenStacked) {
  StartCapture(640, 360);  // half the reference size: a reference pixel is half a screen pixel
  if (IsSkipped() || HasFatalFailure()) return;
  struct Child {
    std::array<int, 3> rgb;
    int centreFromTop;  // screen pixels; every child's centre is 75 from the left
  };
  struct Case {
    const char* name;
    std::function<void(vm::Scene&)> change;  // made after the load, before the capture
    std::vector<Child> children;
  };
  const Case cases[] = {
      {"as loaded", nullptr, {{{255, 0, 0}, 40}, {{0, 255, 0}, 75}, {{255, 255, 255}, 110}}},
      {"the first child made 100 tall",
       [](vm::Scene& s) { s.Find("Canvas/List/A")->GetComponent<vm::RectTransform>()->sizeDelta.y = 100; },
       {{{255, 0, 0}, 50}, {{0, 255, 0}, 95}, {{255, 255, 255}, 130}}},
      {"a fourth child added",
       [](vm::Scene& s) {
         vm::SceneObject& d = s.CreateObject("D", &s.Find("Canvas/List")->transform());
         d.AddComponent<vm::RectTransform>()->sizeDelta = {200, 60};
         d.AddComponent<vm::Image>()->color = vm::Color{1, 0, 1, 1};
       },
       {{{255, 0, 0}, 40}, {{0, 255, 0}, 75}, {{255, 255, 255}, 110}, {{255, 0, 255}, 145}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vm::Engine engine;
    auto spec = vm::SceneLoader::ParseSceneText(kScene, "list.json", engine.templates());
    ASSERT_TRUE(spec.ok()) << spec.error();
    engine.scene().BeginBuild();
    ASSERT_TRUE(vm::SceneLoader::Build(*spec, engine.scene()).ok());
    engine.scene().EndBuild();
    if (c.change) c.change(engine.scene());
    const vm::render::CapturedImage& image = capture_->Capture(engine);
    for (const Child& child : c.children)
      EXPECT_TRUE(Near(image.At(75, child.centreFromTop), child.rgb, 2)) << "the child centred " << child.centreFromTop
                                                                          << " from the top";
  }
}

}  // namespace
