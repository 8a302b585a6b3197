/*
 * Checks which rectangles, pivots and scales MakeSprite accepts for a 64 x 32 texture. One test
 * reads back the fields of a valid sprite, the other runs a table of inputs that must each give an
 * error instead of a sprite.
 */
#include "engine/render-model/Sprite.h"

#include <gtest/gtest.h>

#include <limits>

namespace vm {
namespace {

// The pixel buffer has four bytes per pixel, 64 * 32 * 4 = 8192, all zero, since only the size of
// the texture matters to these tests.
std::shared_ptr<const Texture> Sheet() {
  auto t = std::make_shared<Texture>();
  t->name = "sheet";
  t->width = 64;
  t->height = 32;
  t->rgba.resize(64 * 32 * 4);
  return t;
}

TEST(MakeSprite, KeepsWhatItWasGivenForARectangleInside) {
  auto sheet = Sheet();
  // 32 + 32 = 64 ends exactly on the right edge, so the limit itself counts as inside.
  Result<Sprite> sprite = MakeSprite(sheet, {32, 0, 32, 32}, {0.5f, 0}, 50);
  ASSERT_TRUE(sprite) << sprite.error();
  EXPECT_EQ(sprite->texture, sheet);
  EXPECT_EQ(sprite->rect.x, 32);
  EXPECT_EQ(sprite->rect.width, 32);
  EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0));
  EXPECT_EQ(sprite->pixelsPerUnit, 50);
  EXPECT_TRUE(MakeSprite(sheet, {0, 0, 64, 32}, {0.5f, 0.5f}, 100)) << "the whole texture is inside";
}

TEST(MakeSprite, RefusesRectanglesOutsideOrEmptyAndBadScales) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    SpriteRect rect;
    Vector2 pivot;
    float ppu;
    const char* why;
  };
  // Each row breaks one rule and keeps the other values valid, so a failure points at the rule
  // named in it. The far edges are missed by a single pixel: 57 + 8 = 65 against 64, and 25 + 8 =
  // 33 against 32.
  const Case cases[] = {
      {{-1, 0, 8, 8}, {0.5f, 0.5f}, 100, "left of the texture"},
      {{0, -1, 8, 8}, {0.5f, 0.5f}, 100, "below the texture"},
      {{57, 0, 8, 8}, {0.5f, 0.5f}, 100, "past the right edge"},
      {{0, 25, 8, 8}, {0.5f, 0.5f}, 100, "past the top edge"},
      {{0, 0, 0, 8}, {0.5f, 0.5f}, 100, "no width"},
      {{0, 0, 8, -2}, {0.5f, 0.5f}, 100, "negative height"},
      {{nan, 0, 8, 8}, {0.5f, 0.5f}, 100, "NaN position"},
      {{0, 0, inf, 8}, {0.5f, 0.5f}, 100, "infinite width"},
      {{0, 0, 8, 8}, {nan, 0.5f}, 100, "NaN pivot"},
      {{0, 0, 8, 8}, {0.5f, 0.5f}, 0, "zero pixels per unit"},
      {{0, 0, 8, 8}, {0.5f, 0.5f}, -100, "negative pixels per unit"},
      {{0, 0, 8, 8}, {0.5f, 0.5f}, nan, "NaN pixels per unit"},
      {{0, 0, 8, 8}, {0.5f, 0.5f}, inf, "infinite pixels per unit"},
  };
  for (const Case& c : cases) EXPECT_FALSE(MakeSprite(Sheet(), c.rect, c.pivot, c.ppu)) << c.why;
  EXPECT_FALSE(MakeSprite(nullptr, {0, 0, 8, 8}, {0.5f, 0.5f}, 100)) << "no texture";
  // A texture without pixels is refused even when the rectangle asks for none.
  EXPECT_FALSE(MakeSprite(std::make_shared<Texture>(), {0, 0, 0, 0}, {0.5f, 0.5f}, 100)) << "empty texture";
}

}  // namespace
}  // namespace vm
