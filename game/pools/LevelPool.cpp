#include "game/pools/LevelPool.h"

#include "engine/physics/RigidBody.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/CachedComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/physics/PhysicsWorld.h"

namespace vaultmire {

namespace {

constexpr float kFreeTolerance = 9.99999944e-11f;  // squared distance that still counts as equal
constexpr float kBloodLife = 1.0f;
constexpr float kTracerLife = 0.02f;
constexpr float kSniperLineLife = 0.1f;
constexpr float kGroundShotLife = 1.0f;

// Float steps from `v`, `steps` of them along each axis (negative: downwards).
float StepFloat(float v, int steps) {
  const float toward = steps < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  for (int i = steps < 0 ? -steps : steps; i > 0; --i) v = std::nextafter(v, toward);
  return v;
}

// The local positions a few float steps around `base`, for one whose world reading is exact.
bool SearchExactLocal(vm::Transform& t, vm::Vector3 base) {
  constexpr int kReach = 3;
  for (int x = -kReach; x <= kReach; ++x)
    for (int y = -kReach; y <= kReach; ++y)
      for (int z = -kReach; z <= kReach; ++z) {
        t.SetLocalPosition({StepFloat(base.x, x), StepFloat(base.y, y), StepFloat(base.z, z)});
        if (LevelPool::IsParked(t)) return true;
      }
  t.SetLocalPosition(base);
  return false;
}

}  // namespace

LevelPool* LevelPool::Instance() {
  vm::Engine* engine = vm::Engine::CurrentOrNull();
  return engine ? vm::FindCachedComponent<LevelPool>(*engine) : nullptr;
}

bool LevelPool::IsParked(const vm::Transform& t) {
  const vm::Vector3 d = t.position() - poolLoc;
  return d.x * d.x + d.y * d.y + d.z * d.z < kFreeTolerance;
}

void LevelPool::Park(vm::Transform& t) {
  t.SetPosition(poolLoc);
  const vm::Transform* parent = t.parent();
  if (!parent || IsParked(t)) return;  // at the root the local position is the world one: exact
  // Under a turned or scaled parent the round trip loses a few float steps, and at 999 one step is
  // wider than the free test's tolerance. Correct the remainder, then try the nearest floats.
  for (int i = 0; i < 3 && !IsParked(t); ++i) {
    const vm::Vector3 error = poolLoc - t.position();
    t.SetLocalPosition(t.localPosition() + parent->InverseTransformDirection(error) / parent->lossyScale());
  }
  if (IsParked(t) || SearchExactLocal(t, t.localPosition())) return;
  // No float under this parent reads back exactly: park at the root, where it always does, so a
  // parked object is never taken for one in use.
  t.SetParent(nullptr);
  t.SetPosition(poolLoc);
}

void LevelPool::OnFirstFrame() { Fill(); }

void LevelPool::Fill() {
  _transform = &transform();
  zombieLists.assign(enemyTemplates.size(), {});
  CreateInto(grenadeBoxTemplate, grenadeBoxes);
  for (int i = 0; i < kAmmoboxCount; ++i) {
    CreateInto(ammoBoxTemplate, ammoboxes);
    CreateInto(sniperBulletLineTemplate, sniperLines);
  }
  for (int i = 0; i < kEffectCount; ++i) {
    CreateInto(gunBloodTemplate, gunBloods);
    CreateInto(bulletLineEnemyTemplate, bulletLinesEnemy);
    CreateInto(bulletLineFriendTemplate, bulletLinesFriend);
    CreateInto(groundShotTemplate, groundShots);
    CreateInto(grenadeTemplate, grenades);
    for (std::size_t type = 0; type < enemyTemplates.size(); ++type) {
      CreateInto(enemyTemplates[type], zombieLists[type]);
      if (!zombieLists[type].empty()) HoldOutOfPlay(zombieLists[type].back().Get());
    }
  }
  FillGore();
}

void LevelPool::FillGore() {
  gorePools.clear();
  gorePools.reserve(goreTemplates.size());
  for (const vm::ObjectTemplate* prefab : goreTemplates) {
    if (!prefab) continue;
    gorePools.emplace_back(*prefab);
    gorePools.back().Fill(kGoreCount, *_transform);
  }
}

void LevelPool::CreateInto(const vm::ObjectTemplate* prefab, Pool& pool) {
  if (!prefab) return;  // an unset template leaves its kind empty: every request is refused
  AddToPool(vm::CreateFrom(*prefab, poolLoc, vm::Quaternion(1, 0, 0, 0)), pool);
}

void LevelPool::AddToPool(vm::SceneObject* go, Pool& pool) {
  if (!go) return;  // a broken template was logged by the loader
  go->transform().SetParent(_transform);
  Park(go->transform());
  pool.emplace_back(&go->transform());
  pool.free.push_back(1);
}

vm::Transform* LevelPool::TakeFree(Pool& pool, std::string_view kind, int type) {
  for (std::size_t i = 0; i < pool.size(); ++i) {
    vm::Transform* t = pool[i].Get();
    // Destroyed by someone else (an escaping enemy takes its blood bursts along): one fewer.
    if (!t || t->object().destroyRequested() || !pool.free[i]) continue;
    pool.free[i] = 0;
    return t;
  }
  if (type >= 0)
    vm::Trace::Write("poolRefused", {{"kind", kind}, {"type", type}});
  else
    vm::Trace::Write("poolRefused", {{"kind", kind}});
  return nullptr;
}

void LevelPool::GiveGunBlood(vm::Vector3 pos, vm::Quaternion rot, vm::Transform* parent, int gun) {
  vm::Transform* t = TakeFree(gunBloods, "gunBloods");
  if (!t) return;
  t->SetPosition(pos);
  t->SetRotation(rot);
  t->SetParent(parent);  // follows the body it hit
  if (auto* ps = t->object().GetComponent<vm::ParticleSystem>()) {
    if (gun == 0) {
      ps->Stop();
      ps->Clear();
      ps->Play();
    } else if (gun == 2) {
      ps->Emit(4);
    }
  }
  StartRoutine(PutToPool(t, kBloodLife));
}

void LevelPool::GiveTracer(Pool& pool, std::string_view kind, vm::Vector3 pos, vm::Quaternion rot,
                                      float life) {
  vm::Transform* t = TakeFree(pool, kind);
  if (!t) return;
  t->SetPositionAndRotation(pos, rot);
  StartRoutine(PutToPool(t, life));
}

void LevelPool::GiveBulletLineEnemy(vm::Vector3 pos, vm::Quaternion rot) {
  GiveTracer(bulletLinesEnemy, "bulletLinesEnemy", pos, rot, kTracerLife);
}

void LevelPool::GiveBulletLineFriend(vm::Vector3 pos, vm::Quaternion rot) {
  GiveTracer(bulletLinesFriend, "bulletLinesFriend", pos, rot, kTracerLife);
}

void LevelPool::GiveSniperLine(vm::Vector3 pos, vm::Quaternion rot) {
  GiveTracer(sniperLines, "sniperLines", pos, rot, kSniperLineLife);
}

void LevelPool::GiveGroundShot(vm::Vector3 pos, vm::Quaternion rot) {
  vm::Transform* t = TakeFree(groundShots, "groundShots");
  if (!t) return;
  t->SetPositionAndRotation(pos, rot);
  if (auto* ps = t->object().GetComponent<vm::ParticleSystem>()) ps->Emit(1);
  StartRoutine(PutToPool(t, kGroundShotLife));
}

vm::RigidBody* LevelPool::GiveGrenade(vm::Vector3 pos) {
  vm::Transform* t = TakeFree(grenades, "grenades");
  if (!t) return nullptr;
  t->SetPosition(pos);
  t->SetLocalEulerAngles({0, 0, 0});
  // The grenade hands itself back through StartPutPool once it has gone off.
  t->object().SendMessage("DetonateGreande");
  return t->object().GetComponent<vm::RigidBody>();  // for the thrower to push
}

void LevelPool::GiveBox(Pool& pool, std::string_view kind, vm::Vector3 pos) {
  vm::Transform* t = TakeFree(pool, kind);
  if (!t) return;
  t->SetPosition(pos);
  t->object().SendMessage("AmmoGiven");  // the box starts its spin and life time, and returns itself
}

void LevelPool::GiveAmmobox(vm::Vector3 pos) { GiveBox(ammoboxes, "ammoboxes", pos); }

void LevelPool::GiveGrenadebox(vm::Vector3 pos) { GiveBox(grenadeBoxes, "grenadeBoxes", pos); }

bool LevelPool::GiveGore(const vm::ObjectTemplate& prefab, vm::Vector3 pos, vm::Quaternion rot,
                                    vm::Transform* parent) {
  for (std::size_t i = 0; i < gorePools.size(); ++i) {
    if (gorePools[i].prefab() != &prefab) continue;
    const std::optional<GorePool::Ticket> ticket = gorePools[i].Lend(pos, rot, parent);
    if (!ticket) return false;  // every copy destroyed
    if (gorePools[i].life() != GorePool::kStaysOut) StartRoutine(HandBackGore(i, *ticket));
    return true;
  }
  return false;
}

// Timed as GoreRemoval times a made copy: from the frame after it appears, and gone after that
// frame's drawing.
vm::Routine LevelPool::HandBackGore(std::size_t pool, GorePool::Ticket ticket) {
  co_await vm::NextFrame{};
  co_await vm::WaitSeconds{gorePools[pool].life()};
  co_await vm::EndOfFrame{};
  gorePools[pool].HandBack(ticket);
}

vm::SceneObject* LevelPool::GiveZombie(vm::Vector3 pos, vm::Quaternion rot, int type) {
  if (type < 0 || static_cast<std::size_t>(type) >= zombieLists.size()) {
    vm::Log::Error("GiveZombie: no enemy type " + std::to_string(type) + " (the pool has " +
                   std::to_string(zombieLists.size()) + ")");
    return nullptr;
  }
  vm::Transform* t = TakeFree(zombieLists[static_cast<std::size_t>(type)], "zombieLists", type);
  if (!t) return nullptr;
  vm::SceneObject& go = t->object();
  vm::PhysicsWorld::Of(go.scene().engine()).Release(*t);
  if (!go.activeSelf()) go.SetActive(true);
  t->SetParent(nullptr);
  t->SetPositionAndRotation(pos, rot);
  return &go;
}

namespace {

// Counts the entries that still exist and, with freeOnly, are free.
int CountLive(const LevelPool::Pool& pool, bool freeOnly) {
  int n = 0;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const vm::Transform* t = pool[i].Get();
    if (t && !t->object().destroyRequested() && (!freeOnly || pool.free[i])) ++n;
  }
  return n;
}

}  // namespace

