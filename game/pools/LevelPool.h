#pragma once
// LevelPool: the level's lender of effects, grenades, pickups, enemies and head-shot gore.
// Everything is made on the first frame and parked far away. Each entry carries a free flag that only
// the pool's own give and return set, so a parked object nudged by physics or hung under another
// parent stays free; every return also parks the object exactly at the parking position, which is
// what readers of positions rely on (gore, lent for a fixed time and taken back early when short,
// keeps its own bookkeeping: see GorePool). Nothing of these kinds is made in play.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneDescription.h"
#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"
#include "game/pools/GorePool.h"

namespace vm {
class RigidBody;
}

namespace vaultmire {

class LevelPool : public vm::Component {
 public:
  // The entries of one kind, and beside each whether it is free to give.
  struct Pool : std::vector<vm::Ref<vm::Transform>> {
    std::vector<char> free;  // one per entry, set by AddToPool and the returns, cleared by TakeFree
  };

  // Editor-set templates.
  const vm::ObjectTemplate* gunBloodTemplate = nullptr;
  const vm::ObjectTemplate* bulletLineEnemyTemplate = nullptr;
  const vm::ObjectTemplate* bulletLineFriendTemplate = nullptr;
  const vm::ObjectTemplate* sniperBulletLineTemplate = nullptr;
  const vm::ObjectTemplate* groundShotTemplate = nullptr;
  const vm::ObjectTemplate* grenadeTemplate = nullptr;
  const vm::ObjectTemplate* ammoBoxTemplate = nullptr;
  const vm::ObjectTemplate* grenadeBoxTemplate = nullptr;
  std::vector<const vm::ObjectTemplate*> enemyTemplates;  // index = enemy type
  std::vector<const vm::ObjectTemplate*> goreTemplates;    // what head shots show, by the same templates

  // The pools, filled once on the first frame; they never grow or shrink.
  std::vector<Pool> zombieLists;
  Pool gunBloods, bulletLinesEnemy, bulletLinesFriend, sniperLines, groundShots, grenades, ammoboxes,
      grenadeBoxes;
  std::vector<GorePool> gorePools;  // one for each gore template, in goreTemplates' order

  static constexpr vm::Vector3 poolLoc{-999.0f, -999.0f, -999.0f};
  static constexpr int kEffectCount = 7;
  static constexpr int kZombiesPerType = 7;
  static constexpr int kAmmoboxCount = 2;
  static constexpr int kSniperLineCount = 2;
  static constexpr int kGrenadeBoxCount = 1;
  static constexpr int kGoreCount = 6;  // of each gore template: head shots within its life

  // The running engine's first active controller, remembered by the engine and found again once
  // it is gone.
  static LevelPool* Instance();

  void GiveGunBlood(vm::Vector3 pos, vm::Quaternion rot, vm::Transform* parent, int gun);
  void GiveBulletLineEnemy(vm::Vector3 pos, vm::Quaternion rot);
  void GiveBulletLineFriend(vm::Vector3 pos, vm::Quaternion rot);
  void GiveSniperLine(vm::Vector3 pos, vm::Quaternion rot);
  void GiveGroundShot(vm::Vector3 pos, vm::Quaternion rot);
  // Starts the fuse; the grenade's rigid body is returned once the engine has physics (null till then).
  vm::RigidBody* GiveGrenade(vm::Vector3 pos);
  void GiveAmmobox(vm::Vector3 pos);
  void GiveGrenadebox(vm::Vector3 pos);
  // Lends a copy of that gore template for its life; false when the pool holds none of it (the
  // caller makes one instead).
  bool GiveGore(const vm::ObjectTemplate& prefab, vm::Vector3 pos, vm::Quaternion rot, vm::Transform* parent);
  vm::SceneObject* GiveZombie(vm::Vector3 pos, vm::Quaternion rot, int type);
  void PutZombieBack(vm::Transform* t);
  // Enemies of that type that exist: parked (free now) and all of them, parked or in play. One in
  // play comes back to the pool after its death; an escaped one is destroyed and never does.
  int FreeZombies(int type) const;
  int ZombiesOfType(int type) const;
  void StartPutPool(vm::Transform* t, float time);
  // Whether the pool holds `t` free to give (false for what it does not hold).
  bool IsFree(const vm::Transform& t) const;

  // Stands exactly at the parking position, whatever the parent; being free is the pool's flag.
  static bool IsParked(const vm::Transform& t);
  // Writes the parking position so that it reads back exactly under any parent.
  static void Park(vm::Transform& t);

 protected:
  void OnFirstFrame() override;

 private:
  void Fill();
  void FillGore();
  void AddToPool(vm::SceneObject* go, Pool& pool);
  void CreateInto(const vm::ObjectTemplate* prefab, Pool& pool);
  vm::Transform* TakeFree(Pool& pool, std::string_view kind, int type = -1);
  // Parks `t` and flags it free in whichever pool holds it.
  void Return(vm::Transform& t, vm::Transform* parent);
  static void HoldOutOfPlay(vm::Transform* t);
  template <typename Self, typename Visit>
  static void ForEachPool(Self& self, Visit visit);
  void GiveTracer(Pool& pool, std::string_view kind, vm::Vector3 pos, vm::Quaternion rot, float life);
  void GiveBox(Pool& pool, std::string_view kind, vm::Vector3 pos);
  vm::Routine PutToPool(vm::Ref<vm::Transform> t, float time);
  vm::Routine HandBackGore(std::size_t pool, GorePool::Ticket ticket);

  vm::Transform* _transform = nullptr;
};

}  // namespace vaultmire
