// The small components level scenes and the menu put on single objects: self-hiding, self-destroying
// and the City map lock.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/levels/CityMapLock.h"
#include "game/levels/ExplosionCleanup.h"
#include "game/levels/DestroyAfterSeconds.h"
#include "game/levels/DestroyAfterWholeSeconds.h"
#include "game/levels/HideAfterDelay.h"

namespace {

class SceneHelpers : public ::testing::Test {
 protected:
  // No settings file is open while these tests run; the progress keys are set and read without
  // one.
  void SetUp() override { vm::Settings::Close(); }
  void TearDown() override { vm::Settings::Close(); }
  // Steps until the clock reaches `seconds` of game time.
  void RunUntil(double seconds) {
    while (vm::Time::timeAsDouble() < seconds - 1e-9) engine.Step(1.0 / 60);
  }
  vm::Scene& scene() { return engine.scene(); }
  vm::Engine engine;
};

// Disabling the object does not cancel a hide that is already pending, so each enabling adds its
// own, three seconds later. Enabled at 0, 2 and 3.1, the banner is hidden at 3, 5 and 6.1.
TEST_F(SceneHelpers, DisableHidesItsObjectTimeSecondsAfterEveryEnabling) {
  vm::SceneObject& banner = scene().CreateObject("Wave");
  banner.AddComponent<vaultmire::HideAfterDelay>();  // enabled at 0: hides at 3
  RunUntil(1);
  banner.SetActive(false);
  RunUntil(2);
  banner.SetActive(true);  // a second hide at 5; the one at 3 still stands
  RunUntil(2.9);
  EXPECT_TRUE(banner.activeSelf());
  RunUntil(3.1);
  EXPECT_FALSE(banner.activeSelf()) << "the first enabling's hide comes first";
  banner.SetActive(true);  // a third, at 6.1
  RunUntil(4.9);
  EXPECT_TRUE(banner.activeSelf());
  RunUntil(5.1);
  EXPECT_FALSE(banner.activeSelf()) << "the second enabling's hide";
  // This enabling at 5.1 would bring a hide only at 8.1, so the one seen by 6.2 must belong to the
  // enabling at 3.1.
  banner.SetActive(true);
  RunUntil(6.0);
  EXPECT_TRUE(banner.activeSelf());
  RunUntil(6.2);
  EXPECT_FALSE(banner.activeSelf());
}

TEST_F(SceneHelpers, DisableWaitsOnScaledTime) {
  vm::SceneObject& flash = scene().CreateObject("KillsText");
  // Adding the component to an active object has already scheduled a hide with the default time,
  // so the new value counts only from the next enabling.
  flash.AddComponent<vaultmire::HideAfterDelay>()->time = 1;
  flash.SetActive(false);
  flash.SetActive(true);  // time is read at each enabling
  vm::Time::SetTimeScale(0.0001f);
  // Ten seconds of steps at this scale advance game time by only a thousandth of a second, far
  // short of the one second needed.
  for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60);
  EXPECT_TRUE(flash.activeSelf()) << "a paused game holds the hide";
  // The scale has to be restored before RunUntil, which loops on game time and would otherwise
  // need thousands of times as many steps.
  vm::Time::SetTimeScale(1);
  RunUntil(1.1);
  EXPECT_FALSE(flash.activeSelf());
}

TEST_F(SceneHelpers, SelfDestroyingObjectsLastTheirTimeFromTheFirstFrame) {
  struct Case {
    const char* name;
    // Sets the time, where a case has one, after AddComponent has returned, so the component must
    // not read it while being added.
    std::function<void(vm::SceneObject&)> add;
    double lifetime;
  };
  const Case cases[] = {
      {"DestroyAfterWholeSeconds", [](vm::SceneObject& o) { o.AddComponent<vaultmire::DestroyAfterWholeSeconds>()->time = 2; }, 2},
      {"DestroyAfterWholeSeconds default", [](vm::SceneObject& o) { o.AddComponent<vaultmire::DestroyAfterWholeSeconds>(); }, 3},
      {"DestroyAfterSeconds", [](vm::SceneObject& o) { o.AddComponent<vaultmire::DestroyAfterSeconds>()->time = 0.5f; }, 0.5},
      {"ExplosionCleanup", [](vm::SceneObject& o) { o.AddComponent<vaultmire::ExplosionCleanup>(); }, 3},
  };
  for (const Case& c : cases) {
    // The cases share one running clock, so each lifetime is measured from its own start.
    const double start = vm::Time::timeAsDouble();
    vm::SceneObject& o = scene().CreateObject(c.name);
    c.add(o);
    // The reference turns false once the object is destroyed, so it can be tested afterwards where
    // the plain reference o could not be used.
    const vm::Ref<vm::SceneObject> ref(o);
    // The window runs from three frames before the lifetime ends to six frames after it, which
    // leaves room for the object to go on a later frame than the exact one.
    RunUntil(start + c.lifetime - 0.05);
    EXPECT_TRUE(ref) << c.name << " went early";
    RunUntil(start + c.lifetime + 0.1);
    EXPECT_FALSE(ref) << c.name << " is still there";
  }
}

