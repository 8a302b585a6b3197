// A shipped zombie charging the shipped player on the range: it stops at striking distance, its
// capsule never overlaps the player's, and it strikes from there.

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/player/PlayerHealth.h"
#include "game/pools/LevelPool.h"
#include "tests/game/player/WeaponsRange.h"

namespace vaultmire::test {
namespace {

float FlatDistance(vm::Vector3 a, vm::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float Radius(const vm::CapsuleMover& capsule) {
  const vm::Vector3 scale = capsule.transform().lossyScale();
  return capsule.radius * std::max(std::abs(scale.x), std::abs(scale.z));
}

// How near any collider of the enemy, its capsule or a body part, comes to the axis of the player's
// capsule (sampled along it): less than the player's radius is inside the player.
float NearestToAxis(const vm::SceneObject& enemy, const vm::CapsuleMover& players) {
  const vm::Vector3 middle = players.transform().TransformPoint(players.center);
  const float half = players.height / 2 - players.radius;
  float nearest = 1000;
  for (const vm::Collider* part : enemy.GetComponentsInChildren<vm::Collider>()) {
    for (int i = 0; i <= 8; ++i) {
      const vm::Vector3 onAxis = middle + vm::Vector3(0, half * (i / 4.0f - 1), 0);
      nearest = std::min(nearest, vm::Distance(part->ClosestPoint(onAxis), onAxis));
    }
  }
  return nearest;
}

TEST(EnemyCharge, AChargingZombieStopsAtStrikingDistanceWithoutOverlappingThePlayer) {
  for (const float speed : {1.0f, 3.0f, 5.0f}) {  // charging at 2, 4 and 6 m/s
    SCOPED_TRACE(speed);
    WeaponsRange range;
    range.Start({GunType::pistol});
    vm::SceneObject& player = *range.level.Find("Player");
    const vm::Vector3 start = player.transform().position();
    vm::SceneObject* zombie = LevelPool::Instance()->GiveZombie(start + vm::Vector3(0.3f, -1, 12), vm::Euler(0, 180, 0), 0);
    ASSERT_NE(zombie, nullptr);
    EnemyBehaviour& ai = *zombie->GetComponent<EnemyBehaviour>();
    ai.SetPanicSpeed(1, 1);
    ai.SetRangeOfSightSqr(500, 900);
    ai.SetIdleTime(0, 0);
    ai.OnCreate(speed, 0);
    ai.SetFollowPlayer(1);  // hunts the player from the start
    const vm::CapsuleMover& own = *zombie->GetComponent<vm::CapsuleMover>();
    const vm::CapsuleMover& players = *player.GetComponent<vm::CapsuleMover>();
    const float touching = Radius(own) + Radius(players);
    const float striking = std::sqrt(ai.attackRange);  // from its eyes to the player's middle
    PlayerHealth& health = *player.GetComponent<PlayerHealth>();

    float closest = 1000, nearestPart = 1000;
    float attackingAt = -1;  // how far off it stood when its attack began
    float furthestWhileAttacking = 0, nearestWhileAttacking = 1000;
    for (int frame = 0; frame < 60 * 8; ++frame) {
      range.level.Frames(1);
      const float gap = FlatDistance(zombie->transform().position(), player.transform().position());
      closest = std::min(closest, gap);
      nearestPart = std::min(nearestPart, NearestToAxis(*zombie, players));
      if (!ai.InState<&EnemyBehaviour::Attack>()) continue;
      if (attackingAt < 0) attackingAt = gap;
      furthestWhileAttacking = std::max(furthestWhileAttacking, gap);
      nearestWhileAttacking = std::min(nearestWhileAttacking, gap);
    }
    EXPECT_GT(closest, touching) << "its capsule overlapped the player's";
    EXPECT_GT(nearestPart, Radius(players)) << "its body reached into the player's capsule";
    ASSERT_GE(attackingAt, 0) << "it never came to strike";
    EXPECT_LE(attackingAt, striking);
    EXPECT_GT(nearestWhileAttacking, striking - 0.25f) << "it walked on past striking distance";
    EXPECT_LT(furthestWhileAttacking - nearestWhileAttacking, 0.05f) << "it stands still to strike";
    EXPECT_LT(health.health, health.maxHealth) << "its strikes land from there";
    EXPECT_NEAR(player.transform().position().x, start.x, 1e-3f) << "nothing pushed the player";
    EXPECT_NEAR(player.transform().position().z, start.z, 1e-3f);
  }
}

}  // namespace
}  // namespace vaultmire::test
