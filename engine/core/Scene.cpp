/*
 * Owns the scene objects and takes their components through creation, enabling, first frame and
 * destruction, calling a hook at each step. Objects created outside a build start at once; those
 * made during one wait until StartBuilt has activated them all and then runs their hooks. Destroy
 * queues a request by handle, DestroyDue carries it out, and EraseDeadObjects frees the objects
 * last, after the hooks. Components that take hooks sit in live_; one that leaves makes a hole, so
 * positions stay valid during a pass, and CompactLive closes the holes when no pass is running.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/time/CallScheduler.h"
#include "engine/time/RoutineScheduler.h"

namespace vm {

using Hooks = ComponentHooks;

Scene::Scene(Engine& engine) : engine_(engine) {
  live_.reserve(1024);
  firstFrameQueue_.reserve(256);
  firstFrameBatch_.reserve(256);
}

// The hooks run here, while the members they use still exist. RunDestroyHooks also calls the
// engine's two schedulers, so those must outlive the scene.
Scene::~Scene() { DestroyAll(true); }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  const HandleTable::Using joining(engine_.handles());  // this engine's, whichever is current
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  ComponentsChanged();
  SceneObject& object = *objects_.back();
  // Linked before FinishBuilt, which reads the parent to work out whether the new object is
  // active.
  if (parent) {
    object.transform_->parent_ = parent;
    parent->children_.push_back(object.transform_);
  }
  if (!building_) FinishBuilt(object);
  return object;
}

// ---- the hooks' state machine -------------------------------------------------------------------

void Scene::FinishBuilt(SceneObject& object) {
  object.built_ = true;
  SceneObject* parent = object.parentObject();
  object.RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

// Stops as soon as a hook deactivates the object, so that the remaining components do not become
// live under it.
void Scene::ActivateComponents(SceneObject& object) {
  // By index: hooks may add components (each added one is activated as it is attached).
  for (std::size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i)
    ActivateComponent(*object.components_[i]);
}

void Scene::ActivateComponent(Component& c) {
  // A component that is to be destroyed but was never created still goes through creation, so its
  // destroy hook has a partner. One already created is not made live again.
  if (c.dying_ || (c.destroyRequested_ && c.created_)) return;
  if (!c.created_) {
    // Set before the hook, so a hook that leads back here cannot run creation twice.
    c.created_ = true;
    Hooks::Created(c);
  }
  // The creation hook may have disabled the component, made it live or deactivated its object, so
  // all three are read again.
  if (c.enabled_ && !c.live_ && c.object_->activeInHierarchy_) MakeLive(c);
}

void Scene::DeactivateComponents(SceneObject& object) {
  // The active flag is read on each step: a disable hook that switches the object on again ends
  // the loop.
  for (std::size_t i = 0; i < object.components_.size() && !object.activeInHierarchy_; ++i) {
    Component& c = *object.components_[i];
    if (c.live_) MakeUnlive(c);
    if (c.routineCount_ > 0) engine_.routines().StopAllOf(c);  // deactivation ends routines
  }
}

void Scene::SyncEnabled(Component& c) {
  // Until all this holds, a change of enabled_ is merely stored; ActivateComponent reads it later.
  if (c.dying_ || !c.object_->built_ || !c.object_->activeInHierarchy_ || !c.created_) return;
  if (c.enabled_ && !c.live_) MakeLive(c);
  if (!c.enabled_ && c.live_) MakeUnlive(c);
}

void Scene::MakeLive(Component& c) {
  c.live_ = true;
  if (c.takesHooks_) {
    c.liveIndex_ = live_.size();
    live_.push_back(&c);
    // Switching off and on before the first frame finds the component still queued, so it is not
    // queued twice.
    if (!c.started_ && !c.queuedForFirstFrame_) {
      c.queuedForFirstFrame_ = true;
      firstFrameQueue_.push_back(Ref<Component>(c));
    }
  }
  Hooks::Enabled(c);
}

void Scene::MakeUnlive(Component& c) {
  c.live_ = false;
  if (c.takesHooks_) {
    // A hole, compacted at the end of the next pass or of the frame: a batch of deactivations
    // (a pool parking its enemies, a scene unloading) then costs one compaction, not one each.
    live_[c.liveIndex_] = nullptr;
    ++liveHoles_;
  }
  Hooks::Disabled(c);
}

// Keeps the order and rewrites the indexes: A, hole, B becomes A, B, and B's liveIndex_ goes from
// 2 to 1. It must not run during a pass, which walks live_ by index.
void Scene::CompactLive() {
  std::size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = out;
    live_[out++] = c;
  }
  live_.resize(out);
  liveHoles_ = 0;
}

void Scene::RunFirstFrames() {
  // Those live now get their first frame, even if one of them deactivates another during the pass.
  firstFrameBatch_.clear();
  // Components that become live during these hooks land in the emptied queue and wait for the next
  // call.
  firstFrameBatch_.swap(firstFrameQueue_);
  std::size_t kept = 0;
  for (const Ref<Component>& ref : firstFrameBatch_) {
    Component* c = ref.Get();
    if (!c) continue;
    c->queuedForFirstFrame_ = false;
    // One that is not live now is dropped; with started_ still false, MakeLive queues it again
    // when it next becomes live.
    if (c->live_ && !c->started_) firstFrameBatch_[kept++] = ref;
  }
  firstFrameBatch_.resize(kept);
  for (const Ref<Component>& ref : firstFrameBatch_) {
    Component& c = *ref.Get();  // nothing is destroyed before the end of the frame
    c.started_ = true;
    Hooks::FirstFrame(c);
  }
  firstFrameBatch_.clear();
}

void Scene::AppPaused(bool paused) {
  ForEachLive([paused](Component& c) { Hooks::AppPaused(c, paused); });
}

// ---- building -----------------------------------------------------------------------------------

void Scene::BeginBuild() {
  if (building_) {
    Log::Error("a scene build began inside another; the inner one joins it");
    return;
  }
  building_ = true;
  // Objects from this index on belong to the build, which relies on no earlier one being erased
  // until it ends.
  buildStart_ = objects_.size();
}

void Scene::EndBuild() { StartBuilt(TakeBuild()); }

std::vector<SceneObject*> Scene::TakeBuild() {
  std::vector<SceneObject*> built;
  if (!building_) return built;
  // Cleared before anything starts, so objects that hooks create in StartBuilt are finished at
  // once instead of joining a build.
  building_ = false;
  for (std::size_t i = buildStart_; i < objects_.size(); ++i) built.push_back(objects_[i].get());
  return built;
}

void Scene::StartBuilt(const std::vector<SceneObject*>& built) {
  // First the whole build becomes active, so creation hooks can find objects later in the file;
  // then the hooks run object by object in creation order.
  for (SceneObject* object : built) {
    object->built_ = true;
    // Relies on parents standing before their children, as creation order gives, so that the
    // parent's flag is already worked out.
    SceneObject* parent = object->parentObject();
    object->activeInHierarchy_ = object->activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
  }
  // What the hooks may query of the build (its colliders, for a cast at start) is there before the
  // first of them runs, wherever it stands in the file.
  for (SceneObject* object : built) {
    if (!object->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < object->components_.size(); ++i)
      if (object->components_[i]->enabled_) Hooks::BuildStarting(*object->components_[i]);
  }
  // Hooks may create or destroy objects, so hold on by handle.
  std::vector<Ref<SceneObject>> refs(built.begin(), built.end());
  // An earlier hook may have destroyed or deactivated the object, so both are checked again.
  for (const Ref<SceneObject>& ref : refs)
    if (SceneObject* object = ref.Get(); object && object->activeInHierarchy_) ActivateComponents(*object);
  // A last round once the build's creation and enable hooks are done; it includes inactive objects
  // and disabled components.
  for (const Ref<SceneObject>& ref : refs) {
    SceneObject* object = ref.Get();
    if (!object) continue;
    for (std::size_t i = 0; i < object->components_.size(); ++i) Hooks::BuildStarted(*object->components_[i]);
  }
}

void Scene::DiscardBuild() {
  if (!building_) return;
  building_ = false;
  // A built object may hang under an older parent, which would otherwise keep a pointer to a
  // deleted transform.
  for (std::size_t i = buildStart_; i < objects_.size(); ++i) objects_[i]->transform_->DetachFromParent();
  objects_.resize(buildStart_);
  ComponentsChanged();
}

// ---- destruction --------------------------------------------------------------------------------

void Scene::MarkForDestroy(SceneObject& object) {
  // Marks the whole subtree at once, so queries skip it although the objects exist until the end
  // of the frame.
  object.destroyRequested_ = true;
  for (Transform* child : object.transform_->children()) MarkForDestroy(child->object());
}

void Scene::Destroy(SceneObject& object, float delay) {
  if (delay <= 0) MarkForDestroy(object);
  // Without a delay the request is due at any clock value. A delay of 2 asked for at time 10 is
  // due at 12, and until then queries still find the object.
  const double due = delay <= 0 ? -std::numeric_limits<double>::infinity() : engine_.clock().time + delay;
  pendingDestroy_.push_back({object.handleId(), due, true});
}

void Scene::Destroy(Component& component, float delay) {
  // The code here reads transform_ without a check, so a transform goes only together with its
  // object.
  if (&component == component.object_->transform_) {
    Log::Warning("the transform of \"" + component.object_->name() + "\" cannot be destroyed alone");
    return;
  }
  if (delay <= 0) component.destroyRequested_ = true;
  const double due = delay <= 0 ? -std::numeric_limits<double>::infinity() : engine_.clock().time + delay;
  pendingDestroy_.push_back({component.handleId(), due, false});
}

void Scene::DestroyDue(double now) {
  // Hooks run here may ask for more destruction; that is done in the same end of frame.
  for (int round = 0; round < 64; ++round) {
    bool any = false;
    for (std::size_t i = 0; i < pendingDestroy_.size();) {
      // Copied, since hooks run below may add requests and move the vector's storage.
      const PendingDestroy p = pendingDestroy_[i];
      if (p.due > now) {
        ++i;
        continue;
      }
      // The last entry fills the gap and i stays, so it is looked at next. Three due requests A,
      // B, C are therefore carried out as A, C, B.
      pendingDestroy_[i] = pendingDestroy_.back();
      pendingDestroy_.pop_back();
      any = true;
      EngineObject* target = HandleTable::Lookup(p.target);
      if (!target) continue;  // already gone
      if (p.isObject)
        DestroyNow(*static_cast<SceneObject*>(target));
      else
        DestroyNow(*static_cast<Component*>(target));
    }
    if (!any) break;
  }
  EraseDeadObjects();
  if (liveHoles_ > 0 && passDepth_ == 0) CompactLive();
}

void Scene::RunDestroyHooks(Component& c) {
  // From here ActivateComponent and SyncEnabled ignore the component, so its own hooks cannot
  // bring it back.
  c.dying_ = true;
  if (c.live_) MakeUnlive(c);
  if (c.created_) Hooks::Destroyed(c);
  // After the hook, so that routines and calls it starts are ended too.
  engine_.routines().StopAllOf(c);
  engine_.calls().CancelAll(c);
}

void Scene::DestroyNow(Component& c) {
  RunDestroyHooks(c);
  auto& list = c.object_->components_;
  // Searched for after the hooks, which may have changed the list. Erasing frees the component, so
  // c must not be used afterwards.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
  ComponentsChanged();
}

void Scene::DestroyNow(SceneObject& root) {
  // A deleted object exists until EraseDeadObjects, so a second request, or one for a child that
  // went with its parent, can still arrive here.
  if (root.deleted_) return;
  // The whole subtree goes: disable hooks first, then destroyed hooks, then the objects.
  std::vector<SceneObject*> subtree{&root};
  // The list grows while it is walked by index, which puts parents before their children.
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform_->children()) subtree.push_back(&child->object());
  for (SceneObject* o : subtree) {
    o->destroyRequested_ = true;
    o->deleted_ = true;
    objectsDeleted_ = true;
    for (const auto& c : o->components_) c->dying_ = true;  // a hook may not re-enable what goes
  }
  for (SceneObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]->live_) MakeUnlive(*o->components_[i]);
  for (SceneObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) RunDestroyHooks(*o->components_[i]);
  // Links inside the subtree go with it; the one from a surviving parent has to be cut.
  root.transform_->DetachFromParent();
}

void Scene::EraseDeadObjects() {
  if (!objectsDeleted_) return;  // most frames destroy nothing: no walk over every object
  objectsDeleted_ = false;
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->deleted_; });
  ComponentsChanged();
}

void Scene::DestroyAll(bool includeKept) {
  // Gathered before any hook runs, since hooks may create objects and so grow objects_. New roots
  // made that way are left alone.
  std::vector<Ref<SceneObject>> roots;
  for (const auto& o : objects_) {
    const bool waitingToStart = !o->built_ && !includeKept;  // the next scene, built but not started
    if (!o->transform_->parent_ && !waitingToStart && (includeKept || !o->keptAcrossLoads_)) roots.emplace_back(o.get());
  }
  for (const Ref<SceneObject>& ref : roots)
    if (SceneObject* o = ref.Get()) DestroyNow(*o);
  EraseDeadObjects();
  if (liveHoles_ > 0 && passDepth_ == 0) CompactLive();
  // Requests whose targets are gone are dropped; delayed ones for surviving objects stay.
  std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return !HandleTable::Lookup(p.target); });
}

void Scene::KeepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.transform_->root().object();
  std::vector<SceneObject*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    // DestroyAll reads this flag on roots alone; on a child it counts once that child is detached
    // and becomes a root.
    subtree[i]->keptAcrossLoads_ = true;
    for (Transform* child : subtree[i]->transform_->children()) subtree.push_back(&child->object());
  }
}

// ---- queries ------------------------------------------------------------------------------------

const std::vector<Component*>& Scene::ComponentsOfType(std::type_index type, bool (*matches)(const Component&)) const {
  // A new entry has version 0 while componentsVersion_ starts at 1, so the first request fills it.
  // The map keeps references valid when other types are added.
  TypeList& list = byType_[type];
  if (list.version == componentsVersion_) return list.components;
  list.version = componentsVersion_;
  list.components.clear();
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (matches(*c)) list.components.push_back(c.get());
  return list.components;
}

namespace {
bool Findable(const SceneObject& o, bool includeInactive) {
  return !o.destroyRequested() && (includeInactive || o.activeInHierarchy());
}
}  // namespace

SceneObject* Scene::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) return FindPath(name, false);
  for (const auto& o : objects_)
    if (o->name() == name && Findable(*o, false)) return o.get();
  return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path, bool includeInactive) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // "Car/Door/Lock" gives the root name "Car" and the rest "Door/Lock"; without a slash the rest
  // is empty.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : objects_) {
    if (o->transform_->parent_ || o->name() != rootName || o->destroyRequested()) continue;
    Transform* found = o->transform_->Find(rest);
    // On a miss or an inactive result the search goes on with the next root of the same name.
    if (found && Findable(found->object(), includeInactive)) return &found->object();
  }
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->tag() == tag && Findable(*o, false)) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->tag() == tag && Findable(*o, false)) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::FindInLayer(int layer) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->layer() == layer && Findable(*o, false)) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (!o->transform_->parent_ && !o->destroyRequested()) out.push_back(o.get());
  return out;
}

}  // namespace vm
