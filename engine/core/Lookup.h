#pragma once
// Lookup: an object a component finds by name or tag, written once as a constant beside the
// component. The component's code finds the object through the constant, and its registration
// block declares the same constant (c.LooksUp and its kin, see ComponentRegistry.h), so the content
// checker can tell before play that a scene or template lacks it.
//
//   constexpr vm::SceneLookup<vm::RichTextLabel> kWave{"Wave"};
//   waveLabel = kWave.Get<vm::RichTextLabel>(object().scene());   // in OnCreated
//   c.LooksUp(kWave, vm::Need::Required());                      // in VM_REGISTER_COMPONENT
//
// The classes listed after the kind are the components the object must carry; the code may read
// others from it as it likes. Each search answers exactly what the query it names answers.

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/SceneObject.h"

namespace vm {

class Scene;

enum class LookupKind {
  Scene,       // an active object by name, or by "/" path from a root: Scene::Find
  Tag,         // the active objects with a tag: Scene::FindWithTag and Scene::FindAllWithTag
  Child,       // a "/" path of children below an object, inactive ones included: Transform::Find
  Descendant,  // the first object of the name below an object, depth first, inactive ones included
};

SceneObject* FindNamed(const Scene& scene, std::string_view name);
SceneObject* FindFirstTagged(const Scene& scene, std::string_view tag);
std::vector<SceneObject*> FindAllTagged(const Scene& scene, std::string_view tag);
SceneObject* FindChild(const SceneObject& from, std::string_view path);
SceneObject* FindDescendant(const SceneObject& from, std::string_view name);

template <LookupKind Kind, class... Carried>
class Lookup {
 public:
  static constexpr LookupKind kind = Kind;

  explicit constexpr Lookup(std::string_view name) : name_(name) {}
  constexpr std::string_view name() const { return name_; }

  SceneObject* Find(const Scene& scene) const
    requires(Kind == LookupKind::Scene)
  {
    return FindNamed(scene, name_);
  }
  SceneObject* First(const Scene& scene) const
    requires(Kind == LookupKind::Tag)
  {
    return FindFirstTagged(scene, name_);
  }
  std::vector<SceneObject*> All(const Scene& scene) const
    requires(Kind == LookupKind::Tag)
  {
    return FindAllTagged(scene, name_);
  }
  SceneObject* Below(const SceneObject& from) const
    requires(Kind == LookupKind::Child || Kind == LookupKind::Descendant)
  {
    return Kind == LookupKind::Child ? FindChild(from, name_) : FindDescendant(from, name_);
  }

  // A carried component of the object found, or nullptr.
  template <class T>
    requires((std::is_same_v<T, Carried> || ...) && Kind == LookupKind::Scene)
  T* Get(const Scene& scene) const {
    SceneObject* o = Find(scene);
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
    requires((std::is_same_v<T, Carried> || ...) && (Kind == LookupKind::Child || Kind == LookupKind::Descendant))
  T* GetBelow(const SceneObject& from) const {
    SceneObject* o = Below(from);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  std::string_view name_;
};

template <class... Carried>
using SceneLookup = Lookup<LookupKind::Scene, Carried...>;
template <class... Carried>
using TagLookup = Lookup<LookupKind::Tag, Carried...>;
template <class... Carried>
using ChildLookup = Lookup<LookupKind::Child, Carried...>;
template <class... Carried>
using DescendantLookup = Lookup<LookupKind::Descendant, Carried...>;

}  // namespace vm