int LevelPool::FreeZombies(int type) const {
  if (type < 0 || static_cast<std::size_t>(type) >= zombieLists.size()) return 0;
  return CountLive(zombieLists[static_cast<std::size_t>(type)], true);
}

int LevelPool::ZombiesOfType(int type) const {
  if (type < 0 || static_cast<std::size_t>(type) >= zombieLists.size()) return 0;
  return CountLive(zombieLists[static_cast<std::size_t>(type)], false);
}

void LevelPool::PutZombieBack(vm::Transform* t) {
  if (t) Return(*t, _transform ? _transform : &transform());
}

// An enemy made for the pool stays out of physics until it is first given: hundreds of limbs placed
// at the parking spot in one step were tested against each other there, a hitch the frame after a
// load. One put back after a death is left in the world as it was: holding those out too changed
// Bullet's order of pairs and contacts enough to turn seeded level runs another way.
void LevelPool::HoldOutOfPlay(vm::Transform* t) {
  if (t) vm::PhysicsWorld::Of(t->object().scene().engine()).Hold(*t);
}

template <typename Self, typename Visit>
void LevelPool::ForEachPool(Self& self, Visit visit) {
  for (auto* pool : {&self.gunBloods, &self.bulletLinesEnemy, &self.bulletLinesFriend, &self.sniperLines,
                     &self.groundShots, &self.grenades, &self.ammoboxes, &self.grenadeBoxes})
    visit(*pool);
  for (auto& pool : self.zombieLists) visit(pool);
}

