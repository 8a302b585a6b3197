// Lookups: each kind finds what the game's searches found before it (active objects only across the
// scene, inactive ones too below an object), and a registration block records what the content
// checker reads: kind, name, need, the components asked for and where a search below starts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

class Gauge : public vm::Component {};
// Derives from Gauge so that a lookup asking for Gauge can be answered by a subclass.
class Dial : public Gauge {};
class Holder : public vm::Component {
 public:
  vm::Ref<vm::SceneObject> panel;
};
class Watcher : public vm::Component {};
class Spotter : public Watcher {};

// The template argument is the component the found object is expected to carry; empty brackets ask
// for none. Each constant serves both the searches and the registrations below.
constexpr vm::SceneLookup<Gauge> kRig{"Rig"};
constexpr vm::TagLookup<> kTarget{"Target"};
constexpr vm::ChildLookup<Gauge> kArm{"Arm/Hand"};
constexpr vm::DescendantLookup<> kHand{"Hand"};

}  // namespace

VM_REGISTER_COMPONENT(Gauge) {}
// Names the base, so the registry can follow the class chain as C++ does.
VM_REGISTER_COMPONENT(Dial) { c.BaseClass<Gauge>(); }
VM_REGISTER_COMPONENT(Holder) { c.Field<&Holder::panel>("panel"); }
VM_REGISTER_COMPONENT(Watcher) {
  c.LooksUp(kRig, vm::Need::Required());
  c.LooksUpTagged(kTarget, vm::Need::Optional());
}
VM_REGISTER_COMPONENT(Spotter) {
  // Called first, yet Watcher's lookups are listed after Spotter's own, as the registration test
  // checks.
  c.BaseClass<Watcher>();
  // Required only where a Holder sits on the same object; the record keeps that type in
  // need.beside.
  c.LooksUpChild(kArm, vm::Need::RequiredBeside<Holder>());
  // The search starts below the object that Holder::panel refers to, not below the Spotter's own
  // object.
  c.LooksUpUnder<&Holder::panel>(kHand, vm::Need::Required());
}

namespace {

// "Rig" twice: the first inactive, the second active with a Dial. "Target" tags an inactive object
// and then an active one. Below "Top": Arm (inactive) / Hand, then Other / Hand.
class LookupTest : public ::testing::Test {
 protected:
  // Members initialise in this order, so the engine must come first and the objects are created
  // top to bottom. That puts each inactive "Rig" and "Target" ahead of its active twin, and Arm
  // ahead of Other, which the first-match cases depend on.
  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  vm::SceneObject& hiddenRig = scene.CreateObject("Rig");
  vm::SceneObject& rig = scene.CreateObject("Rig");
  vm::SceneObject& hiddenTarget = scene.CreateObject("Hidden target");
  vm::SceneObject& target = scene.CreateObject("Shown target");
  vm::SceneObject& top = scene.CreateObject("Top");
  vm::SceneObject& arm = scene.CreateObject("Arm", &top.transform());
  vm::SceneObject& armHand = scene.CreateObject("Hand", &arm.transform());
  vm::SceneObject& other = scene.CreateObject("Other", &top.transform());
  vm::SceneObject& otherHand = scene.CreateObject("Hand", &other.transform());

