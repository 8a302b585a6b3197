// The UI drawn where its rectangles say on any screen, filled images showing only their share,
// icons tinted by their image's colour over the scene, canvas groups fading whole branches, and
// labels leaving ink inside their rectangles: lines as tall as their largest run, bold runs in the
// bold face.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"
#include "render/FontAtlas.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::render_test::Near;

constexpr std::array<int, 3> kSky{0, 0, 255};

class UiDrawing : public vm::render_test::OffscreenFixture {
 protected:
  void Build() {
    vm::Scene& scene = engine_.scene();
    vm::SceneObject& eye = scene.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<vm::Camera>()->backgroundColor = vm::Color::blue;
    canvas_ = &scene.CreateObject("Canvas");
    canvas_->AddComponent<vm::Canvas>();
    // A red panel pinned to the top-left corner, 200 x 100 reference pixels, 40 in from each edge.
    panel_ = AddImage("Panel", {0, 1}, {0, 1}, {40, -40}, {200, 100}, vm::Color::red);
    // A green bar along the bottom centre, filled halfway.
    bar_ = AddImage("Bar", {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 60}, vm::Color::green);
    bar_->type = vm::ImageType::Filled;
    bar_->SetFillAmount(0.5f);
  }

  vm::Image* AddImage(const char* name, vm::Vector2 anchor, vm::Vector2 pivot, vm::Vector2 position, vm::Vector2 size,
                      vm::Color colour) {
    vm::SceneObject& o = engine_.scene().CreateObject(name, &canvas_->transform());
    auto* rect = o.AddComponent<vm::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    auto* image = o.AddComponent<vm::Image>();
    image->color = colour;
    return image;
  }

  // A point of a screen rectangle (fractions of it, y up) in the image's pixels (y down).
  std::array<int, 4> PixelIn(const vm::render::CapturedImage& image, const vm::Image& element, float fx, float fy) {
    const vm::Rect r = vm::RectTransform::ScreenAreaOf(element.object());
    const int x = static_cast<int>(r.x + r.width * fx), y = static_cast<int>(r.y + r.height * fy);
    return image.At(x, image.height - 1 - y);
  }

  // A white-on-black rich label filling the panel, resized to `size` reference pixels.
  vm::RichTextLabel* AddPanelLabel(vm::Vector2 size, int fontSize, vm::Alignment alignment) {
    panel_->color = vm::Color::black;
    panel_->object().GetComponent<vm::RectTransform>()->sizeDelta = size;
    auto* label = panel_->object().AddComponent<vm::RichTextLabel>();
    label->color = vm::Color::white;
    label->fontSize = fontSize;
    label->alignment = alignment;
    return label;
  }

