// The analytics events the menu and the level interface send, read back from a sink and from the
// local file, which record the same events in the same order.

#include "game/menus/AnalyticsEvents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelController.h"
#include "tests/game/menus/MenuScene.h"

namespace {

using vaultmire::AnalyticsEvents;
using Values = vm::AnalyticsValues;

// Records the analytics events that taps, the pause slider and the game manager cause, and
// compares their names, values and order with what is expected. The fixture registers one sink
// with the engine's analytics module before each test, and the sink appends each event it hears to
// a vector. The tests read that vector, and one of them also reads the names from the local file.
// Values gathered by an events component travel with its later events, so the order of the steps
// decides what each event carries.
struct RecordingSink : vm::AnalyticsSink {
  void OnEvent(const vm::AnalyticsEvent& event) override { events.push_back(event); }
  std::vector<vm::AnalyticsEvent> events;
};

class AnalyticsHooks : public vaultmire::test::MenuScene {
 protected:
  void SetUp() override {
    MenuScene::SetUp();
    engine.GetOrCreateModule<vm::Analytics>().AddSink(sink);
    // The opener keeps the link in a vector, so the rate button's target can be compared.
    vm::Application::SetUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return vm::Status::Ok();
    });
  }
  void TearDown() override {
    // The sink is a member of this fixture and is destroyed before the engine in the base class,
    // so it has to be unregistered first. The opener below captures this fixture and is cleared
    // for the same reason.
    engine.GetOrCreateModule<vm::Analytics>().RemoveSink(sink);
    vm::Application::SetUrlOpener(nullptr);
    MenuScene::TearDown();
  }
  // The names in the local file, in order.
  std::vector<std::string> FileNames() const {
    // One JSON object per line; a file that cannot be opened gives an empty list.
    std::vector<std::string> names;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    return names;
  }

  RecordingSink sink;
  std::vector<std::string> opened;
};

struct Sent {
  std::string name;
  Values values;
};

TEST_F(AnalyticsHooks, MenuAndLevelControlsSendTheirEvents) {
  OpenMenu();
  // The wait takes the test past the splash, which would take the taps, and sets the 5 seconds
  // expected with ClickedPlay.
  Seconds(5);
  Tap("Canvas/Main/Rate");
  Tap("Canvas/Main/Play");
  Seconds(0.3f);
  Tap("Canvas/Map/Back");
  Seconds(0.3f);
  Tap("Canvas/Main/Practice");
  Seconds(0.5f);
  ASSERT_EQ(engine.scenes().activeSceneName(), "practice");
  Frames(2);
  Tap("Canvas/PauseButton");
  Object("Canvas/PausePanel/Sensitivity/Slider").GetComponent<vm::Slider>()->SetValue(7.5f);
  Tap("Canvas/PausePanel/Resume");
  // A lost City level 3, whatever ended it.
  auto* level = engine.scene().FindComponent<vaultmire::LevelController>();
  ASSERT_NE(level, nullptr);
  // The practice arena is level 0, so the level is renumbered by hand to give the report a
  // campaign number.
  level->levelNumber = 3;
  level->isCity = true;
  vaultmire::GameManager::Instance()->GameOver();

  // Back, Practice and Resume send nothing, so eight actions give five events. PlayerKilled still
  // carries the 7.5 from the slider, and City level 3 is reported as 14 + 3 = 17.
  const std::vector<Sent> expected{
      {"ClickedRate", {}},
      {"ClickedPlay", {{"time_spent_in_menu", 5}}},
      {"PauseMenuOpened", {}},
      {"SensChanged", {{"new_sens_value", 7.5f}}},  // the level's own component: the menu's values stay there
      {"PlayerKilled", {{"new_sens_value", 7.5f}, {"current_level", 17}}},
  };
  // Sizes must match before the loop indexes both lists.
  ASSERT_EQ(sink.events.size(), expected.size());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(sink.events[i].name, expected[i].name);
    EXPECT_EQ(sink.events[i].values, expected[i].values);
    names.push_back(expected[i].name);
  }
  EXPECT_EQ(FileNames(), names) << "the local file has what the sink heard";
  EXPECT_EQ(opened, std::vector<std::string>{std::string(vaultmire::GameManager::kRateLink)});
}

TEST_F(AnalyticsHooks, LevelEventsCountCityLevelsAfterTheForestAndKeepEarlierValues) {
  vm::SceneObject& o = engine.scene().CreateObject("Events");
  auto* events = o.AddComponent<AnalyticsEvents>();
  struct Case {
    // A member pointer lets one table drive both the died and the completed event.
    void (AnalyticsEvents::*send)(int, bool);
    int level;
    bool city;
    const char* name;
    int campaignLevel;
  };
  // Forest numbers stay as they are and City numbers go up by the 14 Forest levels: City 12
  // becomes 26.
  const Case cases[] = {
      {&AnalyticsEvents::PlayerDiedEvent, 3, true, "PlayerKilled", 17},
      {&AnalyticsEvents::PlayerDiedEvent, 3, false, "PlayerKilled", 3},
      {&AnalyticsEvents::LevelCompletedEvent, 14, false, "LevelCompleted", 14},
      {&AnalyticsEvents::LevelCompletedEvent, 12, true, "LevelCompleted", 26},
  };
  Seconds(2);
  // Stores the 2 seconds that the later level events are expected to repeat, while current_level
  // is replaced by each case.
  events->ClickedPlay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::to_string(c.campaignLevel));
    (events->*c.send)(c.level, c.city);
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.back().name, c.name);
    EXPECT_EQ(sink.events.back().values, (Values{{"current_level", c.campaignLevel}, {"time_spent_in_menu", 2}}));
  }
  events->ClickedRate();
  EXPECT_TRUE(sink.events.back().values.empty()) << "sent without the values";
}

TEST_F(AnalyticsHooks, AWonLevelIsReportedOnceAndNotAfterAGameOver) {
  OpenMenu();
  // Past the splash, which would otherwise take the tap on Practice.
  Seconds(4.5f);
  Tap("Canvas/Main/Practice");
  Seconds(0.5f);
  ASSERT_EQ(engine.scenes().activeSceneName(), "practice");
  Frames(2);
  vaultmire::GameManager* manager = vaultmire::GameManager::Instance();
  manager->LevelCompleted();
  manager->LevelCompleted();
  manager->GameOver();
  // The first result wins: the second completion and the game over add nothing.
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].name, "LevelCompleted");
  EXPECT_EQ(sink.events[0].values, (Values{{"current_level", 0}})) << "the practice arena is level 0";

  ASSERT_TRUE(engine.scenes().LoadSceneNow("practice").ok());
  Frames(2);
  // The manager is fetched again, because the pointer above belongs to the scene before the
  // reload.
  vaultmire::GameManager::Instance()->GameOver();
  vaultmire::GameManager::Instance()->LevelCompleted();
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[1].name, "PlayerKilled");
}

}  // namespace