// The menu's City map button: lock overlay, button, and a child with the flashing animator.
struct CityButton {
  // These pointers own nothing; the objects belong to the scene and must outlive any use of this
  // struct.
  vm::SceneObject* lock;
  vm::Button* button;
  vm::Animator* glow;
};

// Starts from the locked look, with the lock showing and the button not interactable, so an open
// map can only be the work of CityMapLock.
CityButton MakeCityButton(vm::Scene& scene) {
  vm::SceneObject& lock = scene.CreateObject("Lock");
  vm::SceneObject& city = scene.CreateObject("CityMap");
  city.SetActive(false);  // fields are set before the first enabling, as a scene file does
  // The animator sits on a child of the button's object, not on the object itself.
  vm::SceneObject& glow = scene.CreateObject("Glow", &city.transform());
  auto* button = city.AddComponent<vm::Button>();
  button->interactable = false;
  city.AddComponent<vaultmire::CityMapLock>()->lockImage = vm::Ref<vm::SceneObject>(lock);
  auto* animator = glow.AddComponent<vm::Animator>();
  // This first enabling runs the check, so progress must be stored before the function is called.
  city.SetActive(true);
  return {&lock, button, animator};
}

TEST_F(SceneHelpers, CityMapOpensOnlyAfterForestLevelTen) {
  struct Case {
    const char* name;
    std::function<void()> store;
    bool open;
  };
  // The boundary lies between 9 and 10. A text of "12" does not count as a number, and City
  // progress does not stand in for Forest progress.
  const Case cases[] = {
      {"no key", [] {}, false},
      {"9 completed", [] { vm::Settings::SetInt("ForestLevelsCompleted", 9); }, false},
      {"10 completed", [] { vm::Settings::SetInt("ForestLevelsCompleted", 10); }, true},
      {"all 14 completed", [] { vm::Settings::SetInt("ForestLevelsCompleted", 14); }, true},
      {"a text in the key", [] { vm::Settings::SetString("ForestLevelsCompleted", "12"); }, false},
      {"only City progress", [] { vm::Settings::SetInt("CityLevelsCompleted", 12); }, false},
  };
  for (const Case& c : cases) {
    // Without this the last case would still find a Forest key left by the one before it.
    vm::Settings::DeleteAll();
    c.store();
    // Each case adds another set of objects with the same names to one scene, so the checks use
    // the returned pointers and not a lookup by name.
    const CityButton b = MakeCityButton(scene());
    EXPECT_EQ(b.lock->activeSelf(), !c.open) << c.name;
    EXPECT_EQ(b.button->interactable, c.open) << c.name;
    EXPECT_EQ(b.glow->GetBool("flashMap"), c.open) << c.name;
  }
}

TEST_F(SceneHelpers, CityMapChecksAgainAtEachEnablingAndSkipsWhatIsMissing) {
  const CityButton b = MakeCityButton(scene());
  ASSERT_TRUE(b.lock->activeSelf());
  vm::Settings::SetInt("ForestLevelsCompleted", 10);
  // Storing the key does not itself reopen the map; switching the object off and on is what makes
  // the lock read it again.
  b.button->object().SetActive(false);
  b.button->object().SetActive(true);
  EXPECT_FALSE(b.lock->activeSelf());
  EXPECT_TRUE(b.button->interactable);

  // A bare object: no lock set, no button, no child. Opening touches nothing and does not fail.
  vm::SceneObject& bare = scene().CreateObject("Bare");
  // The key still holds 10 and the object is active, so adding the component goes straight down
  // the opening path with nothing to open.
  bare.AddComponent<vaultmire::CityMapLock>();
  EXPECT_TRUE(bare.activeSelf());
}

}  // namespace
