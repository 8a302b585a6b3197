// The scene's lists by type: visiting a type's components gives what FindComponents<T> gives, in
// its order, as objects and components come, go, sleep and wake.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

class Needle : public vm::Component {};
class Gauge : public vm::Component {};
// Derives from Gauge, so visits and searches for Gauge must include it too.
class Dial : public Gauge {};

template <class T>
std::vector<T*> Visited(vm::Scene& scene, bool includeInactive) {
  // Keeps pointers in the order visited, so comparing two such vectors checks identity and order
  // as well as count.
  std::vector<T*> out;
  scene.ForEachComponent<T>(includeInactive, [&](T& c) { out.push_back(&c); });
  return out;
}

TEST(ComponentsByTypeTest, VisitsWhatFindComponentsFindsThroughEveryChange) {
  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  std::vector<vm::SceneObject*> objects;
  const auto add = [&](const char* name) -> vm::SceneObject& {
    // Every object after the first becomes a child of the first, which lets one SetActive on the
    // parent put the others to sleep. Objects the steps create directly on the scene have no
    // parent and are not listed here.
    vm::SceneObject& o = scene.CreateObject(name, objects.empty() ? nullptr : &objects[0]->transform());
    objects.push_back(&o);
    return o;
  };
  struct Step {
    std::string what;
    std::function<void()> change;
  };
  // The steps build on each other and must run in this order: later ones reach objects by index
  // and rely on what earlier ones added. Each destruction is followed by a separate frame step, so
  // the lists are compared both while the removal is pending and after it.
  const std::vector<Step> steps = {
      {"an object with a gauge", [&] { add("a").AddComponent<Gauge>(); }},
      {"a dial (a kind of gauge) and a needle on another", [&] {
         vm::SceneObject& b = add("b");
         b.AddComponent<Dial>();
         b.AddComponent<Needle>();
       }},
      {"a second gauge on the first object", [&] { objects[0]->AddComponent<Gauge>(); }},
      {"a gauge disabled", [&] { objects[0]->GetComponent<Gauge>()->SetEnabled(false); }},
      {"the parent made inactive", [&] { objects[0]->SetActive(false); }},
      {"active again", [&] { objects[0]->SetActive(true); }},
      {"a gauge destroyed (end of frame)", [&] { scene.Destroy(*objects[0]->GetComponent<Gauge>()); }},
      {"the frame ends", [&] { engine.Step(0.02); }},
      {"a child object destroyed", [&] { scene.Destroy(*objects[1]); }},
      {"the frame ends again", [&] { engine.Step(0.02); }},
      {"a build discarded", [&] {
         scene.BeginBuild();
         scene.CreateObject("built").AddComponent<Gauge>();
         scene.DiscardBuild();
       }},
      {"a new dial after all that", [&] { scene.CreateObject("c").AddComponent<Dial>(); }},
  };
  for (const Step& step : steps) {
    step.change();
    // Both settings are tried after each step, since a disabled or sleeping component should leave
    // one result but stay in the other.
    for (bool includeInactive : {false, true}) {
      EXPECT_EQ(Visited<Gauge>(scene, includeInactive), scene.FindComponents<Gauge>(includeInactive))
          << "after " << step.what << (includeInactive ? ", inactive included" : "");
      EXPECT_EQ(Visited<Needle>(scene, includeInactive), scene.FindComponents<Needle>(includeInactive))
          << "after " << step.what;
    }
  }
  // Five gauges were made in all, dials included; one was destroyed, one went with the child
  // object and one with the discarded build.
  EXPECT_EQ(Visited<Gauge>(scene, true).size(), 2u);  // the first object's second gauge, the new dial
}

TEST(ComponentsByTypeTest, AVisitStopsWhenItAddsAComponent) {
  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  for (int i = 0; i < 5; ++i) scene.CreateObject("g").AddComponent<Gauge>();
  int seen = 0;
  scene.ForEachComponent<Gauge>(false, [&](Gauge& g) {
    ++seen;
    // The added component is of another type than the one being visited, and the visit still ends
    // after the current gauge.
    g.object().AddComponent<Needle>();
  });
  EXPECT_EQ(seen, 1);
  seen = 0;
  // A visit that adds nothing reaches all five, so the early stop left the list whole.
  scene.ForEachComponent<Gauge>(false, [&](Gauge&) { ++seen; });
  EXPECT_EQ(seen, 5);
}

}  // namespace