  // Where the label's white ink lands on the whole screen (so ink outside its rectangle counts):
  // inked pixels per row (y up) and the inked columns' span.
  struct InkMap {
    std::vector<int> rows;
    int left = 1 << 30, right = -1;
    // Runs of inked rows, the highest first, as {top, bottom}.
    std::vector<std::pair<int, int>> Bands() const {
      std::vector<std::pair<int, int>> bands;
      for (int y = static_cast<int>(rows.size()) - 1; y >= 0; --y) {
        if (rows[static_cast<std::size_t>(y)] == 0) continue;
        if (bands.empty() || bands.back().second != y + 1) bands.push_back({y, y});
        else bands.back().second = y;
      }
      return bands;
    }
  };
  InkMap InkOf(vm::TextLabel& label, const std::string& text) {
    label.text = text;
    const vm::render::CapturedImage& image = capture_->Capture(engine_);
    InkMap ink;
    ink.rows.assign(static_cast<std::size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const auto p = image.At(x, image.height - 1 - y);
        if (p[0] < 100 || p[1] < 100) continue;  // the sky, the black panel and the green bar
        ++ink.rows[static_cast<std::size_t>(y)];
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
    return ink;
  }

  vm::Engine engine_;
  vm::SceneObject* canvas_ = nullptr;
  vm::Image* panel_ = nullptr;
  vm::Image* bar_ = nullptr;
};

TEST_F(UiDrawing, ElementsLandInTheirRectanglesOnScreensOfAnyShape) {
  struct Case { int width, height; };
  for (const Case& c : {Case{640, 360}, Case{1280, 720}, Case{360, 640}, Case{800, 600}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    StartCapture(c.width, c.height);
    if (IsSkipped() || HasFatalFailure()) return;
    if (!canvas_) Build();
    const vm::render::CapturedImage& image = capture_->Capture(engine_);
    ASSERT_EQ(image.width, c.width);
    EXPECT_TRUE(Near(PixelIn(image, *panel_, 0.5f, 0.5f), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(PixelIn(image, *panel_, 0.02f, 0.97f), {255, 0, 0}, 2)) << "the panel's top-left corner";
    // Just outside the panel: the sky.
    const vm::Rect r = vm::RectTransform::ScreenAreaOf(panel_->object());
    EXPECT_TRUE(Near(image.At(static_cast<int>(r.x + r.width) + 2, image.height - 1 - static_cast<int>(r.center().y)), kSky, 2));
    EXPECT_TRUE(Near(image.At(static_cast<int>(r.x) - 2, image.height - 1 - static_cast<int>(r.center().y)), kSky, 2));
    // The half-filled bar: its left half green, its right half the sky.
    EXPECT_TRUE(Near(PixelIn(image, *bar_, 0.25f, 0.5f), {0, 255, 0}, 2));
    EXPECT_TRUE(Near(PixelIn(image, *bar_, 0.75f, 0.5f), kSky, 2));
  }
}

TEST_F(UiDrawing, FillMethodsAndCanvasGroupAlpha) {
  StartCapture(640, 360);
  if (IsSkipped() || HasFatalFailure()) return;
  Build();
  bar_->fillMethod = vm::FillMethod::Vertical;
  bar_->SetFillAmount(0.25f);
  auto image = capture_->Capture(engine_);
  EXPECT_TRUE(Near(PixelIn(image, *bar_, 0.9f, 0.1f), {0, 255, 0}, 2)) << "a vertical fill rises from the bottom";
  EXPECT_TRUE(Near(PixelIn(image, *bar_, 0.9f, 0.5f), kSky, 2));

  bar_->fillMethod = vm::FillMethod::Radial;
  bar_->SetFillAmount(0.5f);
  image = capture_->Capture(engine_);
  EXPECT_TRUE(Near(PixelIn(image, *bar_, 0.75f, 0.5f), {0, 255, 0}, 2)) << "half a turn clockwise from the top: the right";
  EXPECT_TRUE(Near(PixelIn(image, *bar_, 0.25f, 0.5f), kSky, 2));

  // A group at half alpha on the canvas blends the panel halfway into the sky.
  canvas_->AddComponent<vm::CanvasGroup>()->alpha = 0.5f;
  image = capture_->Capture(engine_);
  EXPECT_TRUE(Near(PixelIn(image, *panel_, 0.5f, 0.5f), {128, 0, 127}, 3));
  canvas_->GetComponent<vm::CanvasGroup>()->alpha = 0;
  image = capture_->Capture(engine_);
  EXPECT_TRUE(Near(PixelIn(image, *panel_, 0.5f, 0.5f), kSky, 2));
}

// A white icon whose top half is opaque and bottom half clear: the top takes the image's colour,
// the scene shows through the bottom, and it stands the right way up.
TEST_F(UiDrawing, AnIconsClearPartsShowTheSceneAndItsOpaquePartsTheImagesColour) {
  StartCapture(640, 360);
  if (IsSkipped() || HasFatalFailure()) return;
  Build();
  auto icon = std::make_shared<vm::Texture>();
  icon->name = "half";
  icon->width = icon->height = 16;
  icon->rgba.assign(16 * 16 * 4, 255);
  for (std::size_t i = 16 * 8 * 4; i < icon->rgba.size(); i += 4) icon->rgba[i + 3] = 0;  // rows from the top
  auto sprite = vm::MakeSprite(icon, {0, 0, 16, 16}, {0.5f, 0.5f}, 100);
  ASSERT_TRUE(sprite) << sprite.error();
  panel_->sprite = std::make_shared<const vm::Sprite>(*sprite);
  panel_->color = {1, 0, 0, 1};
  auto image = capture_->Capture(engine_);
  EXPECT_TRUE(Near(PixelIn(image, *panel_, 0.5f, 0.75f), {255, 0, 0}, 2)) << "the opaque top, tinted";
  EXPECT_TRUE(Near(PixelIn(image, *panel_, 0.5f, 0.25f), kSky, 2)) << "the clear bottom";

  panel_->color = {1, 1, 1, 0.5f};  // the colour's alpha fades the opaque part only
  image = capture_->Capture(engine_);
  EXPECT_TRUE(Near(PixelIn(image, *panel_, 0.5f, 0.75f), {128, 128, 255}, 3));
  EXPECT_TRUE(Near(PixelIn(image, *panel_, 0.5f, 0.25f), kSky, 2));
}

TEST_F(UiDrawing, LabelsLeaveInkInsideTheirRectangleOnly) {
  StartCapture(640, 360);
  if (IsSkipped() || HasFatalFailure()) return;
  Build();
  panel_->color = vm::Color::black;
  auto* label = panel_->object().AddComponent<vm::TextLabel>();
  label->text = "WWW";
  label->fontSize = 60;
  label->alignment = vm::Alignment::MiddleLeft;
  const vm::render::CapturedImage& image = capture_->Capture(engine_);
  const vm::Rect r = vm::RectTransform::ScreenAreaOf(panel_->object());
  int inkLeft = 0, inkRight = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      const bool ink = image.At(x, image.height - 1 - y)[0] > 128;
      (x < r.center().x ? inkLeft : inkRight) += ink;
    }
  EXPECT_GT(inkLeft, 200) << "left-aligned text starts at the left edge";
  EXPECT_GT(inkLeft, inkRight);
}

// Each run in its own colour and size: the coloured run's ink is green, the plain run's the label's
// white, and a larger run stands taller than the same letters at the label's size.
TEST_F(UiDrawing, RichTextRunsKeepTheirColourAndSize) {
  StartCapture(640, 360);
  if (IsSkipped() || HasFatalFailure()) return;
  Build();
  panel_->color = vm::Color::black;
  panel_->object().GetComponent<vm::RectTransform>()->sizeDelta = {400, 100};
  auto* label = panel_->object().AddComponent<vm::RichTextLabel>();
  label->color = vm::Color::white;
  label->fontSize = 40;
  label->alignment = vm::Alignment::MiddleLeft;
  const vm::Rect r = vm::RectTransform::ScreenAreaOf(panel_->object());
  struct Ink { int green = 0, white = 0, other = 0, top = 0, bottom = 1 << 30; };
  const auto inkOf = [&](const std::string& text) {
    label->text = text;
    const vm::render::CapturedImage& image = capture_->Capture(engine_);
    Ink ink;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const auto p = image.At(x, image.height - 1 - y);
        if (p[0] < 60 && p[1] < 60 && p[2] < 60) continue;
        if (p[1] > 200 && p[0] < 40 && p[2] < 40) ++ink.green;
        else if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++ink.white;
        else ++ink.other;
        ink.top = std::max(ink.top, y);
        ink.bottom = std::min(ink.bottom, y);
      }
    return ink;
  };
  const Ink mixed = inkOf("<color=#00FF00>HHH</color>HHH");
  EXPECT_GT(mixed.green, 80);
  EXPECT_GT(mixed.white, 80);
  const Ink plain = inkOf("HHH");
  const Ink large = inkOf("<size=80>HHH</size>");
  EXPECT_EQ(plain.green, 0);
  EXPECT_GT(large.top - large.bottom, (plain.top - plain.bottom) * 3 / 2);
}

// A line holding a large run is as tall as that run: two lines' ink never shares a row and all of it
// stays inside the label's rectangle, whichever line the large run is on and wherever the block sits.
TEST_F(UiDrawing, ALineIsAsTallAsItsLargestRun) {
  StartCapture(640, 360);
  if (IsSkipped() || HasFatalFailure()) return;
  Build();
  panel_->object().GetComponent<vm::RectTransform>()->anchoredPosition = {40, -100};
  struct Case { const char* text; vm::Alignment alignment; bool largeFirst; };
  const Case cases[] = {
      {"<size=120>HHH</size>\nHHH", vm::Alignment::UpperLeft, true},
      {"HHH\n<size=120>HHH</size>", vm::Alignment::UpperLeft, false},
      {"H<size=120>HH</size>\nHHH", vm::Alignment::LowerLeft, true},
      {"HHH\nHH<size=120>H</size>", vm::Alignment::MiddleLeft, false},
  };
  vm::RichTextLabel* label = AddPanelLabel({500, 300}, 40, vm::Alignment::UpperLeft);
  const vm::Rect r = vm::RectTransform::ScreenAreaOf(panel_->object());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label->alignment = c.alignment;
    const InkMap ink = InkOf(*label, c.text);
    const auto bands = ink.Bands();
    ASSERT_EQ(bands.size(), 2u) << "the two lines' rows overlap";
    EXPECT_LE(bands.front().first, static_cast<int>(r.y + r.height)) << "ink above the rectangle";
    EXPECT_GE(bands.back().second, static_cast<int>(r.y)) << "ink below the rectangle";
    const int upper = bands[0].first - bands[0].second, lower = bands[1].first - bands[1].second;
    EXPECT_GT(c.largeFirst ? upper : lower, (c.largeFirst ? lower : upper) * 2) << "the large run stands taller";
  }
}

