/*
 * Builds a route for each start object by stepping from it to the nearest unclaimed object of the
 * same tag, and stores it under that tag for GetPath. A claim is kept in two places: the used flag
 * of a WaypointMarker, which outlasts the build, and a list local to one run of Initialize.
 * GetPath has routes to return once the delayed Initialize has run.
 */
#include "game/ai/RouteBuilder.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ai/WaypointMarker.h"

namespace vaultmire {

namespace {

// An object without a WaypointMarker can join one route, tracked in `taken`.
bool IsUsed(vm::SceneObject& o, const std::vector<vm::SceneObject*>& taken) {
  if (auto* wp = o.GetComponent<WaypointMarker>(); wp && wp->GetUsed()) return true;
  return std::find(taken.begin(), taken.end(), &o) != taken.end();
}

void MarkUsed(vm::SceneObject& o, std::vector<vm::SceneObject*>& taken) {
  if (auto* wp = o.GetComponent<WaypointMarker>()) wp->SetUsed(true);
  taken.push_back(&o);
}

vm::SceneObject* NearestFree(const std::vector<vm::SceneObject*>& candidates, vm::SceneObject& from,
                             const std::vector<vm::SceneObject*>& taken) {
  vm::SceneObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  const vm::Vector3 here = from.transform().position();
  for (vm::SceneObject* o : candidates) {
    if (o == &from || IsUsed(*o, taken)) continue;
    const float d = vm::Distance(here, o->transform().position());
    // Strictly less, so of two equally near candidates the earlier in the list wins; with none
    // free the result is null.
    if (d < bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

void RouteBuilder::OnFirstFrame() { CallLater<&RouteBuilder::Initialize>(0.5f); }

void RouteBuilder::Initialize() {
  std::vector<vm::SceneObject*> taken;
  for (const auto& ref : start) {
    vm::SceneObject* s = ref.Get();
    if (!s) continue;
    const std::vector<vm::SceneObject*> tagged = object().scene().FindAllWithTag(s->tag());
    std::vector<vm::Ref<vm::Transform>> route{&s->transform()};
    MarkUsed(*s, taken);
    // Each step walks on from the point reached last; the route ends when no free point is left.
    vm::SceneObject* last = s;
    // Each pass claims one object, so the tag's count is bound enough: with four free objects
    // including the start, three passes add a point and the fourth finds none.
    for (std::size_t k = 0; k < tagged.size(); ++k) {
      vm::SceneObject* next = NearestFree(tagged, *last, taken);
      if (!next) break;
      MarkUsed(*next, taken);
      route.emplace_back(&next->transform());
      last = next;
    }
    // One route per tag: a later start with the same tag replaces the entry.
    path[s->tag()] = std::move(route);
  }
}

const std::vector<vm::Ref<vm::Transform>>* RouteBuilder::GetPath(const std::string& str) const {
  auto it = path.find(str);
  return it == path.end() ? nullptr : &it->second;
}

}  // namespace vaultmire

using vaultmire::RouteBuilder;

VM_REGISTER_COMPONENT(RouteBuilder) {
  c.Field<&RouteBuilder::start>("start");
  c.Method<&RouteBuilder::Initialize>("Initialize");
}
