#include "app/ScreenshotRunner.h"

#include <stb/stb_image_write.h>

#include <ostream>
#include <string>

#include "app/RunStart.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Trace.h"
#include "engine/time/Clock.h"
#include "game/core/GameLayers.h"
#include "render/OffscreenCapture.h"
#include "tests/kit/TestKit.h"

namespace vaultmire {
namespace {

void Prepare(const CommandLine& options) {
  options.OpenStores();
  const vm::ScreenSize& size = options.screenshotSize;
  // The UI lays itself out for the screen it is drawn on.
  vm::Application::SetScreen(size.width, size.height, size.dpi > 0 ? size.dpi : vm::Application::screenDpi());
}

// Steps by game time rather than frame count, so a slowed or paused game still reaches --at
// or stops trying once real time runs far past it.
void StepTo(vm::Engine& engine, double gameSeconds) {
  const long long limit = static_cast<long long>(gameSeconds / ScreenshotRunner::kFrameSeconds) * 4 + 4;
  for (long long i = 0; i < limit && engine.clock().time + 1e-9 < gameSeconds && !engine.quitRequested(); ++i)
    engine.Step(ScreenshotRunner::kFrameSeconds);
}

}  // namespace

int ScreenshotRunner::Run(const CommandLine& options, std::ostream& out) {
  Prepare(options);
  // A capture is a run up to its moment (with --autopilot a played one): its trace tells what led there.
  if (vm::Status opened = options.OpenTrace(); !opened) {
    out << "vaultmire: " << opened.error() << "\n";
    return 2;
  }
  const int status = Capture(options, out);
  vm::Trace::Close();
  return status;
}

int ScreenshotRunner::Capture(const CommandLine& options, std::ostream& out) {
  vm::render::OffscreenCapture capture;
  std::string error;
  if (!capture.Init(options.screenshotSize.width, options.screenshotSize.height, &error)) {
    out << "vaultmire: cannot draw offscreen: " << error << "\n";
    return 3;
  }
  vm::EngineOptions engineOptions;
  engineOptions.contentRoot = options.contentDir;
  vm::Engine engine(engineOptions);
  GameLayers::Register(engine);
  TestKit::RegisterForScene(engine.scenes(), options.scene);
  if (vm::Status loaded = engine.scenes().LoadSceneNow(options.scene); !loaded) {
    out << "vaultmire: " << loaded.error() << "\n";
    return 2;
  }
  RunStart::Apply(engine, options);
  StepTo(engine, options.screenshotAt);
  const vm::render::CapturedImage& image = capture.Capture(engine);
  if (!stbi_write_png(options.screenshotPath.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    out << "vaultmire: cannot write " << options.screenshotPath << "\n";
    return 2;
  }
  out << "vaultmire: wrote " << options.screenshotPath << " (" << image.width << "x" << image.height << ", game time "
      << engine.clock().time << " s)\n";
  return 0;
}

}  // namespace vaultmire
