// The renderer reads Drawables instead of looking at every live component: after each kind of
// lifecycle change each list must hold exactly the live components of its kind, in the order the
// scene's live list has them (the order they became live), which is the order they used to be
// found in and so the order they are drawn in.

#include "engine/render-model/Drawables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Log.h"
#include "engine/render-model/MeshRenderer.h"
#include "engine/render-model/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace vm {
namespace {

using Names = std::vector<std::string>;

template <class T>
Names Listed(ComponentList<T>& list) {
  Names names;
  list.ForEach([&](T& c) { names.push_back(c.object().name()); });
  return names;
}

// The live components of a kind, as the scene holds them.
template <class T>
Names LiveInScene(Scene& scene) {
  Names names;
  scene.ForEachLive([&](Component& c) {
    if (dynamic_cast<T*>(&c)) names.push_back(c.object().name());
  });
  return names;
}

// Destroys its target in its own OnFrame, and switches off another renderer, both mid-frame.
class Wrecker : public Component {
 public:
  SceneObject* target = nullptr;
  MeshRendererBase* dim = nullptr;

 protected:
  void OnFrame() override {
    if (target) object().scene().Destroy(*target);
    if (dim) dim->SetEnabled(false);
    target = nullptr;
    dim = nullptr;
  }
};

// a: rigid; b: skinned, with sparks; p: a canvas over c (rigid) and d (rigid, with sparks); ui: a canvas.
class Stage {
 public:
  Stage() {
    Log::SetEchoToStderr(false);
    a = &Object("a");
    a->AddComponent<MeshRenderer>();
    b = &Object("b");
    b->AddComponent<SkinnedMeshRenderer>();
    b->AddComponent<ParticleSystem>();
    p = &Object("p");
    p->AddComponent<Canvas>();
    c = &Object("c", p);
    c->AddComponent<MeshRenderer>();
    d = &Object("d", p);
    d->AddComponent<MeshRenderer>();
    d->AddComponent<ParticleSystem>();
    Object("ui").AddComponent<Canvas>();
  }
  ~Stage() { Log::SetEchoToStderr(true); }

  SceneObject& Object(const char* name, SceneObject* parent = nullptr) {
    return engine.scene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  // Each list against what it should hold, and against the scene's own live list.
  void ExpectLists(const Names& meshes, const Names& particles, const Names& canvases) {
    Drawables& drawables = Drawables::Of(engine);
    EXPECT_EQ(Listed(drawables.meshRenderers), meshes);
    EXPECT_EQ(Listed(drawables.particleSystems), particles);
    EXPECT_EQ(Listed(drawables.canvases), canvases);
    EXPECT_EQ(Listed(drawables.meshRenderers), LiveInScene<MeshRendererBase>(engine.scene()));
    EXPECT_EQ(Listed(drawables.particleSystems), LiveInScene<ParticleSystem>(engine.scene()));
    EXPECT_EQ(Listed(drawables.canvases), LiveInScene<Canvas>(engine.scene()));
  }

  Engine engine;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  SceneObject* p = nullptr;
  SceneObject* c = nullptr;
  SceneObject* d = nullptr;
};

TEST(Drawables, EachListHoldsWhatIsLiveInTheOrderItBecameLive) {
  Stage().ExpectLists({"a", "b", "c", "d"}, {"b", "d"}, {"p", "ui"});
  struct Case {
    const char* what;
    std::function<void(Stage&)> change;
    Names meshes, particles, canvases;
  };
  const Case cases[] = {
      {"a disabled", [](Stage& t) { t.a->GetComponent<MeshRenderer>()->SetEnabled(false); },
       {"b", "c", "d"}, {"b", "d"}, {"p", "ui"}},
      {"a enabled again comes last",
       [](Stage& t) {
         t.a->GetComponent<MeshRenderer>()->SetEnabled(false);
         t.a->GetComponent<MeshRenderer>()->SetEnabled(true);
       },
       {"b", "c", "d", "a"}, {"b", "d"}, {"p", "ui"}},
      {"p deactivated with its children", [](Stage& t) { t.p->SetActive(false); },
       {"a", "b"}, {"b"}, {"ui"}},
      {"p back: it and its children come last, in order",
       [](Stage& t) {
         t.p->SetActive(false);
         t.p->SetActive(true);
       },
       {"a", "b", "c", "d"}, {"b", "d"}, {"ui", "p"}},
      {"b's sparks disabled, b's renderer stays", [](Stage& t) { t.b->GetComponent<ParticleSystem>()->SetEnabled(false); },
       {"a", "b", "c", "d"}, {"d"}, {"p", "ui"}},
      {"c's renderer destroyed", [](Stage& t) { t.engine.scene().Destroy(*t.c->GetComponent<MeshRenderer>()); },
       {"a", "b", "d"}, {"b", "d"}, {"p", "ui"}},
      {"p destroyed with its children", [](Stage& t) { t.engine.scene().Destroy(*t.p); },
       {"a", "b"}, {"b"}, {"ui"}},
      {"a scene unload keeps only what is kept across loads",
       [](Stage& t) {
         t.engine.scene().KeepAcrossLoads(*t.a);
         t.engine.scene().DestroyAll(false);
       },
       {"a"}, {}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Stage stage;
    test.change(stage);
    stage.engine.Step(1.0 / 60);  // destruction is done at the end of the frame
    stage.ExpectLists(test.meshes, test.particles, test.canvases);
  }
}

TEST(Drawables, WhatIsDestroyedOrSwitchedOffMidFrameIsGoneFromTheListsAfterIt) {
  Stage stage;
  auto* wrecker = stage.Object("wrecker").AddComponent<Wrecker>();
  wrecker->target = stage.d;
  wrecker->dim = stage.a->GetComponent<MeshRenderer>();
  stage.engine.Step(1.0 / 60);
  stage.ExpectLists({"b", "c"}, {"b"}, {"p", "ui"});
  // The next frame walks the lists again: nothing of d is left to reach.
  stage.engine.Step(1.0 / 60);
  stage.ExpectLists({"b", "c"}, {"b"}, {"p", "ui"});
}

TEST(Drawables, ABuildIsListedOnlyOnceItStartsAndNotAtAllWhenDiscarded) {
  Stage stage;
  Scene& scene = stage.engine.scene();
  scene.BeginBuild();
  stage.Object("built").AddComponent<MeshRenderer>();
  stage.ExpectLists({"a", "b", "c", "d"}, {"b", "d"}, {"p", "ui"});
  scene.EndBuild();
  stage.ExpectLists({"a", "b", "c", "d", "built"}, {"b", "d"}, {"p", "ui"});
  scene.BeginBuild();
  stage.Object("discarded").AddComponent<MeshRenderer>();
  scene.DiscardBuild();
  stage.engine.Step(1.0 / 60);
  stage.ExpectLists({"a", "b", "c", "d", "built"}, {"b", "d"}, {"p", "ui"});
}

}  // namespace
}  // namespace vm
