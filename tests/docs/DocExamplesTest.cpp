// The docs' examples are code that runs: the scene-format example loads as written, and the
// routines, registration and lookup examples in docs/engine.md are the blocks below, compiled here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Routine.h"
#include "engine/ui/RichTextLabel.h"
#include "tests/engine/io/TempFolder.h"

#ifndef VAULTMIRE_SOURCE_DIR
#error "VAULTMIRE_SOURCE_DIR must name the repository root"
#endif

namespace {

const std::filesystem::path kRoot = VAULTMIRE_SOURCE_DIR;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fenced blocks of one language in a markdown file, in order.
std::vector<std::string> FencedBlocks(const std::string& markdown, const std::string& language) {
  std::vector<std::string> blocks;
  const std::string open = "```" + language + "\n";
  for (size_t at = markdown.find(open); at != std::string::npos; at = markdown.find(open, at)) {
    const size_t begin = at + open.size();
    const size_t end = markdown.find("```", begin);
    if (end == std::string::npos) break;
    blocks.push_back(markdown.substr(begin, end - begin));
    at = end + 3;
  }
  return blocks;
}

// The scene-format example's components: just enough to hold the fields it sets.
class Breakable : public vm::Component {
 public:
  int health = 0;
  const vm::ObjectTemplate* debris = nullptr;
  vm::Ref<vm::SceneObject> lid;
};
class Spinner : public vm::Component {
 public:
  float speed = 0;
  vm::Ref<vm::SceneObject> pivot;
};
class Health : public vm::Component {
 public:
  int maximum = 0;
  vm::Ref<vm::SceneObject> hud;
};
class HealthBar : public vm::Component {
 public:
  vm::Color fill;
  vm::Ref<vm::SceneObject> target;
};

}  // namespace

VM_REGISTER_COMPONENT(Breakable) {
  c.Field<&Breakable::health>("health");
  c.Field<&Breakable::debris>("debris");
  c.Field<&Breakable::lid>("lid");
}
VM_REGISTER_COMPONENT(Spinner) {
  c.Field<&Spinner::speed>("speed");
  c.Field<&Spinner::pivot>("pivot");
}
VM_REGISTER_COMPONENT(Health) {
  c.Field<&Health::maximum>("maximum");
  c.Field<&Health::hud>("hud");
}
VM_REGISTER_COMPONENT(HealthBar) {
  c.Field<&HealthBar::fill>("fill");
  c.Field<&HealthBar::target>("target");
}

// docs/engine.md's registration example, word for word between the markers.
namespace {
class Beacon : public vm::Component {
 public:
  enum class Mode { Steady, Blinking };
  float range = 10;
  Mode mode = Mode::Steady;
  void Light() { lit = true; }
  vm::Routine Blink() { co_return; }
  bool lit = false;
};
}  // namespace
// registration example begins
VM_REGISTER_COMPONENT(Beacon) {
  c.Field<&Beacon::range>("range");
  c.Enum<Beacon::Mode>({{"Steady", 0}, {"Blinking", 1}});
  c.Field<&Beacon::mode>("mode");
  c.Method<&Beacon::Light>("Light");
  c.Routine<&Beacon::Blink>("Blink");
}
// registration example ends

// docs/engine.md's routines example, word for word between the markers.
namespace {
// routines example begins
class Lamp : public vm::Component {
 public:
  bool lit = false;
  void Light() { lit = true; }
  void Dim() { lit = false; }
  vm::Routine Flash(int times) {
    for (int i = 0; i < times; ++i) {
      Light();
      co_await vm::WaitSeconds{0.2f};  // scaled: freezes while paused
      Dim();
      co_await vm::NextFrame{};
    }
  }
  void Alarm() {
    StartRoutine<&Lamp::Flash>(3);            // runs to its first wait at once
    CallRepeating<&Lamp::Light>(1.0f, 0.2f);  // 5 Hz from 1 s on, without drift
    CallLater<&Lamp::Dim>(2.0f);              // a misspelt member does not compile
  }
  void AllClear() {
    StopRoutine("Flash");  // by the registered name, typed starts too
    CancelCall("Light");
    SendMessage("Dim");    // messages and scene files call by name
  }
};

VM_REGISTER_COMPONENT(Lamp) {
  c.Method<&Lamp::Light>("Light");
  c.Method<&Lamp::Dim>("Dim");
  c.Routine<&Lamp::Flash>("Flash");
  c.Method<&Lamp::AllClear>("AllClear");
}
// routines example ends
}  // namespace

// docs/engine.md's lookup example, word for word between the markers.
namespace {
class Lighthouse : public vm::Component {
 public:
  vm::Ref<vm::RichTextLabel> score;
  vm::Ref<vm::SceneObject> lamp;

 protected:
  void OnFirstFrame() override;
};
}  // namespace
// lookup example begins
constexpr vm::SceneLookup<vm::RichTextLabel> kScoreLabel{"Score"};
constexpr vm::ChildLookup<> kLamp{"Head/Lamp"};

void Lighthouse::OnFirstFrame() {
  score = kScoreLabel.Get<vm::RichTextLabel>(object().scene());
  lamp = kLamp.Below(object());
}

