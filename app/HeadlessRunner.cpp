/*
 * Plays a scene with no window for a set length of game time, in steps of a fixed size, so the
 * machine's speed does not alter how many frames are run. Run prepares the stores and the trace,
 * loads the scene, applies the start options, then makes the scheduled presses between steps and
 * prints a summary. A run that cannot start returns 2; after that the count of logged errors
 * decides the exit code.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/ButtonPresser.h"
#include "app/RunStart.h"
#include "app/RunSummary.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/time/Clock.h"
#include "game/core/GameLayers.h"
#include "tests/kit/TestKit.h"

namespace vaultmire {
namespace {

void Prepare(const CommandLine& options) {
  options.OpenStores();
  if (options.screen) vm::Application::SetScreen(options.screen->width, options.screen->height, options.screen->dpi);
  // Without a window there is no browser to show: links are logged instead.
  vm::Application::SetUrlOpener([](std::string_view url) {
    vm::Log::Info("link not opened in a headless run: " + std::string(url));
    return vm::Status::Ok();
  });
  // Counting starts here, so errors logged before this point do not fail the run.
  vm::Log::ResetCounts();
}

struct PressAt {
  long long frame;  // pressed just before this frame is stepped
  // Points into the list given to PressFrames, which has to outlive this one unchanged.
  const ScheduledPress* press;
};

// Presses in time order; equal times keep the order given.
std::vector<PressAt> PressFrames(const std::vector<ScheduledPress>& presses) {
  std::vector<PressAt> out;
  // Rounds up to the first frame not before the press: with frames of 0.02 s, 1.01 s falls on
  // frame 51. The small subtraction keeps a quotient a hair over a whole number from slipping a
  // frame.
  for (const ScheduledPress& p : presses)
    out.push_back({static_cast<long long>(std::ceil(p.seconds / HeadlessRunner::kFrameSeconds - 1e-6)), &p});
  std::stable_sort(out.begin(), out.end(), [](const PressAt& a, const PressAt& b) { return a.frame < b.frame; });
  return out;
}

// The list is sorted and `next` is the first press not made, so everything from there on was
// missed.
void WarnLatePresses(const std::vector<PressAt>& presses, std::size_t next) {
  for (std::size_t i = next; i < presses.size(); ++i)
    vm::Log::Warning("press of \"" + presses[i].press->button + "\" at " + std::to_string(presses[i].press->seconds) +
                     " s comes after the run's end");
}

}  // namespace

int HeadlessRunner::Run(const CommandLine& options, std::ostream& out) {
  Prepare(options);
  if (!options.tracePath.empty()) {
    if (vm::Status opened = vm::Trace::Open(options.tracePath); !opened) {
      out << "vaultmire: " << opened.error() << "\n";
      return 2;
    }
  }
  vm::EngineOptions engineOptions;
  engineOptions.contentRoot = options.contentDir;
  vm::Engine engine(engineOptions);
  GameLayers::Register(engine);
  TestKit::RegisterForScene(engine.scenes(), options.scene);
  if (vm::Status loaded = engine.scenes().LoadSceneNow(options.scene); !loaded) {
    out << "vaultmire: " << loaded.error() << "\n";
    // The trace may already be open by now, so this early return closes it as the normal end does.
    vm::Trace::Close();
    return 2;
  }
  RunStart::Apply(engine, options);
  // Taken after the load, so the time in the summary leaves loading out.
  const auto start = std::chrono::steady_clock::now();
  // Rounded to the nearest frame; cutting off instead could lose the last one to division error.
  const auto frames = static_cast<long long>(std::llround(options.seconds / kFrameSeconds));
  const std::vector<PressAt> presses = PressFrames(options.presses);
  std::size_t nextPress = 0;
  for (long long i = 0; i < frames && !engine.quitRequested(); ++i) {
    // Makes every press due by now, several on one frame included. In a run of 100 frames the last
    // i is 99, so a press on frame 100 is left for the warning.
    for (; nextPress < presses.size() && presses[nextPress].frame <= i; ++nextPress)
      ButtonPresser::Press(engine.scene(), presses[nextPress].press->button);
    engine.Step(kFrameSeconds);
  }
  WarnLatePresses(presses, nextPress);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  RunSummary::Print(out, "Vaultmire headless run", engine, wall.count());
  vm::Trace::Close();
  // An error logged in play is broken content or a broken game: the run fails even if it got through.
  return vm::Log::errorCount() > 0 ? kExitErrorLogged : 0;
}

}  // namespace vaultmire
