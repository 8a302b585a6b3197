// The placeholder HUD icons the tool makes: each decodes as the game reads it, small, white on a
// clear ground with nothing cut off at its edges; making them again writes the very files the
// content ships.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/IconMaker.h"
#include "engine/render-model/ImageCodec.h"
#include "tests/engine/io/TempFolder.h"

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
                                       "hud/sniper.png"};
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
      EXPECT_LE(side, 256);
    }
    const Ink ink = InkOf(*texture);
    const int pixels = texture->width * texture->height;
    EXPECT_GT(ink.white, pixels / 20) << "hardly anything drawn";
    EXPECT_LT(ink.white, pixels * 7 / 10) << "a filled block rather than a shape";
    EXPECT_GT(ink.soft, ink.white / 20) << "hard, aliased edges";
    EXPECT_EQ(ink.offWhite, 0);
    EXPECT_EQ(ink.edge, 0) << "a shape runs off the canvas";
  }
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(distinct.size(), icons.size());
}

TEST(IconMaker, WritesTheShippedFilesByteForByteAndReportsAFolderItCannotMake) {
  vm::io_test::TempFolder dir;
  const std::vector<MadeFile> icons = IconMaker::MakeAll();
  ASSERT_TRUE(vaultmire::ContentWriter::WriteAll(dir.path(), icons));
  const std::filesystem::path shipped = std::filesystem::path(VAULTMIRE_CONTENT_DIR) / "textures";
  for (const MadeFile& icon : IconMaker::MakeAll()) {  // a second run, compared with the first
    const std::string bytes(icon.bytes.begin(), icon.bytes.end());
    EXPECT_EQ(vm::io_test::TempFolder::ReadBytes(dir / icon.path), bytes) << icon.path;
    EXPECT_EQ(vm::io_test::TempFolder::ReadBytes(shipped / icon.path), bytes)
        << icon.path << ": the shipped file is not what make-icons writes now";
  }

  vm::io_test::TempFolder::WriteBytes(dir / "plain", "not a folder");
  const vm::Status blocked = vaultmire::ContentWriter::WriteAll(dir / "plain", icons);
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().find("plain"), std::string::npos) << blocked.error();
}

}  // namespace
