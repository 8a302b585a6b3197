#pragma once
// NamedPools: a process-wide registry of pools keyed by template name. Spawn hands out a parked
// copy (last parked, first out) or makes a new one; Recycle parks a copy (inactive, under the holder
// "LifeGaurd") or destroys it when its pool is full or unknown.
//
// The holder and the parked copies belong to a scene. When a scene load has taken the holder away,
// the next use makes a new holder and forgets the pools whose parked copies went with it, so a
// destroyed copy is never handed out.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneDescription.h"
#include "engine/core/Ref.h"

namespace vm {
class SceneObject;
}

namespace vaultmire {

class NamedPools {
 public:
  NamedPools() = delete;

  static inline int maxPool = 100;
  static inline int preAllocate = 5;
  static inline int hardlimit = -1;  // off while not above 0
  static inline vm::Ref<vm::SceneObject> objectParent;

  static void Initialize(const vm::ObjectTemplate* poolObject);
  static vm::SceneObject* Spawn(const vm::ObjectTemplate* poolObject);
  static void Recycle(vm::SceneObject* go);

  // What tests and tools read: the parked copies of the pool under that name (0 when none).
  static int ParkedCount(const std::string& name);
  static bool HasPool(const std::string& name);
  // Forgets every pool and the holder (the copies stay where they are); tests start clean with it.
  static void Reset();

 private:
  class Pool {
   public:
    explicit Pool(const vm::ObjectTemplate* source);
    vm::SceneObject* Spawn();
    void Recycle(vm::SceneObject* go);
    int parkedCount() const { return static_cast<int>(objectPool.size()); }
    void DropDead();

   private:
    vm::SceneObject* MakeCopy() const;
    void Allocate(int allocateCount);
    void AddToPool(vm::SceneObject* go);
    vm::SceneObject* RemoveFromPool();

    const vm::ObjectTemplate* sourcePrefab;
    std::vector<vm::Ref<vm::SceneObject>> objectPool;  // a stack: the back is the last parked
  };

  // The holder of the running scene, made again after a load took it away.
  static vm::SceneObject& Holder();
  static Pool* FindPool(const std::string& name);
  static Pool& PoolFor(const vm::ObjectTemplate& poolObject);

  static inline std::unordered_map<std::string, Pool> pools;
};

}  // namespace vaultmire
