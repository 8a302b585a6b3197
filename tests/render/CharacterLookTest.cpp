// How the shipped characters read at a glance: the eight enemy types drawn alone at ten metres
// have silhouettes no two of which overlap by more than 80 % (intersection over union), the
// crawler is under half the walker's height and the brute and the boss over 1.2 times it; and no
// colour of a friend shares a hue band with any enemy's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/MeshRendererBase.h"
#include "game/core/GameLayers.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::Vector3;

// The order matters: the size checks below pick the walker, crawler, brute and boss by the indices
// 0, 2, 3 and 7. The strings are also the file names of the templates, so a new enemy is compared
// only once it is entered here.
constexpr const char* kEnemies[] = {"Zombie0_Walker", "Zombie1_Runner", "Zombie2_Crawler", "Zombie3_Brute",
                                    "Zombie4_Fat",    "Zombie5_Soldier", "Zombie6_Screamer", "Zombie7_Boss"};
constexpr int kWidth = 240, kHeight = 240;

// What one drawing leaves behind: a mask with one entry per pixel, row by row from the top, and
// the first and last rows touched.
struct Silhouette {
  std::vector<bool> covered;
  // The two start crossed over, so the first covered pixel sets both. If nothing is covered the
  // height comes out as -1 - 240 + 1 = -240, which fails the test's check for a drawn enemy.
  int top = kHeight, bottom = -1;
  // Both rows are included: top 50 and bottom 189 make a height of 140.
  int height() const { return bottom - top + 1; }
};

class CharacterLook : public vm::render_test::OffscreenFixture {
 protected:
  void SetUp() override { StartCapture(kWidth, kHeight); }

  // The enemy standing at the origin facing +Z, seen from ten metres off its front right at
  // chest height, against the camera's plain background.
  Silhouette Draw(const std::string& name) {
    vm::EngineOptions options;
    options.contentRoot = VAULTMIRE_CONTENT_DIR;
    // A new engine for each enemy, so that nothing of the one drawn before can be in the picture.
    vm::Engine engine(options);
    vaultmire::GameLayers::Register(engine);
    vm::SceneObject& eye = engine.scene().CreateObject("Eye");
    auto* camera = eye.AddComponent<vm::Camera>();
    // The narrow angle makes a distant figure large: at ten metres 20 degrees take in about 3.5 m,
    // or roughly 68 pixels a metre.
    camera->fieldOfView = 20;
    // An angle of 0.6 radians from +Z puts the eye at about (5.6, 1.2, 8.3). The target has the
    // same height of 1.2, so the view is level.
    const Vector3 from = Vector3(std::sin(0.6f), 0, std::cos(0.6f)) * 10.0f + Vector3(0, 1.2f, 0);
    eye.transform().SetPosition(from);
    eye.transform().SetRotation(vm::LookRotation(Vector3(0, 1.2f, 0) - from));
    auto loaded = engine.templates().Load("templates/enemies/" + name + ".json");
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the empty silhouette returned below.
    EXPECT_TRUE(loaded) << loaded.error();
    Silhouette s;
    if (!loaded) return s;
    vm::CreateFrom(**loaded, {0, 0, 0}, vm::Quaternion(1, 0, 0, 0));
    // Captured without a step, so the enemy is seen in the pose it was created in.
    const vm::render::CapturedImage& image = capture_->Capture(engine);
    const vm::Color bg = camera->backgroundColor;
    s.covered.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Everything further than 3 from the background in some channel counts as the enemy, so a
        // part coloured almost like the background would be missed.
        const bool plain = vm::render_test::Near(image.At(x, y), {int(bg.r * 255 + 0.5f), int(bg.g * 255 + 0.5f), int(bg.b * 255 + 0.5f)}, 3);
        s.covered[static_cast<std::size_t>(y) * kWidth + x] = !plain;
        if (!plain) {
          s.top = std::min(s.top, y);
          s.bottom = std::max(s.bottom, y);
        }
      }
    return s;
  }
};

