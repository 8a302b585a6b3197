/*
 * Checks layer names, masks and the collision matrix as plain values, then the same settings as a
 * PhysicsWorld keeps them. SomeNames() hands each caller a fresh table, so a change made in one
 * test cannot reach another. An index outside 0 to 31 is expected to be refused or to answer
 * "nothing", and where a warning is due a LogCapture is opened before the bad call.
 */
#include <gtest/gtest.h>

#include "engine/io/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/LayerNames.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using vm::LayerMask;
using vm::LayerNames;

// The names a game might give: the engine knows none of its own.
LayerNames SomeNames() {
  LayerNames names;
  names.Set(0, "Default");
  names.Set(9, "Walkers");
  names.Set(16, "Walls");
  names.Set(31, "Last");
  return names;
}

TEST(LayersTest, NamedLayersRoundTripAndUnknownNamesAreMinusOne) {
  const LayerNames names = SomeNames();
  const struct {
    int index;
    const char* name;
  } named[] = {{0, "Default"}, {9, "Walkers"}, {16, "Walls"}, {31, "Last"}};
  for (const auto& layer : named) {
    EXPECT_EQ(names.NameOf(layer.index), layer.name);
    EXPECT_EQ(names.Named(layer.name), layer.index);
  }
  EXPECT_EQ(names.NameOf(3), "");
  EXPECT_EQ(names.NameOf(32), "");
  EXPECT_EQ(names.NameOf(-1), "");
  EXPECT_EQ(names.Named(""), -1) << "the unnamed layers do not answer to an empty name";
  EXPECT_EQ(names.Named("walkers"), -1);

  // Opened after the lookups above, so the count of two belongs to the two refused Set calls
  // alone: 32 is one past the last layer, -1 one before the first.
  vm::LogCapture log;
  LayerNames renamed = names;
  renamed.Set(32, "Past");
  renamed.Set(-1, "Before");
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 2);
  EXPECT_EQ(renamed, names) << "a refused name changes nothing";
  renamed.Set(9, "");
  EXPECT_EQ(renamed.Named("Walkers"), -1) << "an empty name unnames the layer";
  EXPECT_TRUE(LayerNames().NameOf(0).empty()) << "a new table names nothing";
}

TEST(LayersTest, MasksComeFromNamesAndCombineAsBits) {
  vm::LogCapture log;
  // An unknown name adds no bit but is reported, so the mask is 512 + 65536 from layers 9 and 16.
  const LayerMask mask = SomeNames().Mask({"Walkers", "Walls", "Nowhere"});
  EXPECT_EQ(mask.bits, (1u << 9) | (1u << 16));
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_TRUE(mask.Contains(9));
  EXPECT_FALSE(mask.Contains(0));
  EXPECT_FALSE(mask.Contains(40));
  EXPECT_EQ((mask & ~LayerMask::Of(9)).bits, 1u << 16);
  // Shifting a 32-bit one by 32 is undefined in C++, so an index past the last layer has to give
  // an empty mask instead of reaching the shift.
  EXPECT_TRUE(LayerMask::Of(32).empty());
}

TEST(LayersTest, TheMatrixLetsEveryPairCollideUntilToldAndStaysSymmetric) {
  vm::LayerMatrix matrix;
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) ASSERT_TRUE(matrix.Collides(a, b)) << a << "/" << b;
  matrix.Set(14, 14, false);
  matrix.Set(9, 16, false);
  EXPECT_FALSE(matrix.Collides(14, 14));
  // Set as (9, 16) and read as (16, 9): one call covers both orders.
  EXPECT_FALSE(matrix.Collides(16, 9));
  EXPECT_TRUE(matrix.Collides(14, 9));
  // The arguments are masks, and one colliding pair is enough. 9 with 16 was switched off, so the
  // answer is no; adding layer 3, which still meets 16, turns it to yes.
  EXPECT_FALSE(matrix.AnyCollide(1u << 9, 1u << 16));
  EXPECT_TRUE(matrix.AnyCollide((1u << 9) | (1u << 3), 1u << 16));
  vm::LogCapture log;
  matrix.Set(32, 0, false);
  EXPECT_EQ(log.Count(vm::LogLevel::Warning), 1);
  EXPECT_FALSE(matrix.Collides(-1, 0));
  matrix.SetAllCollide();
  EXPECT_EQ(matrix, vm::LayerMatrix());
}

class LayerSetupTest : public vmtest::PhysicsTest {};

// What a game sets on its world: until it does, nothing is named, all collide, queries see all.
TEST_F(LayerSetupTest, AWorldStartsNeutralAndKeepsWhatItIsGiven) {
  EXPECT_EQ(world.layerNames(), LayerNames());
  EXPECT_EQ(world.layerMatrix(), vm::LayerMatrix());
  EXPECT_EQ(world.defaultQueryMask(), LayerMask::Everything());

  world.SetLayerNames(SomeNames());
  world.SetDefaultQueryMask(~LayerMask::Of(9));
  world.SetLayersCollide(9, 16, false);
  EXPECT_EQ(world.layerNames().Named("Walls"), 16);
  EXPECT_FALSE(world.defaultQueryMask().Contains(9));
  EXPECT_FALSE(world.LayersCollide(16, 9));

  // A second engine made after the first world was set up would show any setting that was shared
  // between worlds.
  vm::Engine other;
  EXPECT_EQ(vm::PhysicsWorld::Of(other).defaultQueryMask(), LayerMask::Everything()) << "one world's setup is its own";
}

}  // namespace
