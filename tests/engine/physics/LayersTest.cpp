#include <gtest/gtest.h>

#include "engine/io/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Layers.h"

namespace {

using vm::LayerMask;
using vm::Layers;

TEST(LayersTest, NamedLayersRoundTripAndUnknownNamesAreMinusOne) {
  const struct {
    int index;
    const char* name;
  } named[] = {{0, "Default"},       {1, "TransparentFX"}, {2, "IgnoreRayCast"}, {4, "Water"},      {5, "UI"},
               {9, "Player"},        {14, "EnemyBodyPart"}, {16, "Scenery"},     {17, "Explosive"}, {18, "Friend"}};
  for (const auto& layer : named) {
    EXPECT_EQ(Layers::NameOf(layer.index), layer.name);
    EXPECT_EQ(Layers::Named(layer.name), layer.index);
  }
  EXPECT_EQ(Layers::NameOf(3), "");
  EXPECT_EQ(Layers::NameOf(32), "");
  EXPECT_EQ(Layers::NameOf(-1), "");
  EXPECT_EQ(Layers::Named(""), -1) << "the unnamed layers do not answer to an empty name";
  EXPECT_EQ(Layers::Named("player"), -1);
}

TEST(LayersTest, MasksComeFromNamesAndCombineAsBits) {
  vm::LogCapture log;
  const LayerMask mask = LayerMask::GetMask({"Player", "Scenery", "Nowhere"});
  EXPECT_EQ(mask.bits, (1u << 9) | (1u << 16));
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_TRUE(mask.Contains(9));
  EXPECT_FALSE(mask.Contains(0));
  EXPECT_FALSE(mask.Contains(40));
  EXPECT_EQ((mask & ~LayerMask::Of(9)).bits, 1u << 16);
  EXPECT_TRUE(LayerMask::Of(32).empty());
  EXPECT_FALSE(vm::kDefaultQueryMask.Contains(Layers::kIgnoreRayCast));
  EXPECT_EQ((~vm::kDefaultQueryMask).bits, (1u << Layers::kIgnoreRayCast) | (1u << Layers::kEnemy));
}

TEST(LayersTest, TheMatrixKeepsEnemyBodyPartsApartByDefaultAndStaysSymmetric) {
  vm::LayerMatrix matrix;
  EXPECT_FALSE(matrix.Collides(14, 14));
  EXPECT_FALSE(matrix.Collides(Layers::kEnemy, Layers::kEnemyBodyPart)) << "capsules pass other enemies' limbs";
  EXPECT_TRUE(matrix.Collides(Layers::kEnemy, Layers::kEnemy));
  EXPECT_TRUE(matrix.Collides(14, 9));
  EXPECT_TRUE(matrix.Collides(0, 31));
  matrix.Set(9, 16, false);
  EXPECT_FALSE(matrix.Collides(16, 9));
  EXPECT_FALSE(matrix.AnyCollide(1u << 9, 1u << 16));
  EXPECT_TRUE(matrix.AnyCollide((1u << 9) | (1u << 3), 1u << 16));
  vm::LogCapture log;
  matrix.Set(32, 0, false);
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 1);
  EXPECT_FALSE(matrix.Collides(-1, 0));
  matrix.Reset();
  EXPECT_TRUE(matrix.Collides(9, 16));
  EXPECT_FALSE(matrix.Collides(14, 14));
}

}  // namespace
