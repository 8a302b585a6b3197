/*
 * Checks how scene and template files in JSON become live objects, and how they fail. Text or a
 * file is parsed into a description with the engine's templates at hand, then built into the scene
 * between BeginBuild and either EndBuild, which lets the new components start, or DiscardBuild,
 * which drops them. A dangling reference surfaces in the build step, not in parsing. A probe
 * component logs its hooks in a list shared by the tests, which the fixture empties, so a test can
 * tell whether and when components started. Further tests copy templates into a running scene and
 * replace the scene through the scene manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/MethodBinding.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Log.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/kit/LoaderMarker.h"
#include "tests/kit/LoaderProbe.h"

namespace {

using vm::test::LoaderMarker;
using vm::test::LoaderProbe;
using vm::test::Mood;
using vm::test::VectorNear;

// State kept per slot, each entry's members set under names of their own.
class SlotsProbe : public vm::Component {
 public:
  // The defaults serve as control values: an entry that no field wrote still reads 1, "none" and
  // an empty model, so a write to the wrong entry shows up.
  struct Slot {
    int rounds = 1;
    std::string sound = "none";
    vm::Ref<vm::SceneObject> model;
  };
  std::array<Slot, 3> slots;
};

// The number is the zero-based index into slots and the last argument is the member inside that
// entry, so lastRounds writes slots[2].rounds. Nothing is registered for slots[1].rounds, which
// therefore keeps its default. A scene uses the text name, so renaming it here breaks the JSON
// that sets it.
VM_REGISTER_COMPONENT(SlotsProbe) {
  c.Field<&SlotsProbe::slots, 0, &SlotsProbe::Slot::rounds>("firstRounds");
  c.Field<&SlotsProbe::slots, 2, &SlotsProbe::Slot::rounds>("lastRounds");
  c.Field<&SlotsProbe::slots, 2, &SlotsProbe::Slot::sound>("lastSound");
  c.Field<&SlotsProbe::slots, 1, &SlotsProbe::Slot::model>("middleModel");
}

const std::filesystem::path kContent = std::filesystem::path(VAULTMIRE_TEST_DATA) / "scenes";
// Rotations are checked by turning this vector and comparing directions, since q and -q are the
// same rotation and comparing quaternion components could fail on equal turns.
const vm::Vector3 kForward(0, 0, 1);

class SceneLoaderTest : public testing::Test {
 protected:
  // Hooks is a static list that outlives the fixture, so entries of an earlier test in the same
  // process must go. The engine member is constructed before this body runs, so anything logged
  // during its construction goes too.
  SceneLoaderTest() { LoaderProbe::Hooks().clear(); }

  vm::Result<vm::SceneDescription> ParseFile(const std::string& name) {
    return vm::SceneLoader::ParseSceneFile(kContent / name, engine.templates());
  }

  // Begin, Build and End as a scene load does; false (with the message) if the build failed.
  testing::AssertionResult BuildAll(const vm::SceneDescription& spec) {
    // An open build has to be closed by either EndBuild or DiscardBuild. On failure the half-made
    // objects are dropped before returning, so the caller's ASSERT_TRUE can print the build error
    // and leave the test with no build still open.
    scene().BeginBuild();
    vm::Status built = vm::SceneLoader::Build(spec, scene());
    if (!built) {
      scene().DiscardBuild();
      return testing::AssertionFailure() << built.error();
    }
    scene().EndBuild();
    return testing::AssertionSuccess();
  }

  // The one message of a broken scene text, from parsing or from building ("" if nothing failed).
  std::string FailureOf(std::string_view json) {
    vm::Result<vm::SceneDescription> spec = vm::SceneLoader::ParseSceneText(json, "levels/broken.json", engine.templates());
    if (!spec) return spec.error();
    scene().BeginBuild();
    vm::Status built = vm::SceneLoader::Build(*spec, scene());
    // Discarded on success as well: the table test calls this many times on one scene, and objects
    // left from one case could satisfy a path in the next that is meant to dangle.
    scene().DiscardBuild();
    return built ? "" : built.error();
  }

  vm::Scene& scene() { return engine.scene(); }

  vm::SceneObject& At(std::string_view path) {
    // With true the lookup reaches inactive objects too: Player/Camera is found although its
    // activeSelf is false.
    vm::SceneObject* object = scene().FindPath(path, true);
    // gtest reports an exception as a failure of the running test, while its ASSERT macros cannot
    // be used in a function that returns a value. Throwing lets callers use the reference without
    // a null check.
    if (!object) throw std::runtime_error("no object at " + std::string(path));
    return *object;
  }

  LoaderProbe& ProbeAt(std::string_view path) {
    LoaderProbe* probe = At(path).GetComponent<LoaderProbe>();
    if (!probe) throw std::runtime_error("no probe at " + std::string(path));
    return *probe;
  }

  vm::Engine engine{vm::EngineOptions{kContent}};
};

// Values are compared after a full begin, build and end. The last two checks read what the
// player's probe noted when it was created, so they prove the order of the work and not just its
// end state.
TEST_F(SceneLoaderTest, ANestedSceneLandsWithEveryValueAndItsForwardReferencesResolvedBeforeAnyHook) {
  vm::Result<vm::SceneDescription> spec = ParseFile("everything.json");
  ASSERT_TRUE(spec.ok()) << spec.error();
  EXPECT_EQ(spec->name, "Everything");
  ASSERT_TRUE(BuildAll(*spec));

  vm::SceneObject& player = At("Player");
  vm::SceneObject& camera = At("Player/Camera");
  vm::SceneObject& gate = At("Arena/Gate");
  EXPECT_EQ(player.tag(), "Player");
  EXPECT_EQ(player.layer(), 8);
  EXPECT_EQ(At("Arena").layer(), 31);
  EXPECT_TRUE(VectorNear(player.transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(VectorNear(player.transform().localRotation() * kForward, {1, 0, 0}));  // yaw 90: looks right
  EXPECT_TRUE(VectorNear(player.transform().localScale(), {2, 2, 2}));
  EXPECT_TRUE(VectorNear(camera.transform().localPosition(), {0, 1.6f, 0}));  // local to the player
  EXPECT_FALSE(camera.activeSelf());

  const LoaderProbe& probe = ProbeAt("Player");
  EXPECT_EQ(probe.count, -7);
  EXPECT_FLOAT_EQ(probe.speed, 2.5f);
  EXPECT_TRUE(probe.armed);
  EXPECT_EQ(probe.label, "hero");
  EXPECT_EQ(probe.mood, Mood::Angry);
  EXPECT_EQ(probe.size, vm::Vector2(4, 5));
  EXPECT_TRUE(VectorNear(probe.offset, {0.5f, -1, 2}));
  EXPECT_TRUE(VectorNear(probe.turn * kForward, {0, -1, 0}));  // pitch 90: nose down
  EXPECT_EQ(probe.tint, (vm::Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
  EXPECT_THAT(probe.steps, testing::ElementsAre(3, 1, 2));
  EXPECT_EQ(probe.target.Get(), &gate);
  EXPECT_EQ(probe.partner.Get(), gate.GetComponent<LoaderProbe>());
  ASSERT_NE(probe.spawn, nullptr);
  EXPECT_EQ(probe.spawn->path(), "templates/Crate.json");
  // An empty entry keeps its place in the list: the size is 3, index 1 holds no object, and gate
  // stays at index 2 instead of moving up.
  ASSERT_EQ(probe.waypoints.size(), 3u);
  EXPECT_EQ(probe.waypoints[0].Get(), &At("Arena"));
  EXPECT_FALSE(probe.waypoints[1]);
  EXPECT_EQ(probe.waypoints[2].Get(), &gate);
  EXPECT_EQ(probe.onPoke.target.Get(), &gate);
  EXPECT_TRUE(probe.onPoke.Invoke());
  EXPECT_EQ(ProbeAt("Arena/Gate").poked, 4);  // the fixed argument went along

  const LoaderProbe& cameraProbe = *camera.GetComponent<LoaderProbe>();
  EXPECT_FALSE(cameraProbe.enabled());
  EXPECT_EQ(cameraProbe.mood, Mood::Calm);
  EXPECT_EQ(cameraProbe.tint, (vm::Color{0.25f, 0.5f, 1, 1}));
  EXPECT_FALSE(cameraProbe.target);
  EXPECT_EQ(cameraProbe.spawn, nullptr);
  EXPECT_EQ(ProbeAt("Arena/Gate").target.Get(), &camera);  // an inactive object can be referenced

  // The player's probe is created first, yet saw the gate made and its count written.
  ASSERT_FALSE(LoaderProbe::Hooks().empty());
  EXPECT_EQ(LoaderProbe::Hooks().front(), "created Player");
  EXPECT_EQ(probe.targetAtCreated, &gate);
  EXPECT_EQ(probe.partnerCountAtCreated, 3);
}

struct BrokenScene {
  const char* what;
  std::string json;
  std::vector<std::string> fragments;  // all in the one message, besides the file name
};

// A scene of one object "A" holding a probe with these fields.
std::string ProbeWith(std::string_view fields) {
  // The argument is pasted in as raw JSON and must be a whole object, such as {"speed": "fast"}.
  // The scene holds the single object A, so the path "A" resolves to the probe's own object while
  // another root name dangles; that is why ["A", "Ghost"] fails at its second entry.
  return R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": )" + std::string(fields) +
         "}]}]}";
}

TEST_F(SceneLoaderTest, EachBrokenSceneFailsWithOneMessageNamingFileObjectAndField) {
  const std::vector<BrokenScene> cases = {
      {"bad JSON",
       "{\"objects\": [\n  {\"name\": \"A\",\n   \"tag\" \"x\"}\n]}",
       {"levels/broken.json: line 3, column", "expected ':'"}},
      {"not a scene", R"([1, 2])", {"levels/broken.json: expected a scene"}},
      {"unknown component",
       R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "LoaderProbo"}]}]}]})",
       {R"(object "Root/Kid": unknown component type "LoaderProbo")"}},
      {"unknown field",
       ProbeWith(R"({"sped": 1})"),
       {R"(object "A", component "LoaderProbe": unknown field "sped" of "LoaderProbe")"}},
      {"wrong type",
       ProbeWith(R"({"speed": "fast"})"),
       {R"(object "A", component "LoaderProbe", field "speed": expected a number, got "fast")"}},
      {"fraction for an int", ProbeWith(R"({"count": 2.5})"), {R"(field "count": expected an integer, got 2.5)"}},
      {"int out of range",
       ProbeWith(R"({"count": 3000000000})"),
       {R"(field "count": integer 3000000000 is out of range)"}},
      {"bad enum name",
       ProbeWith(R"({"mood": "Sleepy"})"),
       {R"(field "mood": unknown value "Sleepy", expected one of Calm, Angry)"}},
      {"enum number that is no value",
       ProbeWith(R"({"mood": 3})"),
       {R"(field "mood": expected one of Calm, Angry, got 3)"}},
      {"bad hex colour", ProbeWith(R"({"tint": "#12GG00"})"), {R"(field "tint": expected a colour "#RRGGBB")"}},
      {"colour channel above 1",
       ProbeWith(R"({"tint": [1.5, 0, 0]})"),
       {R"(field "tint": colour channels are 0..1, got 1.5)"}},
      {"short vector", ProbeWith(R"({"offset": [1, 2]})"), {R"(field "offset": expected [x, y, z], got [1,2])"}},
      {"bad list element",
       ProbeWith(R"({"steps": [1, "x"]})"),
       {R"(field "steps": at index 1: expected an integer, got "x")"}},
      {"dangling reference",
       R"({"objects": [{"name": "Root", "children": [
           {"name": "Kid", "components": [{"type": "LoaderProbe", "fields": {"target": "Nowhere/Else"}}]}]}]})",
       {R"(object "Root/Kid", component "LoaderProbe", field "target": dangling reference "Nowhere/Else": no object at that path)"}},
      {"dangling reference in a list",
       ProbeWith(R"({"waypoints": ["A", "Ghost"]})"),
       {R"(field "waypoints": at index 1: dangling reference "Ghost")"}},
      {"referenced object lacks the component",
       R"({"objects": [{"name": "Plain", "components": [{"type": "LoaderMarker"}]},
           {"name": "A", "components": [{"type": "LoaderProbe", "fields": {"partner": "Plain"}}]}]})",
       {R"(object "A", component "LoaderProbe", field "partner": object "Plain" has no "LoaderProbe" component)"}},
      {"reference climbing up",
       ProbeWith(R"({"target": "A/../A"})"),
       {R"(field "target": path "A/../A" climbs with "..")"}},
      {"layer 40",
       R"({"objects": [{"name": "A", "layer": 40}]})",
       {R"(object "A", key "layer": expected a layer 0..31, got 40)"}},
      {"unknown object key",
       R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
       {R"(object "A": unknown key "positon" in an object)"}},
      {"unknown component key",
       R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "enabeld": false}]}]})",
       {R"(object "A", component "LoaderProbe": unknown key "enabeld")"}},
      {"key given twice",
       ProbeWith(R"({"speed": 1, "speed": 2})"),
       {R"(object "A", component "LoaderProbe": key "speed" given twice)"}},
      {"object without a name",
       R"({"objects": [{"name": "Root", "children": [{"tag": "Enemy"}]}]})",
       {R"(object "Root/[0]": missing "name")"}},
      {"template not found",
       R"({"objects": [{"template": "templates/Nope.json", "name": "Crate 9"}]})",
       {R"(object "Crate 9": template "templates/Nope.json" not found)"}},
      {"template outside the content folder",
       R"({"objects": [{"template": "../secret.json", "name": "C"}]})",
       {R"(object "C": template path "../secret.json" climbs out)"}},
      {"unknown key in a template instance",
       R"({"objects": [{"template": "templates/Crate.json", "children": []}]})",
       {R"(unknown key "children" in a template instance)"}},
      {"binding to a method nothing has",
       ProbeWith(R"({"onPoke": {"target": "A", "method": "Pokee"}})"),
       {R"(object "A", component "LoaderProbe", field "onPoke": no component of object "A" has a method "Pokee")"}},
      {"binding to a method the named class lacks",
       ProbeWith(R"({"onPoke": {"target": "A", "component": "LoaderProbe", "method": "Pokee"}})"),
       {R"(field "onPoke": "LoaderProbe" has no method "Pokee")"}},
      {"binding to a component the target lacks",
       R"({"objects": [{"name": "Plain", "components": [{"type": "LoaderMarker"}]},
           {"name": "A", "components": [{"type": "LoaderProbe", "fields": {
             "onPoke": {"target": "Plain", "component": "LoaderProbe", "method": "Poke"}}}]}]})",
       {R"(object "A", component "LoaderProbe", field "onPoke": object "Plain" has no "LoaderProbe" component)"}},
      {"unknown key in a binding",
       ProbeWith(R"({"onPoke": {"target": "A", "methd": "Poke"}})"),
       {R"(field "onPoke": unknown key "methd" in a method binding)"}},
      {"override of a missing object",
       R"({"objects": [{"template": "templates/Crate.json", "name": "C", "overrides": {"Handle": {"LoaderProbe": {}}}}]})",
       {R"(object "C", override "Handle": the template has no object at that path)"}},
      {"override of a missing component",
       R"({"objects": [{"template": "templates/Crate.json", "name": "C", "overrides": {"": {"LoaderMarker": {}}}}]})",
       {R"(object "C", override "": the template's object has no "LoaderMarker" component)"}},
      {"override of an unknown field",
       R"({"objects": [{"template": "templates/Crate.json", "name": "C", "overrides": {"Lid": {"LoaderProbe": {"sped": 1}}}}]})",
       {R"(object "C", override "Lid", component "LoaderProbe": unknown field "sped")"}},
      {"broken template file",
       R"({"objects": [{"template": "templates/BadField.json", "name": "C"}]})",
       {R"(object "C": )",
        R"(BadField.json: object "Bad", component "LoaderProbe", field "speed": expected a number, got "fast")"}},
  };
  for (const BrokenScene& c : cases) {
    const std::string message = FailureOf(c.json);
    // An input that unexpectedly builds gives an empty message, which fails this prefix check.
    // EXPECT rather than ASSERT lets the loop carry on, so one run reports all the cases that
    // fail.
    EXPECT_THAT(message, testing::StartsWith("levels/broken.json: ")) << c.what;
    for (const std::string& fragment : c.fragments) EXPECT_THAT(message, testing::HasSubstr(fragment)) << c.what;
  }
}

TEST_F(SceneLoaderTest, AFailedBuildThatIsDiscardedLeavesNoObjectAndRunsNoHook) {
  scene().CreateObject("Survivor");
  // Counted after Survivor is made, so the later comparison also proves that discarding leaves
  // alone what was there before the build.
  const std::size_t before = scene().objectCount();
  // Parsing succeeds because the missing path is looked up during the build. The bad reference
  // sits in the last root, after A and B, so there is something half-made for the discard to
  // remove.
  vm::Result<vm::SceneDescription> spec = vm::SceneLoader::ParseSceneText(R"({"objects": [
      {"name": "A", "components": [{"type": "LoaderProbe"}],
       "children": [{"name": "B", "components": [{"type": "LoaderProbe"}]}]},
      {"name": "C", "components": [{"type": "LoaderProbe", "fields": {"target": "Missing"}}]}]})",
                                                                   "doomed.json", engine.templates());
  ASSERT_TRUE(spec.ok()) << spec.error();

  scene().BeginBuild();
  vm::Status built = vm::SceneLoader::Build(*spec, scene());
  ASSERT_FALSE(built.ok());
  EXPECT_THAT(built.error(), testing::HasSubstr(R"(doomed.json: object "C")"));
  EXPECT_GT(scene().objectCount(), before);  // it did get as far as making objects
  scene().DiscardBuild();
  // Runs a whole frame after the discard, so that a hook or an object still queued has its chance
  // to show before the checks.
  engine.Step(1.0 / 60);

  EXPECT_EQ(scene().objectCount(), before);
  EXPECT_EQ(scene().FindPath("A", true), nullptr);
  EXPECT_THAT(LoaderProbe::Hooks(), testing::IsEmpty());
}

TEST_F(SceneLoaderTest, TemplateInstancesAreOwnCopiesWithOverridesAndReferencesIntoThemselves) {
  vm::Result<vm::SceneDescription> spec = ParseFile("instances.json");
  ASSERT_TRUE(spec.ok()) << spec.error();
  EXPECT_EQ(spec->name, "instances");
  ASSERT_EQ(spec->roots.size(), 4u);
  EXPECT_TRUE(spec->roots[1].templateRoot);
  ASSERT_TRUE(BuildAll(*spec));

  // Both crates hold the same paths, so the checks compare addresses to tell a reference into the
  // own copy from one into the sibling: A's lid must point at a, and B's lid at b.
  vm::SceneObject& a = At("Crate A");
  vm::SceneObject& b = At("Crate B");
  EXPECT_EQ(a.tag(), "Loot");
  EXPECT_TRUE(VectorNear(a.transform().localPosition(), {1, 0, 0}));
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(VectorNear(b.transform().localPosition(), {5, 0, 0}));
  EXPECT_TRUE(VectorNear(b.transform().localRotation() * kForward, {0, 0, -1}));
  EXPECT_FALSE(b.activeSelf());

  // The template's own paths lead into each copy's own objects.
  EXPECT_EQ(ProbeAt("Crate A").target.Get(), &At("Crate A/Lid"));
  EXPECT_EQ(ProbeAt("Crate A").partner.Get(), &ProbeAt("Crate A/Lid"));
  EXPECT_EQ(ProbeAt("Crate A/Lid").target.Get(), &a);
  EXPECT_EQ(ProbeAt("Crate B/Lid").target.Get(), &b);

  // Overrides change one copy only; a path the scene writes starts at the scene's roots.
  EXPECT_EQ(ProbeAt("Crate A").label, "crate");
  // A reads the template's values, label "crate" and lid speed 1, while B reads its overrides, "b"
  // and 9. Had the overrides been written into shared data, A would show them as well.
  EXPECT_FLOAT_EQ(ProbeAt("Crate A/Lid").speed, 1);
  EXPECT_EQ(ProbeAt("Crate B").label, "b");
  EXPECT_EQ(ProbeAt("Crate B").count, 1);
  EXPECT_FLOAT_EQ(ProbeAt("Crate B/Lid").speed, 9);
  EXPECT_EQ(ProbeAt("Crate B").target.Get(), &At("Player"));

  // A template's overrides into a template it holds start at the outer template's root.
  EXPECT_EQ(ProbeAt("Pallet/Top/Lid").target.Get(), &At("Pallet/Sign"));
  EXPECT_EQ(ProbeAt("Pallet/Top/Lid").partner.Get(), &ProbeAt("Pallet/Top"));
  // The inner template's own reference still starts at Top, the inner root, although the outer
  // template has pointed the lid's target at Sign. Both starting points for paths are in use
  // within one copy.
  EXPECT_EQ(ProbeAt("Pallet/Top").target.Get(), &At("Pallet/Top/Lid"));
}

TEST_F(SceneLoaderTest, CreateFromMakesStartedCopiesAtAWorldPoseEachPointingAtItsOwnParts) {
  vm::Result<const vm::ObjectTemplate*> crate = engine.templates().Load("templates/Crate.json");
  ASSERT_TRUE(crate.ok()) << crate.error();
  vm::SceneObject& shelf = scene().CreateObject("Shelf");
  shelf.transform().SetLocalPosition({10, 0, 0});

  vm::SceneObject* first = vm::CreateFrom(**crate, {1, 2, 3}, vm::Euler(0, 90, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_THAT(LoaderProbe::Hooks(), testing::Contains("created Crate"));  // started before it returned
  // The pose is in world space even with a parent: the shelf stands at x = 10, so the copy's local
  // x works out as 2. Taken as a local position, 12 would put the copy at 22.
  vm::SceneObject* second = vm::CreateFrom(**crate, {12, 0, 0}, vm::QuaternionIdentity(), &shelf.transform());
  ASSERT_NE(second, nullptr);

  EXPECT_TRUE(VectorNear(first->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(VectorNear(first->transform().rotation() * kForward, {1, 0, 0}));
  EXPECT_EQ(second->transform().parent(), &shelf.transform());
  EXPECT_TRUE(VectorNear(second->transform().position(), {12, 0, 0}));
  for (vm::SceneObject* copy : {first, second}) {
    vm::SceneObject& lid = copy->transform().Find("Lid")->object();
    EXPECT_EQ(copy->GetComponent<LoaderProbe>()->target.Get(), &lid);
    EXPECT_EQ(lid.GetComponent<LoaderProbe>()->target.Get(), copy);
    EXPECT_EQ(copy->GetComponent<LoaderProbe>()->onPoke.target.Get(), &lid);
  }
}

TEST_F(SceneLoaderTest, OverridesOfOneInstanceLeaveTheTemplateAsItWas) {
  // Parsed but not built: the overrides for Crate B have been read by now, so if parsing applied
  // them to the stored template, the copy made below would carry label "b" and lid speed 9.
  vm::Result<vm::SceneDescription> spec = ParseFile("instances.json");
  ASSERT_TRUE(spec.ok()) << spec.error();
  vm::Result<const vm::ObjectTemplate*> crate = engine.templates().Load("templates/Crate.json");
  ASSERT_TRUE(crate.ok()) << crate.error();

  vm::SceneObject* copy = vm::CreateFrom(**crate, {0, 0, 0}, vm::QuaternionIdentity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<LoaderProbe>()->label, "crate");
  EXPECT_FLOAT_EQ(copy->transform().Find("Lid")->object().GetComponent<LoaderProbe>()->speed, 1);
}

TEST_F(SceneLoaderTest, CreateFromABrokenTemplateLogsTheErrorAndLeavesNothing) {
  vm::Result<const vm::ObjectTemplate*> broken = engine.templates().Load("templates/BrokenLink.json");
  ASSERT_TRUE(broken.ok()) << broken.error();
  const std::size_t before = scene().objectCount();
  // The error is expected, so its echo to stderr is turned off around the call. The capture has to
  // exist before CreateFrom runs, because it is what the message is read from afterwards.
  vm::Log::SetEchoToStderr(false);
  vm::LogCapture log;
  vm::SceneObject* copy = vm::CreateFrom(**broken, {0, 0, 0}, vm::QuaternionIdentity());
  engine.Step(1.0 / 60);
  vm::Log::SetEchoToStderr(true);

  EXPECT_EQ(copy, nullptr);
  EXPECT_TRUE(log.Contains(R"(BrokenLink.json: object "Broken", component "LoaderProbe", field "target": )"
                           R"(dangling reference "Missing")"));
  EXPECT_EQ(scene().objectCount(), before);
  EXPECT_THAT(LoaderProbe::Hooks(), testing::IsEmpty());
}

TEST_F(SceneLoaderTest, CreateFromInsideABuildJoinsItAndABrokenCopyNeverStarts) {
  vm::Result<const vm::ObjectTemplate*> crate = engine.templates().Load("templates/Crate.json");
  vm::Result<const vm::ObjectTemplate*> broken = engine.templates().Load("templates/BrokenLink.json");
  ASSERT_TRUE(crate.ok() && broken.ok());
  vm::Log::SetEchoToStderr(false);
  vm::LogCapture log;

  scene().BeginBuild();
  // A build is already open, so the copy becomes part of it and its hooks wait for EndBuild. The
  // broken copy fails inside the same build without spoiling it: CreateFrom returns null for that
  // one, and the crate's copy still starts.
  vm::SceneObject* copy = vm::CreateFrom(**crate, {0, 0, 0}, vm::QuaternionIdentity());
  EXPECT_EQ(vm::CreateFrom(**broken, {0, 0, 0}, vm::QuaternionIdentity()), nullptr);
  EXPECT_THAT(LoaderProbe::Hooks(), testing::IsEmpty());  // the build is not over
  scene().EndBuild();
  engine.Step(1.0 / 60);
  // Turned on again ahead of ASSERT_NE, which returns from the test on failure and would otherwise
  // leave the echo off for later tests.
  vm::Log::SetEchoToStderr(true);

  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.Contains(R"(dangling reference "Missing")"));
  EXPECT_THAT(LoaderProbe::Hooks(), testing::Contains("created Crate"));
  for (const std::string& hook : LoaderProbe::Hooks()) {
    EXPECT_THAT(hook, testing::Not(testing::HasSubstr("Broken"))) << hook;
    EXPECT_THAT(hook, testing::Not(testing::HasSubstr("Part"))) << hook;
  }
  EXPECT_EQ(scene().FindPath("Broken", true), nullptr);  // gone by the end of the frame
}

TEST_F(SceneLoaderTest, ATemplateThatIncludesItselfIsRefused) {
  // A loop has to be found while loading, or reading would recurse without end. The second case
  // goes through two files, and its message lists the chain with the first file repeated at the
  // end, which shows where the loop closes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"templates/Self.json", R"(template "templates/Self.json" includes itself)"},
      {"templates/LoopA.json",
       R"(template "templates/LoopA.json" includes itself (templates/LoopA.json -> templates/LoopB.json -> templates/LoopA.json))"},
  };
  for (const auto& [path, fragment] : cases) {
    vm::Result<const vm::ObjectTemplate*> loaded = engine.templates().Load(path);
    ASSERT_FALSE(loaded.ok()) << path;
    EXPECT_THAT(loaded.error(), testing::HasSubstr(fragment));
  }
}

TEST_F(SceneLoaderTest, TemplatePathsAreNormalisedAndMayNotLeaveTheContentFolder) {
  vm::Result<const vm::ObjectTemplate*> plain = engine.templates().Load("templates/Crate.json");
  vm::Result<const vm::ObjectTemplate*> odd = engine.templates().Load("templates/.//Crate.json");
  ASSERT_TRUE(plain.ok()) << plain.error();
  ASSERT_TRUE(odd.ok()) << odd.error();
  // Compares pointers: the "./" and the doubled slash are dropped before the lookup, so both
  // spellings reach the same stored template.
  EXPECT_EQ(*plain, *odd);  // one file, read once

  // The second path would end at an existing file inside the folder, yet it is refused: what
  // counts is the ".." in the text, not where the path leads.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {(kContent / "templates/Crate.json").string(), "is absolute"},
      {"templates/../templates/Crate.json", "climbs out"},
      {"", "empty"},
      {"templates/", "names a folder"},
  };
  for (const auto& [path, fragment] : refused) {
    vm::Result<const vm::ObjectTemplate*> loaded = engine.templates().Load(path);
    ASSERT_FALSE(loaded.ok()) << path;
    EXPECT_THAT(loaded.error(), testing::HasSubstr(fragment)) << path;
  }
}

TEST_F(SceneLoaderTest, SceneFilesThatAreMissingOrHugeAreRefusedByPath) {
  vm::io_test::TempFolder folder;
  const std::filesystem::path huge = folder / "huge.json";
  vm::io_test::TempFolder::WriteBytes(huge, "{}");
  // 64 << 20 is 67108864 bytes, exactly 64 MiB, so one more byte gives the smallest size over the
  // limit. Growing the file this way fills it with zero bytes after the "{}".
  std::filesystem::resize_file(huge, (std::uintmax_t{64} << 20) + 1);  // sparse: costs no disk

  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {folder / "absent.json", "absent.json: file not found"},
      {huge, "huge.json: larger than 64 MiB"},
  };
  for (const auto& [file, fragment] : cases) {
    vm::Result<vm::SceneDescription> spec = vm::SceneLoader::ParseSceneFile(file, engine.templates());
    ASSERT_FALSE(spec.ok()) << file;
    EXPECT_THAT(spec.error(), testing::HasSubstr(fragment));
  }
}

// A load asked for during a frame is refused at once when its file is missing or does not parse, so
// the caller can keep its own state; an accepted one replaces the scene at the end of the frame.
TEST_F(SceneLoaderTest, ALoadRequestIsRefusedUpFrontWhenTheSceneCannotBeRead) {
  vm::io_test::TempFolder folder;
  const std::filesystem::path broken = folder / "broken.json";
  // Well-formed JSON with an unknown component type, so the refusal shows that LoadScene checks
  // more than syntax before it accepts a file.
  vm::io_test::TempFolder::WriteBytes(broken, R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
  const std::filesystem::path fine = folder / "fine.json";
  vm::io_test::TempFolder::WriteBytes(fine, R"({"objects": [{"name": "Fresh"}]})");
  scene().CreateObject("Survivor");

  for (const std::filesystem::path& refused : {folder / "absent.json", broken}) {
    vm::Status status = engine.scenes().LoadScene(refused.string());
    EXPECT_FALSE(status.ok()) << refused;
    EXPECT_FALSE(engine.scenes().loadPending()) << refused;
    // An accepted load swaps the scene at the end of a frame, so a frame has to pass before
    // Survivor's presence shows that nothing was queued.
    engine.Step(1.0 / 60);
    EXPECT_NE(scene().FindPath("Survivor", true), nullptr) << refused;
  }
  ASSERT_TRUE(engine.scenes().LoadScene(fine.string()).ok());
  EXPECT_TRUE(engine.scenes().loadPending());
  EXPECT_NE(scene().FindPath("Survivor", true), nullptr);  // not before the frame ends
  engine.Step(1.0 / 60);
  EXPECT_EQ(scene().FindPath("Survivor", true), nullptr);
  EXPECT_NE(scene().FindPath("Fresh", true), nullptr);
}

// A scene opened by its path (as test scenes are) restarts by its name, as a level's Restart asks;
// another name still has to be under content/scenes.
TEST_F(SceneLoaderTest, TheRunningScenesNameReloadsTheFileItCameFrom) {
  vm::io_test::TempFolder folder;
  const std::filesystem::path outside = folder / "outside.json";
  // The scene's name, outside_level, differs from the file name, outside.json, so the reload by
  // name below has to go through the running scene's link to its file.
  vm::io_test::TempFolder::WriteBytes(outside, R"({"scene": "outside_level", "objects": [{"name": "Fresh"}]})");
  ASSERT_TRUE(engine.scenes().LoadSceneNow(outside.string()).ok());
  // Fresh is there before and after, so it proves nothing alone. This object is not in the file,
  // and its absence after the step is what shows a reload.
  scene().CreateObject("Added later");
  ASSERT_TRUE(engine.scenes().LoadScene("outside_level").ok());
  engine.Step(1.0 / 60);
  EXPECT_NE(scene().FindPath("Fresh", true), nullptr);
  EXPECT_EQ(scene().FindPath("Added later", true), nullptr) << "reloaded";
  EXPECT_FALSE(engine.scenes().LoadScene("another_level").ok());
}

}  // namespace

namespace {

// An instance may add components to its copy's root (a level script on the shared game manager);
// their paths are the placing file's, and the template itself stays as it was.
TEST_F(SceneLoaderTest, InstancesAddComponentsToTheirCopysRoot) {
  // Scripted gets a second LoaderProbe beside the template's own, which shows that an addition
  // neither replaces nor merges with a component of the same type. Player is a root of this scene
  // and not a part of the crate, so its path resolves from the scene's roots.
  vm::Result<vm::SceneDescription> spec = vm::SceneLoader::ParseSceneText(R"({"objects": [
    {"name": "Player"},
    {"template": "templates/Crate.json", "name": "Scripted",
     "components": [{"type": "LoaderMarker"}, {"type": "LoaderProbe", "fields": {"label": "added", "target": "Player"}}]},
    {"template": "templates/Crate.json", "name": "Plain"}]})",
                                                                   "levels/added.json", engine.templates());
  ASSERT_TRUE(spec.ok()) << spec.error();
  ASSERT_TRUE(BuildAll(*spec));
  const auto probes = At("Scripted").GetComponents<LoaderProbe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->label, "crate") << "the template's own component comes first";
  EXPECT_EQ(probes[1]->label, "added");
  EXPECT_EQ(probes[1]->target.Get(), &At("Player"));
  EXPECT_NE(At("Scripted").GetComponent<LoaderMarker>(), nullptr);
  // The placement without additions has the template's single probe, so the components added to
  // Scripted did not leak into the stored template.
  EXPECT_EQ(At("Plain").GetComponents<LoaderProbe>().size(), 1u);

  EXPECT_NE(FailureOf(R"({"objects": [{"template": "templates/Crate.json", "name": "X",
                                        "components": [{"type": "NoSuchThing"}]}]})")
                .find("NoSuchThing"),
            std::string::npos);
}

// A field registered on an entry of an array member writes that entry alone, with the checks and
// the messages of any other field.
TEST_F(SceneLoaderTest, EntryFieldsWriteTheirOwnEntryOfTheArray) {
  vm::Result<vm::SceneDescription> spec = vm::SceneLoader::ParseSceneText(R"({"objects": [
    {"name": "Gun"},
    {"name": "A", "components": [{"type": "SlotsProbe",
      "fields": {"firstRounds": 7, "lastRounds": 9, "lastSound": "bang", "middleModel": "Gun"}}]}]})",
                                                                   "levels/slots.json", engine.templates());
  ASSERT_TRUE(spec.ok()) << spec.error();
  ASSERT_TRUE(BuildAll(*spec));
  const SlotsProbe& probe = *At("A").GetComponent<SlotsProbe>();
  EXPECT_EQ(probe.slots[0].rounds, 7);
  // No field writes this number, so 1 here means that the writes to entries 0 and 2 kept to their
  // own entries.
  EXPECT_EQ(probe.slots[1].rounds, 1);
  EXPECT_EQ(probe.slots[2].rounds, 9);
  EXPECT_EQ(probe.slots[0].sound, "none");
  EXPECT_EQ(probe.slots[2].sound, "bang");
  EXPECT_FALSE(probe.slots[0].model);
  EXPECT_EQ(probe.slots[1].model.Get(), &At("Gun"));
  EXPECT_FALSE(probe.slots[2].model);

  // The message uses the registered name lastRounds, not the member name rounds, so whoever edits
  // the scene sees the key they typed.
  EXPECT_NE(FailureOf(R"({"objects": [{"name": "A", "components": [{"type": "SlotsProbe", "fields": {"lastRounds": "x"}}]}]})")
                .find(R"(field "lastRounds": expected an integer, got "x")"),
            std::string::npos);
}

}  // namespace
