// The simpler shooter beside an enemy's behaviour and its visible bullets: volleys start only in
// plain view and stop at the next call, bullets leave 3 s in and fly straight, pass through their
// shooter, tell of what they meet and are gone after 4 s.

#include <memory>

#include "engine/core/SceneDescription.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "game/ai/BulletTravel.h"
#include "game/ai/EnemyShot.h"
#include "tests/game/ai/EnemyTest.h"

namespace vaultmire::test {
namespace {

class EnemyShotTest : public EnemyTest {
 protected:
  EnemyShotTest() {
    auto parsed = vm::SceneLoader::ParseTemplateText(
        R"({"template": {"name": "Bullet", "components": [{"type": "BulletTravel", "fields": {"speed": 10}}]}})",
        "Bullet.json", engine.templates());
    EXPECT_TRUE(parsed) << parsed.error();
    bulletTemplate = std::make_unique<vm::ObjectTemplate>("Bullet.json", *parsed);
    targets->targets = {player};
    player->transform().SetPosition({0, 1, 10});
  }

  // An enemy at the origin with a gun at its chest, facing the player.
  EnemyShot& Shooter() {
    EnemyBehaviour& ai = Enemy({0, 0, 0});
    vm::SceneObject& gun = scene.CreateObject("gun");
    gun.transform().SetParent(&ai.transform(), false);
    gun.transform().SetLocalPosition({0, 1, 0.2f});
    auto* shot = ai.object().AddComponent<EnemyShot>();
    shot->gun = &gun;
    shot->bullet = bulletTemplate.get();
    Start(ai);
    return *shot;
  }
  int Bullets() const {
    int n = 0;
    for (const auto& o : scene.objects()) n += o->name() == "Bullet";
    return n;
  }

  std::unique_ptr<vm::ObjectTemplate> bulletTemplate;
};

TEST_F(EnemyShotTest, AVolleyStartsOnlyInPlainViewAndStopsAtTheNextCall) {
  for (const bool walled : {true, false}) {
    SCOPED_TRACE(walled);
    if (walled) Box({0, 1, 5}, {4, 3, 0.3f});
    EnemyShot& shot = Shooter();
    Frames(1);  // its first frame
    shot.Shoot();
    EXPECT_EQ(shot.isShooting, !walled);
    if (!walled) {
      EXPECT_FLOAT_EQ(shot.GetComponent<EnemyBehaviour>()->speed, 0) << "it stands to shoot";
      Seconds(2.9f);
      EXPECT_EQ(Bullets(), 0) << "3 s before the first bullet";
      Seconds(0.2f);
      EXPECT_EQ(Bullets(), 1);
      shot.Shoot();
      EXPECT_FALSE(shot.isShooting);
      EXPECT_FLOAT_EQ(shot.GetComponent<EnemyBehaviour>()->speed, 1);
      Seconds(3);
      EXPECT_EQ(Bullets(), 1) << "stopped";
    }
    shot.object().SetActive(false);
    for (const auto& o : scene.objects())
      if (o->name() == "wall" && o->transform().position().z == 5) o->SetActive(false);
  }
}

TEST_F(EnemyShotTest, ABulletFliesStraightThroughItsShooterTellsOfThePlayerAndIsGoneAfterFourSeconds) {
  player->SetLayer(GameLayers::kPlayer);
  player->AddComponent<vm::BoxCollider>()->size = {1, 2, 1};
  vm::SceneObject& shooter = scene.CreateObject("shooter");
  shooter.AddComponent<vm::BoxCollider>()->size = {1, 3, 1};  // the bullet starts inside it
  vm::SceneObject* bullet = vm::CreateFrom(*bulletTemplate, {0, 1, 0}, vm::QuaternionIdentity());
  ASSERT_NE(bullet, nullptr);
  bullet->GetComponent<BulletTravel>()->shooter = &shooter.transform();
  vm::Ref<vm::SceneObject> alive = bullet;
  vm::LogCapture log;
  Seconds(0.5f);
  EXPECT_NEAR(bullet->transform().position().z, 5, 0.2f);
  EXPECT_FALSE(log.Contains("joujoujou")) << "its shooter is passed in silence";
  Seconds(1);
  int told = 0, rails = 0;
  for (const vm::LogLine& line : log.lines()) {
    told += line.text == "joujoujou";
    rails += line.text == "Touched a rail";
  }
  EXPECT_EQ(told, 1) << "once for the player it passed through";
  EXPECT_EQ(rails, 1);
  Seconds(2.4f);
  EXPECT_TRUE(alive);
  Seconds(0.2f);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace vaultmire::test