VM_REGISTER_COMPONENT(Lighthouse) {
  c.LooksUp(kScoreLabel, vm::Need::Optional());
  c.LooksUpChild(kLamp, vm::Need::Required());
}
// lookup example ends

namespace {

// The text of this file between "// <example> begins" and "// <example> ends".
std::string CompiledExample(const std::string& example) {
  const std::string source = ReadFile(kRoot / "tests/docs/DocExamplesTest.cpp");
  const std::string begin = "// " + example + " begins\n", end = "// " + example + " ends";
  const size_t from = source.find(begin) + begin.size();
  return source.substr(from, source.find(end, from) - from);
}

bool InTheEngineGuide(const std::string& block) {
  const std::vector<std::string> blocks = FencedBlocks(ReadFile(kRoot / "docs/engine.md"), "cpp");
  return std::find(blocks.begin(), blocks.end(), block) != blocks.end();
}

TEST(DocExamples, TheRegistrationExampleInTheEngineGuideIsTheOneCompiledHere) {
  const std::string compiled = CompiledExample("registration example");
  EXPECT_TRUE(InTheEngineGuide(compiled)) << "docs/engine.md has no ```cpp block equal to:\n" << compiled;

  vm::Engine engine;
  vm::SceneObject& object = engine.scene().CreateObject("Beacon");
  auto* beacon = object.AddComponent<Beacon>();
  object.SendMessage("Light");
  EXPECT_TRUE(beacon->lit) << "the registered method answers its name";
}

TEST(DocExamples, TheRoutinesExampleInTheEngineGuideIsTheOneCompiledAndDoesWhatItSays) {
  const std::string compiled = CompiledExample("routines example");
  EXPECT_TRUE(InTheEngineGuide(compiled)) << "docs/engine.md has no ```cpp block equal to:\n" << compiled;

  vm::Engine engine;
  Lamp& lamp = *engine.scene().CreateObject("Lamp").AddComponent<Lamp>();
  lamp.Alarm();
  EXPECT_TRUE(lamp.lit) << "the flash ran to its first wait";
  engine.Step(1.0 / 60);
  lamp.AllClear();
  EXPECT_FALSE(lamp.lit);
  EXPECT_FALSE(lamp.IsCallPending("Light")) << "cancelled by name";
  EXPECT_TRUE(lamp.IsCallPending<&Lamp::Dim>());
  for (int i = 0; i < 180; ++i) {
    engine.Step(1.0 / 60);
    ASSERT_FALSE(lamp.lit) << "neither the stopped flash nor the cancelled call lights it, frame " << i;
  }
}

TEST(DocExamples, TheLookupExampleInTheEngineGuideIsTheOneCompiledHere) {
  const std::string compiled = CompiledExample("lookup example");
  EXPECT_TRUE(InTheEngineGuide(compiled)) << "docs/engine.md has no ```cpp block equal to:\n" << compiled;

  vm::Engine engine;
  vm::Scene& scene = engine.scene();
  vm::SceneObject& light = scene.CreateObject("Lighthouse");
  vm::SceneObject& head = scene.CreateObject("Head", &light.transform());
  vm::SceneObject& lamp = scene.CreateObject("Lamp", &head.transform());
  auto* label = scene.CreateObject("Score").AddComponent<vm::RichTextLabel>();
  auto* lighthouse = light.AddComponent<Lighthouse>();
  scene.RunFirstFrames();
  EXPECT_EQ(lighthouse->lamp.Get(), &lamp);
  EXPECT_EQ(lighthouse->score.Get(), label);
  EXPECT_EQ(vm::ComponentRegistry::Find("Lighthouse")->lookups.size(), 2u);
}

TEST(DocExamples, TheSceneFormatsCompleteExampleLoadsAsWritten) {
  const std::vector<std::string> blocks = FencedBlocks(ReadFile(kRoot / "docs/scene-format.md"), "json");
  ASSERT_GE(blocks.size(), 2u);
  vm::io_test::TempFolder content;
  std::filesystem::create_directories(content.path() / "templates");
  std::filesystem::create_directories(content.path() / "scenes");
  std::ofstream(content.path() / "templates/Crate.json") << blocks[0];
  std::ofstream(content.path() / "scenes/demo.json") << blocks[1];
  // The example refers to a debris template it does not show; an empty one stands in.
  std::ofstream(content.path() / "templates/Splinters.json") << R"({"template": {"name": "Splinters"}})";

  vm::Engine engine{vm::EngineOptions{content.path()}};
  ASSERT_TRUE(engine.scenes().LoadSceneNow("demo"));
  vm::SceneObject* crate = engine.scene().FindPath("Crate 2", true);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetComponent<Breakable>()->health, 80) << "the override wins over the template";
  vm::SceneObject* lid = engine.scene().FindPath("Crate 2/Lid", true);
  ASSERT_NE(lid, nullptr);
  EXPECT_FLOAT_EQ(lid->GetComponent<Spinner>()->speed, 2.5f);
  EXPECT_EQ(lid->GetComponent<Spinner>()->pivot.Get(), engine.scene().FindPath("Player/Camera", true));
  EXPECT_EQ(engine.scene().FindPath("Player", true)->GetComponent<Health>()->hud.Get(),
            engine.scene().FindPath("HUD/Canvas/Bar", true))
      << "a reference to an object later in the file resolves";
}

}  // namespace
