// The frame-time overlay: its lines, the half-second mean they show, and ink in the top-left
// corner only while it is shown.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render-model/Camera.h"
#include "render/FrameStatsPanel.h"
#include "tests/render/OffscreenFixture.h"

namespace {

using vm::render::FrameStatsPanel;

// Pins the exact text of the lines. The 62.5 fps of a 16 ms frame must read 63, while 2.25 ms must
// read 2.2, so the two halves are not rounded alike.
TEST(FrameStatsPanel, LinesNameEachTimingAndLeaveOutTheRateOfAFrameWithNoTime) {
  vm::FrameStats stats{16, 2.25, 0.5, 3.04, 412, 43802};
  EXPECT_EQ(FrameStatsPanel::Lines(stats),
            (std::vector<std::string>{"frame 16.0 ms (63 fps)", "logic 2.2 ms", "physics 0.5 ms", "draw 3.0 ms",
                                      "objects 412", "triangles 43802"}));
  // A frame time of zero has no rate, since 1000 / 0 is no number to show; the line then ends
  // after the milliseconds.
  stats.frameMs = 0;
  EXPECT_EQ(FrameStatsPanel::Lines(stats).front(), "frame 0.0 ms");
}

// Passes the panel's averaged figures through the same formatting, so the tests below compare what
// a player would read.
std::vector<std::string> Shown(const FrameStatsPanel& panel) { return FrameStatsPanel::Lines(panel.shown()); }

TEST(FrameStatsPanel, ShowsTheMeanOfTheFramesCoveringTheLastHalfSecond) {
  FrameStatsPanel panel;
  EXPECT_EQ(Shown(panel).front(), "frame 0.0 ms") << "nothing recorded yet";
  // Sixty frames of 10 ms are 600 ms, more than the window holds. The triangle count is left out
  // of the initialiser and is therefore 0.
  for (int i = 0; i < 60; ++i) panel.Record({10, 2, 1, 3, 100});
  EXPECT_EQ(Shown(panel), (std::vector<std::string>{"frame 10.0 ms (100 fps)", "logic 2.0 ms", "physics 1.0 ms",
                                                   "draw 3.0 ms", "objects 100", "triangles 0"}));
  // A slow frame weighs by its share: it and the 39 frames before it make the half second.
  panel.Record({110, 22, 1, 3, 101});
  // 110 + 39 * 10 is exactly 500 ms over 40 frames: a mean of 12.5 ms, and for the logic (22 + 39
  // * 2) / 40 = 2.5. The object count is the newest frame's, as a mean would still round to 100.
  EXPECT_EQ(Shown(panel), (std::vector<std::string>{"frame 12.5 ms (80 fps)", "logic 2.5 ms", "physics 1.0 ms",
                                                   "draw 3.0 ms", "objects 101", "triangles 0"}));
  // 25 frames of 20 ms fill the 500 ms exactly, so no earlier frame may count any more.
  for (int i = 0; i < 25; ++i) panel.Record({20, 4, 2, 6, 90});
  EXPECT_EQ(Shown(panel), (std::vector<std::string>{"frame 20.0 ms (50 fps)", "logic 4.0 ms", "physics 2.0 ms",
                                                   "draw 6.0 ms", "objects 90", "triangles 0"}))
      << "half a second later the older frames are gone";
}

TEST(FrameStatsPanel, FramesWithNoTimeFillTheRingAndOneLongFrameCoversTheWindowAlone) {
  FrameStatsPanel panel;
  // Frames of 0 ms never add up to half a second, so here only the panel's storage limits how many
  // are kept. The mean must still come out right after a thousand of them.
  for (int i = 0; i < 1000; ++i) panel.Record({0, 1, 0, 0, 5});
  EXPECT_EQ(Shown(panel)[0], "frame 0.0 ms");
  EXPECT_EQ(Shown(panel)[1], "logic 1.0 ms");
  panel.Record({600, 0, 0, 0, 5});
  // 600 ms is longer than the window, so this frame stands alone: 1000 / 600 is 1.67, shown as 2.
  // A logic mean of 0.0 shows that none of the earlier 1 ms frames is mixed in.
  EXPECT_EQ(Shown(panel)[0], "frame 600.0 ms (2 fps)");
  EXPECT_EQ(Shown(panel)[1], "logic 0.0 ms");
}

// The overlay's place: the top-left corner when free, else further down the left edge, else a column
// further right; never over what it keeps clear of while a free place exists.
TEST(FrameStatsPanel, TakesTheFirstPlaceThatCoversNothingItKeepsClearOf) {
  const vm::Vector2 size{200, 150};
  // Rectangles are x, y, width, height with y upwards from the bottom: the button reaches from 610
  // to 700 and so blocks the corner on a screen 720 high.
  const vm::Rect pauseButton{20, 610, 90, 90}, healthBar{130, 656, 300, 24}, stick{70, 60, 260, 260};
  struct Case {
    const char* what;
    std::vector<vm::Rect> clear;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"the pause button", {pauseButton}},
      {"the pause button, the bar and the stick", {pauseButton, healthBar, stick}},
      {"a whole left column", {{0, 0, 300, 720}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vm::Vector2 at = FrameStatsPanel::Place(size, 10, 1280, 720, c.clear);
    const vm::Rect placed{at.x, at.y, size.x, size.y};
    EXPECT_GE(at.x, 10);
    // 710 is the screen height less the margin of 10 that is passed to Place.
    EXPECT_LE(at.y + size.y, 710);
    for (const vm::Rect& r : c.clear) {
      // The comparisons are strict, so rectangles that only share an edge do not count as
      // overlapping.
      const bool overlap = placed.x < r.x + r.width && r.x < placed.x + placed.width && placed.y < r.y + r.height &&
                           r.y < placed.y + placed.height;
      EXPECT_FALSE(overlap) << r.x << "," << r.y;
    }
    // The exact place is fixed only for the free screen: 720 - 10 - 150 = 560. In the other cases
    // any place that keeps the rules will do.
    if (c.clear.empty()) {
      EXPECT_EQ(at, vm::Vector2(10, 560)) << "the corner";
    }
  }
}

class FrameStatsCapture : public vm::render_test::OffscreenFixture {
 protected:
  // Pixels in the screen's top-left quarter that are neither the sky nor the panel's dark backing.
  int InkInTopLeft() {
    const vm::render::CapturedImage& image = capture_->Capture(engine_);
    int ink = 0;
    // Only pixels with both red and green above 128 count. The blue background used below has
    // neither, so it adds nothing to the sum.
    for (int y = 0; y < image.height / 2; ++y)
      for (int x = 0; x < image.width / 2; ++x) ink += image.At(x, y)[0] > 128 && image.At(x, y)[1] > 128;
    return ink;
  }

  vm::Engine engine_;
};

TEST_F(FrameStatsCapture, ShownItWritesInTheTopLeftCornerAndHiddenNothing) {
  StartCapture(640, 360);
  // StartCapture is called from the test body here and not from SetUp, so a skip has to be noticed
  // by hand.
  if (IsSkipped() || HasFatalFailure()) return;
  vm::SceneObject& eye = engine_.scene().CreateObject("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<vm::Camera>()->backgroundColor = vm::Color::blue;
  engine_.Step(1.0 / 60);
  // Zero without the overlay shows that the scene adds no ink of its own, so the count after
  // switching it on is the overlay's alone.
  EXPECT_EQ(InkInTopLeft(), 0);
  capture_->renderer().SetFrameStatsShown(true);
  EXPECT_GT(InkInTopLeft(), 300);
  EXPECT_GT(engine_.frameStats().drawMs, 0) << "the renderer records its own time";
  capture_->renderer().SetFrameStatsShown(false);
  EXPECT_EQ(InkInTopLeft(), 0);
}

}  // namespace
