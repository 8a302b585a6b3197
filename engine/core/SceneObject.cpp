/*
 * Keeps an object's components, its active state and the calls sent to it by method name. An
 * object is active in the hierarchy when its own switch and its parent's state are both on;
 * SetActive changes the switch, and RefreshActive carries the result down the tree and has the
 * scene activate or deactivate the components. Until built_ is set, switches are only recorded and
 * added components only stored, with no activation.
 */
#include "engine/core/SceneObject.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HandleTable.h"
#include "engine/core/Scene.h"
#include "engine/core/UnknownNameWarnings.h"
#include "engine/io/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"

namespace vm {

// The transform is linked by hand rather than through Attach, and goes in first, so it sits at
// index 0 of components_.
SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform->object_ = this;
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
  // Newest first, so the transform goes last.
  while (!components_.empty()) components_.pop_back();
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("layer " + std::to_string(layer) + " of \"" + name_ + "\" refused: layers are 0 to 31");
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!built_) return;  // still being built: activation comes when the build ends
  SceneObject* parent = parentObject();
  // A root counts as having an active parent, so its own switch alone decides.
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  if (!built_) return;
  const bool active = parentActive && activeSelf_;
  // Children depend on this object only through this flag, so when it stays the same the whole
  // subtree can be skipped.
  if (active == activeInHierarchy_) return;
  // Stored before the components are told, so a hook that reads the state or calls SetActive again
  // works from the new value.
  activeInHierarchy_ = active;
  if (active)
    scene_->ActivateComponents(*this);
  else
    scene_->DeactivateComponents(*this);
  if (activeInHierarchy_ != active) return;  // a hook changed it again and handled the children
  // Children may be re-parented by hooks: walk a stable count and re-check each one.
  for (std::size_t i = 0; i < transform_->children().size(); ++i)
    transform_->children()[i]->object().RefreshActive(activeInHierarchy_);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, const ClassInfo* info) {
  Component* c = component.get();
  c->object_ = this;
  c->classInfo_ = info;
  components_.push_back(std::move(component));
  scene_->ComponentsChanged();
  // The object and class links are set by now, so hooks can use them. On an inactive or unfinished
  // object the component just waits in the list.
  if (built_ && activeInHierarchy_) scene_->ActivateComponent(*c);
  return c;
}

Component* SceneObject::AddComponent(const ClassInfo& info) {
  if (!info.create) {
    Log::Warning("component \"" + info.name + "\" cannot be added: it is abstract");
    return nullptr;
  }
  // Must be in place before create() runs, so that the new component takes its handle from this
  // scene's engine.
  const HandleTable::Using joining(handleTable());
  return Attach(info.create(), &info);
}

HandleTable& SceneObject::handleTable() const { return scene_->engine().handles(); }

int SceneObject::childCount() const { return transform_->childCount(); }
// The index must lie in 0 to childCount() - 1, since GetChild gives null outside that range.
SceneObject& SceneObject::childObject(int index) const { return transform_->GetChild(index)->object(); }
SceneObject* SceneObject::parentObject() const {
  Transform* parent = transform_->parent();
  return parent ? &parent->object() : nullptr;
}

void SceneObject::SendMessage(std::string_view method) const { SendMessage(method, MethodArg::None()); }

void SceneObject::SendMessage(std::string_view method, const MethodArg& arg) const {
  // By index: a receiver may add components.
  bool named = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // The reference stays good if components_ grows during the call: the vector moves its
    // unique_ptrs, not the components.
    Component& c = *components_[i];
    const MethodInfo* m = c.classInfo() ? c.classInfo()->FindMethod(method) : nullptr;
    // Counts even if the component is then skipped, so the warning below is only about a name that
    // no component knows.
    named = named || m;
    if (!m || c.destroyRequested_) continue;
    // A plain method runs on an inactive object too; a routine is started only while the object is
    // active.
    if (m->invoke) {
      m->invoke(c, arg);
    } else if (m->makeRoutine && activeInHierarchy_) {
      Routine routine;
      if (m->makeRoutine(c, arg, routine)) scene_->engine().routines().Start(c, std::move(routine), m);
    }
  }
  if (!named) scene_->engine().unknownNames().OnObject(method, name_);
}

}  // namespace vm
