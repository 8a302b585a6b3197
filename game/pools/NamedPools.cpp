#include "game/pools/NamedPools.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace vaultmire {

namespace {

bool IsGone(const vm::Ref<vm::SceneObject>& ref) {
  const vm::SceneObject* o = ref.Get();
  return !o || o->destroyRequested();
}

}  // namespace

// ---- the registry ----

NamedPools& NamedPools::Current() { return vm::Engine::Current().GetOrCreateModule<NamedPools>(); }

vm::SceneObject& NamedPools::Holder() {
  if (!IsGone(objectParent)) return *objectParent;
  // The holder went with a scene: so did every copy parked under it.
  for (auto it = pools.begin(); it != pools.end();) {
    it->second.DropDead();
    it = it->second.parkedCount() == 0 ? pools.erase(it) : std::next(it);
  }
  objectParent = &engine_.scene().CreateObject("LifeGaurd");
  return *objectParent;
}

NamedPools::Pool* NamedPools::FindPool(const std::string& name) {
  Holder();
  auto it = pools.find(name);
  return it == pools.end() ? nullptr : &it->second;
}

NamedPools::Pool& NamedPools::PoolFor(const vm::ObjectTemplate& poolObject) {
  const std::string& name = poolObject.root().name;
  if (Pool* existing = FindPool(name)) return *existing;  // the first template of a name is the one copied
  return pools.try_emplace(name, *this, &poolObject).first->second;
}

void NamedPools::Initialize(const vm::ObjectTemplate* poolObject) {
  if (poolObject) PoolFor(*poolObject);
}

vm::SceneObject* NamedPools::Spawn(const vm::ObjectTemplate* poolObject) {
  return poolObject ? PoolFor(*poolObject).Spawn() : nullptr;
}

void NamedPools::Recycle(vm::SceneObject* go) {
  if (!go || go->destroyRequested()) return;
  if (Pool* pool = FindPool(go->name()))
    pool->Recycle(go);
  else
    go->scene().Destroy(*go);
}

int NamedPools::ParkedCount(const std::string& name) {
  Pool* pool = FindPool(name);
  if (!pool) return 0;
  pool->DropDead();
  return pool->parkedCount();
}

bool NamedPools::HasPool(const std::string& name) { return FindPool(name) != nullptr; }

void NamedPools::Reset() {
  pools.clear();
  objectParent.Reset();
}

// ---- one pool ----

NamedPools::Pool::Pool(NamedPools& owner, const vm::ObjectTemplate* source) : owner(owner), sourcePrefab(source) {
  objectPool.reserve(static_cast<std::size_t>(owner.preAllocate > 0 ? owner.preAllocate : 0));
  Allocate(owner.preAllocate);
}

vm::SceneObject* NamedPools::Pool::MakeCopy() const {
  const vm::ObjectDescription& root = sourcePrefab->root();
  vm::SceneObject* go = vm::CreateFrom(*sourcePrefab, root.position, root.rotation);
  if (go) go->SetName(root.name);  // the name is the key its hand-back is filed under
  return go;
}

void NamedPools::Pool::Allocate(int allocateCount) {
  if (owner.hardlimit > 0 && parkedCount() + allocateCount > owner.maxPool)
    allocateCount = owner.hardlimit - parkedCount();
  for (int i = 0; i < allocateCount; ++i)
    if (vm::SceneObject* go = MakeCopy()) AddToPool(go);
}

void NamedPools::Pool::AddToPool(vm::SceneObject* go) {
  go->SetActive(false);  // also ends the routines running on it, so it cannot hand itself back twice
  go->transform().SetParent(&owner.Holder().transform());
  objectPool.emplace_back(go);
}

vm::SceneObject* NamedPools::Pool::RemoveFromPool() {
  vm::SceneObject* go = objectPool.back().Get();
  objectPool.pop_back();
  go->transform().SetParent(nullptr);
  go->SetActive(true);
  return go;
}

void NamedPools::Pool::DropDead() { std::erase_if(objectPool, IsGone); }

vm::SceneObject* NamedPools::Pool::Spawn() {
  while (!objectPool.empty() && IsGone(objectPool.back())) objectPool.pop_back();
  if (!objectPool.empty()) return RemoveFromPool();
  return MakeCopy();  // not parked first: it keeps the template's active state, at the root
}

void NamedPools::Pool::Recycle(vm::SceneObject* go) {
  // Already parked (on the stack, wherever it was moved since): a second hand-back must not put it
  // there twice.
  if (std::find(objectPool.begin(), objectPool.end(), vm::Ref<vm::SceneObject>(go)) != objectPool.end()) return;
  DropDead();
  if (parkedCount() < owner.maxPool)
    AddToPool(go);
  else
    go->scene().Destroy(*go);
}

}  // namespace vaultmire