// Bold is its own face: wider than the regular glyphs by more than a doubled stroke's pixel, and
// measured in that face, so right-aligned bold text ends at the rectangle's right edge.
TEST_F(UiDrawing, BoldRunsAreDrawnAndMeasuredInTheBoldFace) {
  StartCapture(640, 360);
  if (IsSkipped() || HasFatalFailure()) return;
  std::string error;
  vm::render::FontAtlas missing;
  EXPECT_FALSE(missing.Load("NoSuchFace.ttf", &error));
  EXPECT_NE(error.find("NoSuchFace.ttf"), std::string::npos) << error;
  vm::render::FontAtlas bold;
  if (!bold.Load(vm::render::FontAtlas::kBoldFile, &error)) GTEST_SKIP() << error;
  Build();
  vm::RichTextLabel* label = AddPanelLabel({500, 100}, 80, vm::Alignment::MiddleRight);
  const vm::Rect r = vm::RectTransform::ScreenAreaOf(panel_->object());
  const InkMap regular = InkOf(*label, "HHH");
  const InkMap heavy = InkOf(*label, "<b>HHH</b>");
  EXPECT_GT(heavy.right - heavy.left, regular.right - regular.left + 4);
  EXPECT_LE(heavy.right, static_cast<int>(r.x + r.width)) << "measured narrower than it is drawn";
  EXPECT_GE(heavy.right, static_cast<int>(r.x + r.width) - 5);
  // The same letters at the same size: cap heights agree, the strokes do not.
  const auto heavyBands = heavy.Bands(), regularBands = regular.Bands();
  ASSERT_EQ(heavyBands.size(), 1u);
  ASSERT_EQ(regularBands.size(), 1u);
  EXPECT_NEAR(heavyBands[0].first - heavyBands[0].second, regularBands[0].first - regularBands[0].second, 1);
}

}  // namespace
