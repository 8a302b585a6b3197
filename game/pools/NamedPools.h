#pragma once
// NamedPools: a registry of pools keyed by template name, one per engine (an engine module, made on
// first use; the pools outlive scene loads as long as their copies do). Spawn hands out a parked
// copy (last parked, first out) or makes a new one; Recycle parks a copy (inactive, under the holder
// "LifeGaurd") or destroys it when its pool is full or unknown.
//
// The holder and the parked copies belong to a scene. When a scene load has taken the holder away,
// the next use makes a new holder and forgets the pools whose parked copies went with it, so a
// destroyed copy is never handed out.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/SceneDescription.h"
#include "engine/core/Ref.h"

namespace vm {
class Engine;
class SceneObject;
}

namespace vaultmire {

class NamedPools final : public vm::EngineModule {
 public:
  explicit NamedPools(vm::Engine& engine) : engine_(engine) {}
  // The running engine's pools.
  static NamedPools& Current();

  int maxPool = 100;
  int preAllocate = 5;
  int hardlimit = -1;  // off while not above 0
  vm::Ref<vm::SceneObject> objectParent;

  void Initialize(const vm::ObjectTemplate* poolObject);
  vm::SceneObject* Spawn(const vm::ObjectTemplate* poolObject);
  void Recycle(vm::SceneObject* go);

  // What tests and tools read: the parked copies of the pool under that name (0 when none).
  int ParkedCount(const std::string& name);
  bool HasPool(const std::string& name);
  // Forgets every pool and the holder (the copies stay where they are).
  void Reset();

 private:
  class Pool {
   public:
    Pool(NamedPools& owner, const vm::ObjectTemplate* source);
    vm::SceneObject* Spawn();
    void Recycle(vm::SceneObject* go);
    int parkedCount() const { return static_cast<int>(objectPool.size()); }
    void DropDead();

   private:
    vm::SceneObject* MakeCopy() const;
    void Allocate(int allocateCount);
    void AddToPool(vm::SceneObject* go);
    vm::SceneObject* RemoveFromPool();

    NamedPools& owner;
    const vm::ObjectTemplate* sourcePrefab;
    std::vector<vm::Ref<vm::SceneObject>> objectPool;  // a stack: the back is the last parked
  };

  // The holder of the engine's scene, made again after a load took it away.
  vm::SceneObject& Holder();
  Pool* FindPool(const std::string& name);
  Pool& PoolFor(const vm::ObjectTemplate& poolObject);

  vm::Engine& engine_;
  std::unordered_map<std::string, Pool> pools;
};

}  // namespace vaultmire