void LevelPool::Return(vm::Transform& t, vm::Transform* parent) {
  t.SetParent(parent);
  Park(t);
  ForEachPool(*this, [&t](Pool& pool) {
    for (std::size_t i = 0; i < pool.size(); ++i)
      if (pool[i].Get() == &t) pool.free[i] = 1;
  });
}

bool LevelPool::IsFree(const vm::Transform& t) const {
  bool free = false;
  ForEachPool(*this, [&](const Pool& pool) {
    for (std::size_t i = 0; i < pool.size(); ++i)
      if (pool[i].Get() == &t) free = pool.free[i];
  });
  return free;
}

void LevelPool::StartPutPool(vm::Transform* t, float time) {
  if (t) StartRoutine(PutToPool(t, time));
}

vm::Routine LevelPool::PutToPool(vm::Ref<vm::Transform> t, float time) {
  co_await vm::WaitSeconds{time};  // scaled: a paused game keeps its tracers on screen
  vm::Transform* target = t.Get();
  if (!target) co_return;  // destroyed while away
  Return(*target, nullptr);
}

}  // namespace vaultmire

using vaultmire::LevelPool;

VM_REGISTER_COMPONENT(LevelPool) {
  c.Field<&LevelPool::gunBloodTemplate>("gunBloodTemplate");
  c.Field<&LevelPool::bulletLineEnemyTemplate>("bulletLineEnemyTemplate");
  c.Field<&LevelPool::bulletLineFriendTemplate>("bulletLineFriendTemplate");
  c.Field<&LevelPool::sniperBulletLineTemplate>("sniperBulletLineTemplate");
  c.Field<&LevelPool::groundShotTemplate>("groundShotTemplate");
  c.Field<&LevelPool::grenadeTemplate>("grenadeTemplate");
  c.Field<&LevelPool::ammoBoxTemplate>("ammoBoxTemplate");
  c.Field<&LevelPool::grenadeBoxTemplate>("grenadeBoxTemplate");
  c.Field<&LevelPool::enemyTemplates>("enemyTemplates");
  c.Field<&LevelPool::goreTemplates>("goreTemplates");
}
