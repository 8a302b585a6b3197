#pragma once
// SceneObject: a named thing in the scene with a transform and components. The scene owns it.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HandleTable.h"

namespace vm {

class Scene;
class Transform;
struct ClassInfo;
struct MethodArg;

class SceneObject final : public EngineObject {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  bool keptAcrossLoads() const { return keptAcrossLoads_; }
  bool destroyRequested() const { return destroyRequested_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // What GetComponentsInChildren returns, in its order, handed to `visit` without building a list.
  template <class T, class Visit>
  void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
    VisitHierarchy<T>(includeInactive, [&visit](T* c) {
      visit(*c);
      return false;
    });
  }
  template <class T>
  T* GetComponentInParent() const;

  template <class T>
  T* AddComponent();
  // By registered class: what scene files and the registry use.
  Component* AddComponent(const ClassInfo& info);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int childCount() const;
  SceneObject& childObject(int index) const;
  SceneObject* parentObject() const;

  // Calls the named method on every component that has it; when none has it, a warning once per
  // name and object name.
  void SendMessage(std::string_view method) const;
  void SendMessage(std::string_view method, const MethodArg& arg) const;

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  friend class Engine;

  SceneObject(Scene& scene, std::string name);
  Component* Attach(std::unique_ptr<Component> component, const ClassInfo* info);
  // Where new components get their handles: the scene's engine's table, whichever engine is current.
  HandleTable& handleTable() const;
  // Walks this object and its children after an activation change.
  void RefreshActive(bool parentActive);
  template <class T, class Visit>
  bool VisitHierarchy(bool includeInactive, Visit&& visit) const;

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true once the scene activates the object
  bool keptAcrossLoads_ = false;
  bool destroyRequested_ = false;
  bool built_ = false;    // false while a loader is still building it: no hooks yet
  bool deleted_ = false;  // its destroy hooks have run; it is erased at the end of the frame
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

const ClassInfo* FindClassInfo(const std::type_info& type);

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyRequested_) return found;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyRequested_) out.push_back(found);
  return out;
}

template <class T>
T* SceneObject::AddComponent() {
  const HandleTable::Using joining(handleTable());
  return static_cast<T*>(Attach(std::make_unique<T>(), FindClassInfo(typeid(T))));
}

template <class T, class Visit>
bool SceneObject::VisitHierarchy(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return false;
  for (const auto& c : components_)
    if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyRequested_)
      if (visit(found)) return true;
  for (int i = 0, n = childCount(); i < n; ++i)
    if (childObject(i).template VisitHierarchy<T>(includeInactive, visit)) return true;
  return false;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* result = nullptr;
  VisitHierarchy<T>(includeInactive, [&](T* c) { result = c; return true; });
  return result;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitHierarchy<T>(includeInactive, [&](T* c) { out.push_back(c); return false; });
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (T* found = o->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace vm

// Most users of a scene object want its transform too.
#include "engine/core/Transform.h"
