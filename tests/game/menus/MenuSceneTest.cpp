// The shipped menu scene "MAIN": level buttons opened and flashing by the stored progress, the City
// map's lock, the splash shown once a run, the panels walked by taps, and level buttons that start
// their campaign scenes (or say that the game does not have them yet).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GameManager.h"
#include "game/menus/LevelButton.h"
#include "game/menus/SplashScreen.h"
#include "tests/game/menus/MenuScene.h"

namespace {

using vaultmire::LevelButton;
using vaultmire::test::MenuScene;

// Drives the shipped menu scene and checks what a player would see and where each button leads.
// Progress is written to the settings before the menu is opened, then the tests read the look of
// the level buttons or tap through the panels. Taps land on whatever lies on top, so tests that
// tap first wait until the splash has gone. The waits between steps matter, because panels and
// scenes change a moment after the tap. A last fixture runs the same menu on a content folder that
// lacks most level scenes.
std::string GridPath(bool city, int n) {
  return std::string(city ? "Canvas/CityLevels" : "Canvas/ForestLevels") + "/Grid/Level " + std::to_string(n);
}

struct ButtonLook {
  bool numbered;  // its label shows its number: the open look
  bool flashing;
  bool lockShown;
};

class MenuLevels : public MenuScene {
 protected:
  // Reads the look from three places: the first child's text has to begin with the level number,
  // its animator holds the flash flag, and the "Lock" child's own active flag counts even while
  // the panel is hidden.
  ButtonLook Look(bool city, int n) const {
    vm::SceneObject& button = Object(GridPath(city, n));
    const vm::SceneObject& number = button.childObject(0);
    const std::string& text = number.GetComponent<vm::RichTextLabel>()->text;
    return {text.rfind(std::to_string(n), 0) == 0 && !text.empty(), number.GetComponent<vm::Animator>()->GetBool("flash"),
            Object(GridPath(city, n) + "/Lock").activeSelf()};
  }
  std::set<int> Numbered(bool city, int count) const {
    std::set<int> out;
    for (int n = 1; n <= count; ++n)
      if (Look(city, n).numbered) out.insert(n);
    return out;
  }
  std::set<int> Flashing(bool city, int count) const {
    std::set<int> out;
    for (int n = 1; n <= count; ++n)
      if (Look(city, n).flashing) out.insert(n);
    return out;
  }
};

// Both ends are included, and a start above the end gives an empty set.
std::set<int> Range(int from, int to) {
  std::set<int> out;
  for (int n = from; n <= to; ++n) out.insert(n);
  return out;
}

TEST_F(MenuLevels, ButtonsOpenAndFlashByTheStoredProgress) {
  struct Case {
    const char* name;
    // An empty value leaves the key out of the store, as on a fresh install, which is not the same
    // as storing 0.
    std::optional<int> forest, city;
    std::set<int> forestOpen, forestFlash, cityOpen, cityFlash;
    bool cityMapOpen;
  };
  // A stored count of n opens levels 1 to n + 1, and the newest one flashes: 3 opens 1 to 4 and
  // flashes 4. The end of the grid caps this, so 14 Forest or 12 City wins leave nothing to flash.
  // A negative count acts like none. The City map opens at 10 Forest wins, whatever the City
  // count: with -4 and 12 its grid is fully open behind a locked map.
  const Case cases[] = {
      {"fresh install", {}, {}, {1}, {1}, {1}, {1}, false},
      {"three Forest levels won", 3, {}, Range(1, 4), {4}, {1}, {1}, false},
      {"nine: the City still shut", 9, {}, Range(1, 10), {10}, {1}, {1}, false},
      {"ten: the City opens", 10, {}, Range(1, 11), {11}, {1}, {1}, true},
      {"all fourteen: nothing left to flash", 14, 5, Range(1, 14), {}, Range(1, 6), {6}, true},
      {"a hand-edited negative value", -4, 12, {1}, {1}, Range(1, 12), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's progress, which the cases with empty values would otherwise
    // inherit.
    vm::Settings::DeleteAll();
    if (c.forest) vm::Settings::SetInt("ForestLevelsCompleted", *c.forest);
    if (c.city) vm::Settings::SetInt("CityLevelsCompleted", *c.city);
    OpenMenu();
    Frames(2);
    EXPECT_EQ(Numbered(false, 14), c.forestOpen);
    EXPECT_EQ(Flashing(false, 14), c.forestFlash);
    EXPECT_EQ(Numbered(true, 12), c.cityOpen);
    EXPECT_EQ(Flashing(true, 12), c.cityFlash);
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(Look(false, n).lockShown, !c.forestOpen.contains(n)) << "Forest " << n;
    EXPECT_EQ(Object("Canvas/Map/City/Lock").activeSelf(), !c.cityMapOpen);
    EXPECT_EQ(Object("Canvas/Map/City/Text").GetComponent<vm::Animator>()->GetBool("flashMap"), c.cityMapOpen);
  }
}

TEST_F(MenuLevels, EveryLevelButtonStartsItsCampaignSceneByName) {
  OpenMenu();
  Frames(1);
  const vaultmire::GameManager* manager = vaultmire::GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  for (const bool city : {false, true}) {
    const auto& names = city ? manager->levelNamesCity : manager->levelNamesForest;
    for (int n = 1; n <= static_cast<int>(names.size()); ++n) {
      SCOPED_TRACE(GridPath(city, n));
      vm::SceneObject& o = Object(GridPath(city, n));
      const auto& clicks = o.GetComponent<vm::Button>()->onClick;
      // Exactly one handler, so a tap cannot start two scenes, and the index below is valid.
      ASSERT_EQ(clicks.size(), 1u);
      EXPECT_EQ(clicks[0].method, "StartGame");
      EXPECT_EQ(clicks[0].stringArg, names[static_cast<std::size_t>(n - 1)]);
      // The scene name the button works out for itself has to agree with the argument stored in
      // its click.
      EXPECT_EQ(o.GetComponent<LevelButton>()->SceneName(), names[static_cast<std::size_t>(n - 1)]);
    }
  }
  // One past the end of each grid, 14 Forest and 12 City levels, there must be no button.
  EXPECT_FALSE(engine.scene().FindPath(GridPath(false, 15), true));
  EXPECT_FALSE(engine.scene().FindPath(GridPath(true, 13), true));
}

// The panels a player sees after taps, the stacking rule doing the rest.
TEST_F(MenuLevels, TapsWalkThePanelsAndTheLockedCityOnlyShowsItsHint) {
  OpenMenu();
  Seconds(1);
  EXPECT_FALSE(Shown("Canvas/Main/Play")) << "the main buttons wait 2 s";
  // Now 2.5 s in: the main buttons are up, but the splash still lies over them.
  Seconds(1.5f);
  ASSERT_TRUE(Shown("Canvas/Main/Play"));
  Tap("Canvas/Main/Play");  // under the splash until 3 s: the splash takes the tap
  Seconds(0.5f);
  EXPECT_TRUE(Shown("Canvas/Main"));
  Seconds(2);  // the splash is gone at 4 s
  ASSERT_FALSE(engine.scene().FindPath("Canvas/Splash", true));

  struct Step {
    const char* tap;
    bool main, map, city, forest, hint;
  };
  // Panels lie on top of each other, and hiding one uncovers the next, so the grids count as shown
  // while the map covers them. Forest hides the map and the City grid to reach its own. The City
  // tap changes no panel, because nothing is stored and the map is locked.
  const Step steps[] = {
      {"Canvas/Main/Play", false, true, true, true, false},
      {"Canvas/Map/City", false, true, true, true, true},
      {"Canvas/Map/Forest", false, false, false, true, true},
      {"Canvas/ForestLevels/Back", false, true, true, true, true},
      {"Canvas/Map/Back", true, true, true, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tap);
    Tap(s.tap);
    Seconds(0.3f);
    EXPECT_EQ(Shown("Canvas/Main"), s.main);
    EXPECT_EQ(Shown("Canvas/Map"), s.map);
    EXPECT_EQ(Shown("Canvas/CityLevels"), s.city);
    EXPECT_EQ(Shown("Canvas/ForestLevels"), s.forest);
    // Reads the hint's own flag, not its visibility, so it stays true in the Forest step although
    // the map around it is hidden.
    EXPECT_EQ(Object("Canvas/Map/LockedHint").activeSelf(), s.hint);
  }
  Seconds(3);
  EXPECT_FALSE(Object("Canvas/Map/LockedHint").activeSelf()) << "the hint hides itself";
}

TEST_F(MenuLevels, AnOpenCityMapLeadsToItsGridAndBack) {
  // Ten Forest wins are the least that unlock the City.
  vm::Settings::SetInt("ForestLevelsCompleted", 10);
  OpenMenu();
  Seconds(4.5f);
  Tap("Canvas/Main/Play");
  Seconds(0.3f);
  Tap("Canvas/Map/City");
  Seconds(0.3f);
  // Unlike the locked case, the tap now hides the map and leaves the City grid on top.
  EXPECT_FALSE(Shown("Canvas/Map"));
  EXPECT_TRUE(Shown("Canvas/CityLevels"));
  EXPECT_FALSE(Object("Canvas/Map/LockedHint").activeSelf());
  Tap("Canvas/CityLevels/Back");
  Seconds(0.3f);
  EXPECT_TRUE(Shown("Canvas/Map"));
  EXPECT_FALSE(Shown("Canvas/Main"));
}

TEST_F(MenuLevels, TheSplashShowsAtTheFirstMenuOfARunOnly) {
  OpenMenu();
  Frames(1);
  ASSERT_TRUE(Shown("Canvas/Splash"));
  EXPECT_TRUE(vaultmire::SplashScreen::shown());
  Seconds(3.5f);
  // At 3.5 s the splash object still exists; one second later it has been removed.
  EXPECT_TRUE(engine.scene().FindPath("Canvas/Splash", true)) << "fading";
  Seconds(1);
  EXPECT_FALSE(engine.scene().FindPath("Canvas/Splash", true));
  // Into the practice arena and back, as the pause panel's Menu does.
  Tap("Canvas/Main/Practice");
  Seconds(0.5f);
  ASSERT_EQ(engine.scenes().activeSceneName(), "practice");
  vaultmire::GameManager::Instance()->MainMenu();
  Frames(2);
  ASSERT_EQ(engine.scenes().activeSceneName(), "MAIN");
  // Shown throws when the path is missing, so this also proves that the reloaded scene has a
  // splash object and that it is inactive.
  EXPECT_FALSE(Shown("Canvas/Splash")) << "shown once in a run";
  // A real reload of the menu file, too.
  OpenMenu();
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/Splash"));
}

// A content folder with the menu and only the first Forest level's scene.
class MenuWithOneLevel : public vm::test::OwnContentFolder, public MenuScene {
 protected:
  // The content folder is the first base class, so its path exists by the time the engine options
  // need it. The files are copied in afterwards, before a test opens the menu.
  MenuWithOneLevel() : MenuScene(vm::EngineOptions{content.path()}) {
    const std::filesystem::path shipped(VAULTMIRE_CONTENT_DIR);
    for (const char* file : {"scenes/MAIN.json", "textures/menu/lock.png", "audio/weapons/empty.wav"}) {
      // Copying a file does not create its folders.
      std::filesystem::create_directories((content / file).parent_path());
      std::filesystem::copy_file(shipped / file, content / file);
    }
    std::filesystem::create_directories(content / "scenes/forest");
    // An empty scene is enough, since only its presence and its name are tested. The temporary
    // stream closes at the end of the statement, so the file is complete when the menu looks for
    // it.
    std::ofstream(content / "scenes/forest/Forest_First1_NEW.json") << R"({"scene": "Forest_First1_NEW", "objects": []})";
  }
};

TEST_F(MenuWithOneLevel, ALevelWithoutItsSceneSaysSoAndStaysShut) {
  // One win opens level 2 by progress, so if it is shut, the missing scene is the cause.
  vm::Settings::SetInt("ForestLevelsCompleted", 1);
  OpenMenu();
  Frames(1);
  auto* first = Object(GridPath(false, 1)).GetComponent<vm::Button>();
  auto* second = Object(GridPath(false, 2)).GetComponent<vm::Button>();
  EXPECT_TRUE(first->interactable);
  EXPECT_EQ(Object(GridPath(false, 1) + "/Number").GetComponent<vm::RichTextLabel>()->text, "1");
  EXPECT_FALSE(second->interactable) << "Forest_First is not in this content";
  EXPECT_NE(Object(GridPath(false, 2) + "/Number").GetComponent<vm::RichTextLabel>()->text.find(LevelButton::kComingSoon),
            std::string::npos);
  // Level 1 starts its scene 0.3 s after the click.
  Seconds(5);
  Tap("Canvas/Main/Play");
  Seconds(0.3f);
  Tap("Canvas/Map/Forest");
  Seconds(0.3f);
  Tap(GridPath(false, 2));
  // Longer than the 0.3 s start delay, so a scene started by this tap would have shown by now.
  Seconds(0.5f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "MAIN") << "a shut button does nothing";
  Tap(GridPath(false, 1));
  // Still inside the 0.3 s delay; the next 0.2 s passes it.
  Seconds(0.2f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "MAIN");
  Seconds(0.2f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Forest_First1_NEW");
}

}  // namespace
