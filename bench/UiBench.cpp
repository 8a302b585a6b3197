// The UI in steady play: a HUD frame with two thumbs down (one dragging the look pad, one tapping
// and holding fire), a layout, labels and a full-screen overlay; picking the element under a
// pointer among many; parsing a rich-text line. Heap allocations per frame are counted (none wanted).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// Every binding made in BuildHud ends at this one component, and each handler does a single store
// or addition, so the measured cost stays with the UI and not with its receiver.
class HudReceiver : public vm::Component {
 public:
  int clicks = 0;
  bool firing = false;
  float look = 0;
  float volume = 0;
  vm::Texture flash;

  void Clicked() { ++clicks; }
  void Fire(bool down) { firing = down; }
  void Look(float dx) { look += dx; }
  void Volume(float v) { volume = v; }

 protected:
  void OnDrawOverlay() override { vm::Overlay::DrawTexture(vm::Overlay::FullScreen(), &flash, {1, 0, 0, 0.3f}); }
};

}  // namespace

// Bindings hold their method as text, so a name changed here must change in BuildHud too; the
// compiler does not link the two.
VM_REGISTER_COMPONENT(HudReceiver) {
  c.Method<&HudReceiver::Clicked>("Clicked");
  c.Method<&HudReceiver::Fire>("Fire");
  c.Method<&HudReceiver::Look>("Look");
  c.Method<&HudReceiver::Volume>("Volume");
}