  void SetUp() override {
    hiddenRig.SetActive(false);
    rig.AddComponent<Dial>();
    hiddenTarget.SetTag("Target");
    hiddenTarget.SetActive(false);
    target.SetTag("Target");
    // Makes armHand inactive through its parent while its own flag stays on: scene-wide searches
    // skip it, searches below Top still reach it.
    arm.SetActive(false);
    armHand.AddComponent<Gauge>();
  }
};

TEST_F(LookupTest, EachKindFindsWhatTheSearchItNamesFinds) {
  // Results of different types are compared as plain addresses. A Dial and its Gauge base share
  // one, so the subclass case can expect the Dial pointer. The case for all tagged objects returns
  // the target only if the list holds exactly that one, and null otherwise.
  struct Case {
    const char* what;
    std::function<const void*()> found;
    const void* expected;
  };
  const Case cases[] = {
      {"across the scene, the first active object of the name", [&] { return kRig.Find(scene); }, &rig},
      {"a carried component, a subclass counting", [&] { return kRig.Get<Gauge>(scene); }, rig.GetComponent<Dial>()},
      {"a path across the scene skips an inactive end",
       [&] { return vm::SceneLookup<>{"Top/Arm/Hand"}.Find(scene); }, nullptr},
      {"a path across the scene", [&] { return vm::SceneLookup<>{"Top/Other/Hand"}.Find(scene); }, &otherHand},
      {"the first active object with the tag", [&] { return kTarget.First(scene); }, &target},
      {"every active object with the tag",
       [&] { return kTarget.All(scene) == std::vector<vm::SceneObject*>{&target} ? &target : nullptr; }, &target},
      {"a child path, inactive ones included", [&] { return kArm.Below(top); }, &armHand},
      {"a carried component below", [&] { return kArm.GetBelow<Gauge>(top); }, armHand.GetComponent<Gauge>()},
      {"a child path is not a name anywhere below", [&] { return vm::ChildLookup<>{"Hand"}.Below(top); }, nullptr},
      {"the first descendant of the name, depth first", [&] { return kHand.Below(top); }, &armHand},
      {"nothing below an object without it", [&] { return kHand.Below(rig); }, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found(), c.expected) << c.what;
}

// Reads the records without running a search, then tries their stored functions on a live scene.
// The expected order is arm, hand, rig, target: Spotter's two in the order registered, then
// Watcher's two.
TEST(LookupRegistration, RecordsKindNeedComponentsAndAnchorWithTheBaseClasssAfterItsOwn) {
  const vm::ClassInfo* spotter = vm::ComponentRegistry::Find("Spotter");
  ASSERT_NE(spotter, nullptr);
  const std::vector<const vm::LookupInfo*> lookups = spotter->AllLookups();
  ASSERT_EQ(lookups.size(), 4u);

  const vm::LookupInfo& arm = *lookups[0];
  EXPECT_EQ(arm.kind, vm::LookupKind::Child);
  EXPECT_EQ(arm.name, "Arm/Hand");
  EXPECT_TRUE(arm.need.required);
  // The type is held as a pointer, so it is checked for null before it is dereferenced.
  ASSERT_NE(arm.need.beside.type, nullptr);
  EXPECT_EQ(*arm.need.beside.type, typeid(Holder));
  EXPECT_EQ(arm.anchorClass.type, nullptr) << "below its own object";
  ASSERT_EQ(arm.carried.size(), 1u);
  EXPECT_EQ(*arm.carried[0].type, typeid(Gauge));

  const vm::LookupInfo& hand = *lookups[1];
  EXPECT_EQ(hand.kind, vm::LookupKind::Descendant);
  // kHand was declared with empty brackets, so its record asks for no component.
  EXPECT_TRUE(hand.carried.empty());
  // Built from the registered class name and the field name, not from the C++ member pointer.
  EXPECT_EQ(hand.AnchorName(), "Holder.panel");

  vm::Engine engine;
  vm::SceneObject& holderObject = engine.scene().CreateObject("Holder");
  vm::SceneObject& panel = engine.scene().CreateObject("Panel");
  Holder* holder = holderObject.AddComponent<Holder>();
  holder->panel = &panel;
  // Finding the anchor takes two steps: pick gets the Holder from an object, then anchorOf reads
  // the object its panel field refers to.
  EXPECT_EQ(hand.anchorClass.pick(holderObject), holder);
  EXPECT_EQ(hand.anchorOf(*holder), &panel);
  // The panel has no Gauge, and pick answers null for a missing component.
  EXPECT_EQ(arm.carried[0].pick(panel), nullptr);

  EXPECT_EQ(lookups[2]->kind, vm::LookupKind::Scene) << "Watcher's own, after Spotter's";
  EXPECT_EQ(lookups[2]->name, "Rig");
  EXPECT_EQ(lookups[3]->kind, vm::LookupKind::Tag);
  // Watcher registered the tag lookup as optional, and the inherited record keeps that.
  EXPECT_FALSE(lookups[3]->need.required);
}

}  // namespace
