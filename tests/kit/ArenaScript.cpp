/*
 * Plans a single call from the first frame, and that call hands out one pooled enemy per entry of
 * enemyTypes. Needs and SendEnemies read the same list, so the types declared are the types
 * requested.
 */
#include "tests/kit/ArenaScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/ai/EnemyBehaviour.h"
#include "game/pools/LevelPool.h"

namespace vaultmire::test {

LevelScriptNeeds ArenaScript::Needs() const {
  LevelScriptNeeds needs;
  for (int type : enemyTypes) needs.EnemyType(type);
  return needs;
}

void ArenaScript::OnFirstFrame() { CallLater<&ArenaScript::SendEnemies>(startAfter); }

void ArenaScript::SendEnemies() {
  for (int type : enemyTypes) CheckEnemyRequest(type);
  const std::vector<vm::SceneObject*> points = vm::Engine::Current().scene().FindAllWithTag("Respawn");
  LevelPool* pool = LevelPool::Instance();
  // The modulo in the loop needs at least one point. Without points or a pool nothing is sent and
  // started stays at 0.
  if (points.empty() || !pool) return;
  for (std::size_t i = 0; i < enemyTypes.size(); ++i) {
    // Wraps round the points: with three of them, enemies 0 to 4 go to points 0, 1, 2, 0, 1.
    const vm::Transform& at = points[i % points.size()]->transform();
    vm::SceneObject* enemy = pool->GiveZombie(at.position(), at.rotation(), enemyTypes[i]);
    EnemyBehaviour* ai = enemy ? enemy->GetComponent<EnemyBehaviour>() : nullptr;
    // An enemy the pool did not give, or one without EnemyBehaviour, is left out of both counters,
    // so the wave does not count it.
    if (!ai) continue;
    ai->SetPanicSpeed(panicSpeedMin, panicSpeedMax);
    ai->SetHealth(healthMultiplier);
    ai->SetRangeOfSightSqr(sightRangeMin, sightRangeMax);
    ai->SetEscapeProbability(escapeProb);
    ai->SetFightProbability(fightProb);
    ai->SetRetaliationRAdiusSqr(retaliationRad);
    ai->SetIdleTime(minIdle, maxIdle);
    ai->OnCreate(vm::Random::Range(speedMin, speedMax), kills);
    ai->SetFollowPlayer(huntProb);
    ++started;
    ++enemiesThisWave;
  }
}

VM_REGISTER_COMPONENT_ON_DEMAND(ArenaScript, RegisterArenaScript) {
  c.BaseClass<vaultmire::LevelController>();
  c.Field<&ArenaScript::enemyTypes>("enemyTypes");
  c.Field<&ArenaScript::startAfter>("startAfter");
  c.Method<&ArenaScript::SendEnemies>("SendEnemies");
}

}  // namespace vaultmire::test