namespace {

vm::MethodBinding Bind(vm::SceneObject& target, const char* method) {
  vm::MethodBinding b;
  b.target = &target;
  b.method = method;
  return b;
}

// With both anchors and the pivot at 0,0, a rectangle is given by its lower corner and its size.
// Fire at 1100,100 with size 120 spans x 1100 to 1220 and y 100 to 220, which is why a touch at
// 1150,150 lands in it.
vm::RectTransform& Place(vm::SceneObject& o, float x, float y, float w, float h) {
  auto* rt = o.AddComponent<vm::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->sizeDelta = {w, h};
  rt->anchoredPosition = {x, y};
  return *rt;
}

vm::SceneObject& Child(vm::SceneObject& parent, const char* name) {
  return parent.scene().CreateObject(name, &parent.transform());
}

// Fire lies wholly inside Look's rectangle (x 640 to 1280), so a touch on it has two elements
// under it. The touch points in the benchmark below are chosen to suit these rectangles; move one
// and the other has to follow.
void BuildHud(vm::Engine& engine, vm::SceneObject& receiver) {
  vm::SceneObject& canvas = engine.scene().CreateObject("HUD");
  canvas.AddComponent<vm::Canvas>();
  vm::SceneObject& look = Child(canvas, "Look");
  Place(look, 640, 0, 640, 720);
  look.AddComponent<vm::TouchPad>()->onAxisX.push_back(Bind(receiver, "Look"));
  vm::SceneObject& fire = Child(canvas, "Fire");
  Place(fire, 1100, 100, 120, 120);
  fire.AddComponent<vm::Image>();
  auto* fireButton = fire.AddComponent<vm::Button>();
  fireButton->onPress.push_back(Bind(receiver, "Fire"));
  fireButton->onClick.push_back(Bind(receiver, "Clicked"));
  vm::SceneObject& slider = Child(canvas, "Volume");
  Place(slider, 40, 650, 300, 40);
  slider.AddComponent<vm::Slider>()->onValueChanged.push_back(Bind(receiver, "Volume"));
  vm::SceneObject& list = Child(canvas, "Weapons");
  Place(list, 20, 100, 200, 500);
  // The eight items are all placed at 0,0 and left to the group to spread out. They need 8 * 50 +
  // 7 * 4 = 428 units, which fits the list's height of 500.
  list.AddComponent<vm::VerticalLayoutGroup>()->spacing = 4;
  for (int i = 0; i < 8; ++i) {
    vm::SceneObject& item = Child(list, "Weapon");
    Place(item, 0, 0, 180, 50);
    item.AddComponent<vm::Image>();
    item.AddComponent<vm::Button>()->onClick.push_back(Bind(receiver, "Clicked"));
  }
  vm::SceneObject& score = Child(canvas, "Score");
  Place(score, 500, 680, 280, 40);
  score.AddComponent<vm::RichTextLabel>()->text = "<b>Wave 3</b> <color=#FFCC00>128</color> kills";
}

void BM_HudFrameWithTwoThumbs(benchmark::State& state) {
  // Keeps writes to stderr out of the timed frames.
  vm::Log::SetEchoToStderr(false);
  vm::Engine engine;
  vm::SceneObject& receiverObject = engine.scene().CreateObject("Receiver");
  receiverObject.AddComponent<HudReceiver>();
  BuildHud(engine, receiverObject);
  // Goes down once and is never lifted, so one drag lasts the whole run. The point is inside Look
  // and outside Fire.
  vm::Input::InjectTouchDown(0, {900, 300});
  int frame = 0;
  auto step = [&] {
    // The look thumb sweeps; the fire thumb taps every eighth frame, holding in between.
    const float x = 700.0f + static_cast<float>(frame % 100) * 5.0f;
    // x runs from 700 to 1195 in steps of 5, then jumps back to 700 on each hundredth frame. At y
    // 300 the thumb passes above Fire, whose top edge is at 220.
    vm::Input::InjectTouchMove(0, {x, 300});
    // Down on frames 0, 8, 16 and up on 4, 12, 20. Pointer 1 is separate from the look thumb's
    // pointer 0, so both can be down together.
    if (frame % 8 == 0) vm::Input::InjectTouchDown(1, {1150, 150});
    if (frame % 8 == 4) vm::Input::InjectTouchUp(1, {1150, 150});
    engine.Step(1.0 / 60);
    ++frame;
  };
  // 240 is a multiple of 8, so the timed loop begins on a fresh press.
  for (int i = 0; i < 240; ++i) step();  // past first frames and buffer growth
  // Read after the warm-up and used as a difference, so building the scene and the first frames do
  // not count.
  const long long before = vmbench::gAllocations.load();
  for (auto _ : state) step();
  state.counters["allocations_per_frame"] =
      static_cast<double>(vmbench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudFrameWithTwoThumbs)->Unit(benchmark::kMicrosecond);

void BM_PickAmongManyElements(benchmark::State& state) {
  vm::Log::SetEchoToStderr(false);
  vm::Engine engine;
  vm::SceneObject& canvas = engine.scene().CreateObject("Menu");
  canvas.AddComponent<vm::Canvas>();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    vm::SceneObject& cell = Child(canvas, "Cell");
    // Twenty cells to a row, 60 apart and 56 wide, which leaves gaps of 4. Cell 45 is in column 5
    // of row 2, at 300,120.
    Place(cell, static_cast<float>(i % 20) * 60.0f, static_cast<float>(i / 20) * 60.0f, 56, 56);
    cell.AddComponent<vm::Image>();
    cell.AddComponent<vm::Button>();
  }
  vm::UiEventSystem& events = engine.GetOrCreateModule<vm::UiEventSystem>();
  float x = 0;
  for (auto _ : state) {
    // The system is asked directly, with no touch injected and no frame stepped, so the timing
    // covers the pick alone. y 30 runs through the first row, which spans 0 to 56.
    benchmark::DoNotOptimize(events.ElementAt({x, 30}));
    // Steps of 7 reach 1204 before returning to 0, so the pointer meets cells, the gaps between
    // them and the empty space past the last cell's edge at 1196.
    x = x > 1200 ? 0 : x + 7;
  }
  // The rate is elements per second over all iterations, and inverting it gives seconds per
  // element: a pick of 2 microseconds among 200 cells shows as 10n.
  state.counters["ns_per_element"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PickAmongManyElements)->Arg(200);

void BM_ParseRichTextLine(benchmark::State& state) {
  const std::string markup = "<b>Level 7</b> <size=28>complete!</size> <color=#30C040>+250</color> coins, "
                             "<i>best <color=#FFCC00FF>3</color> stars</i>";
  std::string plain;
  std::vector<vm::TextSpan> spans;
  // The first parse grows both outputs before counting starts; the loop passes the same two
  // objects again so their storage can be reused.
  vm::RichText::Parse(markup, plain, spans);
  const long long before = vmbench::gAllocations.load();
  for (auto _ : state) {
    vm::RichText::Parse(markup, plain, spans);
    benchmark::DoNotOptimize(spans.data());
  }
  state.counters["allocations_per_parse"] =
      static_cast<double>(vmbench::gAllocations.load() - before) / static_cast<double>(state.iterations());
  // Counts the markup with its tags, not the shorter plain text.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markup.size()));
}
BENCHMARK(BM_ParseRichTextLine);

}  // namespace

BENCHMARK_MAIN();
