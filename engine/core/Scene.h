#pragma once
// Scene: every live scene object (the loaded scene's and those kept across loads), the queries on
// them, and the lifecycle moments (activation, enabling, destruction) that drive the hooks.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vm {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  // A new, active object. Its components run OnCreated / OnEnabled as they are added, unless the
  // scene is building (see BeginBuild).
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

  // ---- queries (creation order; inactive objects are skipped unless asked for) ----
  SceneObject* Find(std::string_view name) const;  // a plain name, or a "/" path from a root
  SceneObject* FindPath(std::string_view path, bool includeInactive) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // What FindAllWithTag returns, in its order, handed to `visit` one by one without building a list.
  template <class Visit>
  void ForEachWithTag(std::string_view tag, Visit&& visit) const;
  std::vector<SceneObject*> FindInLayer(int layer) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  // What FindComponents<T> returns, in its order, handed to `visit` one by one without building a
  // list: the scene keeps each asked-for type's components until a component or object comes or
  // goes. `visit` must not add or destroy components; if it does, the visit stops there.
  template <class T, class Visit>
  void ForEachComponent(bool includeInactive, Visit&& visit) const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::vector<SceneObject*> RootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }

  // ---- destruction: takes effect at the end of the frame (or after the delay, in scaled time) ----
  void Destroy(SceneObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  // A root object (or the root of the given one) that the next scene load leaves alone.
  void KeepAcrossLoads(SceneObject& object);

  // ---- building: what loaders use so that a whole scene exists before any hook runs ----
  void BeginBuild();
  // Ends building and runs OnCreated / OnEnabled object by object in creation order for what was built.
  void EndBuild();
  // Ends building without starting anything: the objects wait, unseen by queries, for StartBuilt.
  std::vector<SceneObject*> TakeBuild();
  void StartBuilt(const std::vector<SceneObject*>& built);
  // Deletes what was built since BeginBuild without running any hook, and ends building.
  void DiscardBuild();
  bool building() const { return building_; }

  // ---- engine side ----
  void RunFirstFrames();
  template <class Hook>
  void ForEachLive(Hook&& hook);
  void DestroyDue(double now);  // delayed and end-of-frame destruction
  void DestroyAll(bool includeKept);  // a scene unload (with hooks), or shutdown
  void AppPaused(bool paused);
  std::size_t liveComponentCount() const { return live_.size() - liveHoles_; }

 private:
  friend class SceneObject;
  friend class Component;

  // The hooks' state machine: created -> live (enabled and active) <-> not live -> destroyed.
  void ActivateComponents(SceneObject& object);
  void DeactivateComponents(SceneObject& object);
  void ActivateComponent(Component& c);
  void SyncEnabled(Component& c);
  void MakeLive(Component& c);
  void MakeUnlive(Component& c);
  void CompactLive();
  void FinishBuilt(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);
  void RunDestroyHooks(Component& component);
  void MarkForDestroy(SceneObject& object);
  void EraseDeadObjects();
  // Components come or go: the lists by type are made again when next asked for.
  void ComponentsChanged() { ++componentsVersion_; }
  const std::vector<Component*>& ComponentsOfType(std::type_index type, bool (*matches)(const Component&)) const;

  struct PendingDestroy {
    HandleId target;
    double due;
    bool isObject;
  };

  Engine& engine_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> live_;  // enabled-and-active components, in the order they became so
  std::size_t liveHoles_ = 0;     // removed entries waiting for compaction (never mid-pass)
  int passDepth_ = 0;
  std::vector<Ref<Component>> firstFrameQueue_;
  std::vector<Ref<Component>> firstFrameBatch_;
  std::vector<PendingDestroy> pendingDestroy_;
  bool objectsDeleted_ = false;   // some object is deleted and not yet erased
  bool building_ = false;
  std::size_t buildStart_ = 0;
  struct TypeList {
    std::uint64_t version = 0;
    std::vector<Component*> components;  // of every object, destroyed or inactive ones included
  };
  std::uint64_t componentsVersion_ = 1;
  mutable std::unordered_map<std::type_index, TypeList> byType_;
};

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (o->destroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* c = o->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (o->destroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* c : o->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <class T, class Visit>
void Scene::ForEachComponent(bool includeInactive, Visit&& visit) const {
  const std::uint64_t version = componentsVersion_;
  const std::vector<Component*>& list =
      ComponentsOfType(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  for (std::size_t i = 0; i < list.size() && componentsVersion_ == version; ++i) {
    Component* c = list[i];
    const SceneObject& o = c->object();
    if (o.destroyRequested() || (!includeInactive && !o.activeInHierarchy()) || c->destroyRequested_) continue;
    visit(*dynamic_cast<T*>(c));
  }
}

template <class Visit>
void Scene::ForEachWithTag(std::string_view tag, Visit&& visit) const {
  for (const auto& o : objects_)
    if (o->tag() == tag && !o->destroyRequested() && o->activeInHierarchy()) visit(*o);
}

template <class Hook>
void Scene::ForEachLive(Hook&& hook) {
  // Components that become live during the pass wait for the next one; those that stop being live
  // leave a hole that is skipped now and compacted afterwards.
  ++passDepth_;
  for (std::size_t i = 0, n = live_.size(); i < n; ++i)
    if (Component* c = live_[i]) hook(*c);
  if (--passDepth_ == 0 && liveHoles_ > 0) CompactLive();
}

}  // namespace vm
