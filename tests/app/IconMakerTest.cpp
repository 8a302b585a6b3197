// The placeholder HUD icons the tool makes: each decodes as the game reads it, small, white on a
// clear ground with nothing cut off at its edges. That they are the very files the content ships:
// ContentWriterTest.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/IconMaker.h"
#include "engine/render-model/ImageCodec.h"

namespace {

using vaultmire::IconMaker;
using vaultmire::MadeFile;

struct Ink {
  int white = 0;     // opaque white
  int soft = 0;      // part-covered: the anti-aliased edge and the rim
  int edge = 0;      // anything visible on the outermost two pixels
  int offWhite = 0;  // opaque but not white: would not take the image's colour
};

Ink InkOf(const vm::Texture& t) {
  Ink ink;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
      if (p[3] == 255) (p[0] == 255 && p[1] == 255 && p[2] == 255 ? ink.white : ink.offWhite)++;
      else if (p[3] > 0) ++ink.soft;
      const bool border = x < 2 || y < 2 || x >= t.width - 2 || y >= t.height - 2;
      if (border && p[3] > 0) ++ink.edge;
    }
  return ink;
}

TEST(IconMaker, EachIconIsASmallWhiteShapeOnAClearGroundWithSoftEdges) {
  const std::set<std::string> expected{"hud/fire.png",      "hud/aim.png",        "hud/reload.png",    "hud/next.png",
                                       "hud/grenade.png",   "hud/pause.png",      "hud/stick_base.png", "hud/stick_knob.png",
                                       "hud/crosshair.png", "hud/pistol.png",     "hud/shotgun.png",   "hud/rifle.png",
                                       "hud/sniper.png",    "hud/hit_marker.png", "hud/kill_marker.png", "hud/ring.png",
                                       "hud/slider_knob.png", "hud/scope.png", "menu/lock.png",
                                       "hud/airstrike.png", "hud/disc.png", "hud/radar_rings.png"};
  // The scope's view runs to its edges, where the scope's frame joins it.
  const std::set<std::string> fullBleed{"hud/scope.png"};
  const std::vector<MadeFile> icons = IconMaker::MakeAll();
  std::set<std::string> paths;
  std::set<std::vector<std::uint8_t>> distinct;
  for (const MadeFile& icon : icons) {
    SCOPED_TRACE(icon.path);
    paths.insert(icon.path);
    distinct.insert(icon.bytes);
    auto texture = vm::ImageCodec::Decode(icon.bytes);
    ASSERT_TRUE(texture) << texture.error();
    for (int side : {texture->width, texture->height}) {
      EXPECT_GE(side, 64);
      EXPECT_LE(side, fullBleed.contains(icon.path) ? 512 : 256);
    }
    const Ink ink = InkOf(*texture);
    const int pixels = texture->width * texture->height;
    EXPECT_GT(ink.white, pixels / 20) << "hardly anything drawn";
    EXPECT_LT(ink.white, pixels * 7 / 10) << "a filled block rather than a shape";
    EXPECT_GT(ink.soft, ink.white / 20) << "hard, aliased edges";
    EXPECT_EQ(ink.offWhite, 0);
    if (!fullBleed.contains(icon.path)) {
      EXPECT_EQ(ink.edge, 0) << "a shape runs off the canvas";
    }
  }
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(distinct.size(), icons.size());
}

}  // namespace
