/*
 * Checks how a count of lives and a row of icons move together as damage comes in, and that either
 * can run out without upsetting the other. Each test builds its own engine, puts the component on
 * a bare object and calls its methods directly, so the results are read without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/allies/AttackTargets.h"

namespace {

TEST(AttackTargets, InjuriesHideIconsFromIndexIDownAndNeverRunPastTheRow) {
  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  auto* civilians = scene.CreateObject("Game Manager").AddComponent<vaultmire::AttackTargets>();
  vm::SceneObject& icon0 = scene.CreateObject("Life 0");
  vm::SceneObject& icon1 = scene.CreateObject("Life 1");
  civilians->lives = {&icon0, &icon1};
  civilians->civilianLives = 5;  // more lives than icons
  civilians->InjectDamage(1);
  EXPECT_FALSE(icon1.activeSelf());
  EXPECT_TRUE(icon0.activeSelf());
  civilians->InjectDamage(1);
  EXPECT_FALSE(icon0.activeSelf());
  civilians->InjectDamage(1);  // no icon left: only the count drops
  civilians->InjectDamage(1);
  // Four calls take 5 down to 1, although the second call had already used up the two icons.
  EXPECT_EQ(civilians->civilianLives, 1);
  EXPECT_EQ(vaultmire::AttackTargets::Instance(), civilians);
}

TEST(AttackTargets, NoLivesLeftChangesNothing) {
  vm::Engine engine;
  auto* civilians = engine.scene().CreateObject("Game Manager").AddComponent<vaultmire::AttackTargets>();
  vm::SceneObject& icon = engine.scene().CreateObject("Life");
  // One icon fills both slots, so a hide at index 0 or index 1 would show in the last check.
  civilians->lives = {&icon, &icon};
  civilians->civilianLives = 0;
  civilians->InjectDamage(1);
  EXPECT_EQ(civilians->civilianLives, 0);
  EXPECT_EQ(civilians->i, 1);
  EXPECT_TRUE(icon.activeSelf());
}

TEST(AttackTargets, DeactivateHidesTheFirstIconAndAnEmptyRowIsLeftAlone) {
  vm::Engine engine;
  auto* civilians = engine.scene().CreateObject("Game Manager").AddComponent<vaultmire::AttackTargets>();
  civilians->Deactivate();  // no icons: nothing to hide
  vm::SceneObject& first = engine.scene().CreateObject("Life 0");
  vm::SceneObject& second = engine.scene().CreateObject("Life 1");
  civilians->lives = {&first, &second};
  // Index 0 is hidden here, whereas damage to a row of two begins at index 1.
  civilians->Deactivate();
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(civilians->civilianLives, 3) << "no life is taken";
}

}  // namespace
