// The tutorial panel over a first level: the highlight cycle and the hand-over to the level script
// (a probe that records when the two calls by name reached it).

#include "game/menus/TutorialPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/TextLabel.h"
#include "game/player/ScopeSway.h"
#include "tests/game/core/GameFixture.h"
#include "tests/kit/FirstLevelProbe.h"
#include "tests/kit/TestKit.h"

namespace vaultmire::test {
namespace {

// Builds a level by hand around one TutorialPanel: a probe in place of the level script, a camera
// with sway, a crosshair, a caption, a shield, a reward button and nine highlights. The tests move
// the clock forward with Seconds and read the objects' active flags and the caption text. Left
// alone, the panel cycles its highlights; after SetStarted it closes itself and calls the probe,
// which keeps the times at which the calls arrived.
struct TutorialLevel : GameFixture {
  explicit TutorialLevel(bool isCity) : GameFixture({.quietLog = true}) {
    TestKit::Register();
    vm::Scene& scene = engine.scene();
    probe = scene.CreateObject("Game Manager").AddComponent<FirstLevelProbe>();
    probe->isCity = isCity;
    sway = scene.CreateObject("Main Camera").AddComponent<ScopeSway>();
    // The sway starts disabled and the reward button hidden, so finding them on at the end proves
    // that the hand-over switched them on.
    sway->SetEnabled(false);
    cross = &scene.CreateObject("Cross");
    vm::SceneObject& caption = scene.CreateObject("Caption");
    label = caption.AddComponent<vm::TextLabel>();
    shield = &scene.CreateObject("Shield");
    reward = &scene.CreateObject("Reward button");
    reward->SetActive(false);
    panelObject = &scene.CreateObject("Tutorial");
    panel = panelObject->AddComponent<TutorialPanel>();
    panel->caption = &caption;
    // Both vectors hold the same objects in the same order, so the index from Showing is also the
    // panel's own highlight index.
    for (int i = 0; i < 9; ++i) {
      highlights.push_back(&scene.CreateObject("Highlight " + std::to_string(i)));
      highlights.back()->SetActive(false);
      panel->highlights.emplace_back(highlights.back());
    }
    panel->crosshair = cross;
    panel->shield = shield;
    panel->rewardButton = reward;
  }
  // The one highlight showing, or -1.
  int Showing() const {
    // A second active highlight turns the result into -2, and further ones keep it there, so an
    // overlap can't pass for a single highlight or for none.
    int showing = -1;
    for (std::size_t i = 0; i < highlights.size(); ++i)
      if (highlights[i]->activeSelf()) showing = showing == -1 ? static_cast<int>(i) : -2;
    return showing;
  }

  FirstLevelProbe* probe;
  ScopeSway* sway;
  vm::SceneObject* cross;
  vm::TextLabel* label;
  vm::SceneObject* shield;
  vm::SceneObject* reward;
  vm::SceneObject* panelObject;
  TutorialPanel* panel;
  std::vector<vm::SceneObject*> highlights;
};

TEST(TutorialPanel, CaptionsCycleThroughTheNineHighlightsEvery27Seconds) {
  TutorialLevel level(false);
  level.Seconds(0.5f);
  EXPECT_FALSE(level.cross->activeSelf()) << "the crosshair hides under the panel";
  EXPECT_EQ(level.Showing(), -1) << "nothing in the first second";
  const std::vector<std::string> expected(TutorialPanel::kCaptions.begin(), TutorialPanel::kCaptions.end());
  for (int lap = 0; lap < 2; ++lap)
    for (int i = 0; i < 9; ++i) {
      // Mid-way through highlight i of this lap: 1 s, then 3 s each.
      const float at = 1.0f + 27.0f * static_cast<float>(lap) + 3.0f * static_cast<float>(i) + 1.5f;
      // Stepping by the distance to an absolute time keeps frame rounding from adding up over two
      // laps. For lap 1, highlight 2, the target is 1 + 27 + 6 + 1.5 = 35.5 s.
      level.Seconds(at - vm::Time::time());
      EXPECT_EQ(level.Showing(), i) << "lap " << lap;
      EXPECT_EQ(level.label->text, expected[static_cast<std::size_t>(i)]) << "lap " << lap;
    }
}

TEST(TutorialPanel, PastTheCaptionTableTheCaptionBeforeStays) {
  // Index 8 is the last entry in the table. Index 9 is past it and returns the second argument,
  // which is ignored for indices inside the table.
  EXPECT_EQ(TutorialPanel::CaptionFor(8, "x"), "Friend's health");
  EXPECT_EQ(TutorialPanel::CaptionFor(9, "Friend's health"), "Friend's health");
  EXPECT_EQ(TutorialPanel::CaptionFor(0, "Friend's health"), "Movement joystick");
}

// The task shows 1 s after the press on both maps; a City level starts 0.5 s after it, a Forest one 3 s.
TEST(TutorialPanel, TheStartHandsOverWithTheMapsDelays) {
  // A press at 10.2 s comes while the fourth highlight shows (1 + 3 x 3 = 10 s), and one at 0.4 s
  // comes before the first has appeared.
  const struct {
    bool isCity;
    float pressAt;
    float startAfter;
  } cases[] = {{true, 10.2f, 0.5f}, {false, 10.2f, 3.0f}, {true, 0.4f, 0.5f}, {false, 0.4f, 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.isCity ? "City" : "Forest") + ", pressed at " + std::to_string(c.pressAt));
    TutorialLevel level(c.isCity);
    level.Seconds(c.pressAt);
    // Delays are measured from the clock's own reading, as whole frames may not land exactly on
    // pressAt.
    const float pressed = vm::Time::time();
    level.panel->SetStarted();
    // Four seconds outlasts the longest delay. The Forest start comes at 3 s, after the panel has
    // gone inactive, so that call must not depend on the panel still being active.
    level.Seconds(4);
    EXPECT_NEAR(level.probe->taskShownAt - pressed, 1.0f, 0.02f);
    EXPECT_NEAR(level.probe->startedAt - pressed, c.startAfter, 0.02f);
    EXPECT_EQ(level.Showing(), -1);
    EXPECT_FALSE(level.label->object().activeSelf());
    EXPECT_FALSE(level.shield->activeSelf());
    EXPECT_TRUE(level.cross->activeSelf());
    EXPECT_TRUE(level.sway->enabled()) << "the view sways again";
    EXPECT_FALSE(level.panelObject->activeSelf()) << "gone 1.6 s after the press";
    EXPECT_TRUE(level.reward->activeSelf());
  }
}

}  // namespace
}  // namespace vaultmire::test