float IntersectionOverUnion(const Silhouette& a, const Silhouette& b) {
  int both = 0, either = 0;
  // The masks are compared index by index over the length of the first, so both have to come from
  // pictures of the same size.
  for (std::size_t i = 0; i < a.covered.size(); ++i) {
    both += a.covered[i] && b.covered[i];
    either += a.covered[i] || b.covered[i];
  }
  // Two empty masks count as identical, which also avoids dividing by zero. With 600 shared pixels
  // of 1000 covered by either, the result is 0.6 and the pair passes.
  return either ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

TEST_F(CharacterLook, EightEnemySilhouettesDifferAtTenMetresAndTheirSizesReadTrue) {
  if (IsSkipped() || HasFatalFailure()) return;
  std::vector<Silhouette> drawn;
  for (const char* name : kEnemies) {
    drawn.push_back(Draw(name));
    ASSERT_GT(drawn.back().height(), 10) << name << " is drawn";
    // A figure touching the top or bottom row might be cut off there, and its height would then be
    // measured too small.
    ASSERT_GT(drawn.back().top, 0) << name << " fits in the picture";
    ASSERT_LT(drawn.back().bottom, kHeight - 1) << name << " fits in the picture";
  }
  // The second index starts after the first, so each of the 28 pairs is compared once and none
  // with itself.
  for (std::size_t i = 0; i < drawn.size(); ++i)
    for (std::size_t j = i + 1; j < drawn.size(); ++j)
      EXPECT_LE(IntersectionOverUnion(drawn[i], drawn[j]), 0.8f) << kEnemies[i] << " and " << kEnemies[j];
  // Pixel heights can stand for real sizes because the camera is the same for all. If the walker
  // were 100 pixels tall, the crawler could have at most 49 and the brute and boss would need at
  // least 121.
  const float walker = static_cast<float>(drawn[0].height());
  EXPECT_LT(drawn[2].height(), walker * 0.5f) << "the crawler";
  EXPECT_GT(drawn[3].height(), walker * 1.2f) << "the brute";
  EXPECT_GT(drawn[7].height(), walker * 1.2f) << "the boss";
}

// Bands of 30 degrees of hue; greys and near-blacks belong to none.
int HueBand(const vm::Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  // The darkness test comes first and so keeps black from dividing by zero. What passes both tests
  // has hi above lo, so the divisions below are sound too. The grey (0.5, 0.5, 0.52) has 0.02 /
  // 0.52, about 0.04, and gets -1.
  if (hi < 0.15f || (hi - lo) / hi < 0.2f) return -1;
  float hue = 0;
  // Adding 6 and taking the remainder brings reds that lean to blue round to the top of the
  // circle: (0.9, 0.1, 0.2) gives -0.125, then 5.875, which is 352.5 degrees.
  if (hi == c.r) hue = std::fmod((c.g - c.b) / (hi - lo) + 6.0f, 6.0f);
  else if (hi == c.g) hue = (c.b - c.r) / (hi - lo) + 2;
  else hue = (c.r - c.g) / (hi - lo) + 4;
  // The shift by 15 centres each band on a multiple of 30, so reds on both sides of 0 share band
  // 0. The blue (0.2, 0.4, 0.8) has a hue of 220; 235 / 30 cuts to band 7.
  return static_cast<int>(std::fmod(hue * 60 + 15, 360.0f) / 30);
}

// Reads colours from the created objects without drawing them, so it needs no capture and can
// serve a plain TEST.
std::set<int> BandsOf(const std::vector<std::string>& templates) {
  std::set<int> bands;
  vm::EngineOptions options;
  options.contentRoot = VAULTMIRE_CONTENT_DIR;
  vm::Engine engine(options);
  vaultmire::GameLayers::Register(engine);
  for (const std::string& path : templates) {
    auto loaded = engine.templates().Load(path);
    EXPECT_TRUE(loaded) << path;
    // A template that does not load has already failed the test; the rest are still read, so one
    // run reports every bad path.
    if (!loaded) continue;
    vm::SceneObject* made = vm::CreateFrom(**loaded, {0, 0, 0}, vm::Quaternion(1, 0, 0, 0));
    // Parts without a mesh show nothing and are left out, and so are colours without a band, since
    // a shared grey is no clash.
    for (const auto* r : made->GetComponentsInChildren<vm::MeshRendererBase>(true))
      if (r->sharedMesh() && HueBand(r->color) >= 0) bands.insert(HueBand(r->color));
  }
  return bands;
}

TEST(CharacterColours, NoFriendWearsAnEnemysHue) {
  // HueBand itself is checked on known colours first; a fault there would make the comparison
  // below meaningless.
  EXPECT_EQ(HueBand({0.5f, 0.5f, 0.52f, 1}), -1) << "grey";
  EXPECT_EQ(HueBand({0.9f, 0.1f, 0.1f, 1}), 0) << "red";
  EXPECT_EQ(HueBand({0.2f, 0.4f, 0.8f, 1}), 7) << "blue";
  std::vector<std::string> enemies, friends;
  for (const char* name : kEnemies) enemies.push_back(std::string("templates/enemies/") + name + ".json");
  // Allies are taken from the folder, so a new file there is checked without a change here, unlike
  // the enemies with their fixed list.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VAULTMIRE_CONTENT_DIR) / "templates/allies"))
    if (entry.path().extension() == ".json") friends.push_back("templates/allies/" + entry.path().filename().string());
  // With no friends found the loop at the end would have nothing to compare and would pass.
  ASSERT_FALSE(friends.empty());
  const std::set<int> enemyBands = BandsOf(enemies), friendBands = BandsOf(friends);
  EXPECT_FALSE(friendBands.empty());
  for (int band : friendBands) EXPECT_EQ(enemyBands.count(band), 0u) << "hue band " << band * 30 - 15 << " to " << band * 30 + 15;
}

}  // namespace
