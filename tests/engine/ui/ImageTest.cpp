#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

TEST(ImageTest, FillAmountIsClampedToZeroToOne) {
  const std::pair<float, float> cases[] = {
      {0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f},
  };
  vm::Engine engine;
  auto* image = engine.scene().CreateObject("Bar").AddComponent<vm::Image>();
  for (auto [set, expected] : cases) {
    image->SetFillAmount(set);
    EXPECT_EQ(image->fillAmount, expected) << set;
  }
}

TEST(ImageTest, AFillAmountFromTheSceneFileIsClampedWhenTheImageIsCreated) {
  vm::Engine engine;
  engine.scene().BeginBuild();
  auto* image = engine.scene().CreateObject("Bar").AddComponent<vm::Image>();
  image->fillAmount = 4;
  engine.scene().EndBuild();
  EXPECT_EQ(image->fillAmount, 1.0f);
}

}  // namespace
