/*
 * Checks the path of an overlay draw from a component's OnDrawOverlay through the static Overlay
 * calls into the engine's OverlayDrawList. Each Step calls the component and leaves that frame's
 * items in call order, and SortForDrawing then arranges them by depth.
 */
#include "engine/ui/Overlay.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/OverlayDrawList.h"
#include "tests/engine/ui/UiScene.h"

namespace {

// Flashes the screen red, as the player's hurt effect does, with a marker drawn over and under it.
class HurtFlash : public vm::Component {
 public:
  vm::Texture texture;

 protected:
  // The depths come in the order 0, 2, -1, 2, so sorting has to move the black marker to the
  // front. White and grey share a depth and show whether ties keep their call order.
  void OnDrawOverlay() override {
    vm::Overlay::DrawTexture(vm::Overlay::FullScreen(), &texture, {1, 0, 0, 0.5f}, 0);
    vm::Overlay::DrawTexture({10, 10, 32, 32}, nullptr, vm::Color::white, 2);
    vm::Overlay::DrawTexture({20, 20, 32, 32}, nullptr, vm::Color::black, -1);
    vm::Overlay::DrawTexture({30, 30, 32, 32}, nullptr, vm::Color::grey, 2);
  }
};

TEST(OverlayTest, AFrameCollectsItsDrawsAndTheNextFrameStartsEmpty) {
  vmtest::ScopedScreen screen(1920, 1080);
  vm::Engine engine;
  auto* flash = engine.scene().CreateObject("Hurt").AddComponent<HurtFlash>();
  engine.Step(1.0 / 60);
  vm::OverlayDrawList& list = engine.GetOrCreateModule<vm::OverlayDrawList>();
  ASSERT_EQ(list.items().size(), 4u);
  // Read before sorting, while item 0 is still the first call.
  EXPECT_TRUE(vmtest::RectNear(list.items()[0].screenRect, {0, 0, 1920, 1080}));
  EXPECT_EQ(list.items()[0].texture, &flash->texture);
  EXPECT_EQ(list.items()[0].tint, (vm::Color{1, 0, 0, 0.5f}));

  list.SortForDrawing();
  std::vector<vm::Color> order;
  for (const vm::OverlayItem& item : list.items()) order.push_back(item.tint);
  EXPECT_EQ(order, (std::vector<vm::Color>{vm::Color::black, {1, 0, 0, 0.5f}, vm::Color::white, vm::Color::grey}))
      << "by depth, and in call order within a depth";

  engine.Step(1.0 / 60);
  EXPECT_EQ(list.items().size(), 4u) << "this frame's draws only, not last frame's as well";
  // A disabled component draws nothing, yet the list must still be emptied by the step.
  flash->SetEnabled(false);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(list.items().empty());
}

}  // namespace
