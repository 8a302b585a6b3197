// A class registered on demand is unknown to scene files until its registration is called, and
// known with its fields after; calling again adds nothing.

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace {

class LateSpinner : public vm::Component {
 public:
  float speed = 0;
};

// Defines RegisterLateSpinner, and the class enters the registry only when that is called.
VM_REGISTER_COMPONENT_ON_DEMAND(LateSpinner, RegisterLateSpinner) { c.Field<&LateSpinner::speed>("speed"); }

TEST(OnDemandRegistration, UnknownUntilCalledThenKnownOnce) {
  vm::Engine engine;
  // Parses the same text before and after registration, so the registry is the only difference
  // between the two results.
  const auto parse = [&] {
    return vm::SceneLoader::ParseSceneText(
        R"({"objects": [{"name": "Top", "components": [{"type": "LateSpinner", "fields": {"speed": 3}}]}]})", "late.json",
        engine.templates());
  };
  // Has to come before the first registration, since nothing here takes a class out of the
  // registry again.
  EXPECT_EQ(vm::ComponentRegistry::Find("LateSpinner"), nullptr);
  const auto before = parse();
  ASSERT_FALSE(before);
  EXPECT_NE(before.error().find("unknown component type \"LateSpinner\""), std::string::npos) << before.error();

  RegisterLateSpinner();
  // Counted after the first call, so an equal count later shows that the second added no entry.
  const std::size_t classes = vm::ComponentRegistry::All().size();
  RegisterLateSpinner();
  EXPECT_EQ(vm::ComponentRegistry::All().size(), classes);
  const vm::ClassInfo* info = vm::ComponentRegistry::Find("LateSpinner");
  ASSERT_NE(info, nullptr);
  // Lookup by C++ type leads to the same entry as lookup by name.
  EXPECT_EQ(vm::ComponentRegistry::Find(typeid(LateSpinner)), info);
  ASSERT_NE(info->FindField("speed"), nullptr);

  const auto after = parse();
  ASSERT_TRUE(after) << after.error();
  vm::Scene& scene = engine.scene();
  // Build fills the open build, TakeBuild hands it over and StartBuilt starts it. Until then Find
  // would not see "Top".
  scene.BeginBuild();
  ASSERT_TRUE(vm::SceneLoader::Build(*after, scene));
  scene.StartBuilt(scene.TakeBuild());
  const vm::SceneObject* top = scene.Find("Top");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(top->GetComponent<LateSpinner>(), nullptr);
  EXPECT_EQ(top->GetComponent<LateSpinner>()->speed, 3);
}

}  // namespace
