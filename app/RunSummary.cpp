/*
 * Formats the state of the engine at the moment of the call as aligned text lines. Game time and
 * frames come from the engine's clock, but wall time has to be measured and passed in by the
 * caller.
 */
#include "app/RunSummary.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Log.h"
#include "engine/render-model/Camera.h"
#include "engine/time/Clock.h"

namespace vaultmire {
namespace {

void PrintCamera(std::ostream& out) {
  // A scene may have no main camera; the line is then left out. Yaw is the turn about Y and pitch
  // the one about X.
  const vm::Camera* camera = vm::Camera::main();
  if (!camera) return;
  const vm::Vector3 at = camera->transform().position();
  const vm::Vector3 angles = camera->transform().eulerAngles();
  char line[160];
  std::snprintf(line, sizeof line, "  camera:     %.2f %.2f %.2f, yaw %.1f, pitch %.1f\n", at.x, at.y, at.z, angles.y,
                angles.x);
  out << line;
}

}  // namespace

void RunSummary::Print(std::ostream& out, const std::string& title, vm::Engine& engine, double wallSeconds) {
  const vm::Clock& clock = engine.clock();
  char line[160];
  out << title << "\n";
  out << "  scene:      " << engine.scenes().activeSceneName() << "\n";
  // The cast makes the argument match %lld whatever integer type the counter has.
  std::snprintf(line, sizeof line, "  frames:     %lld\n", static_cast<long long>(clock.frameCount));
  out << line;
  std::snprintf(line, sizeof line, "  game time:  %.2f s (time scale %.4g)\n", clock.time, clock.timeScale);
  out << line;
  std::snprintf(line, sizeof line, "  wall time:  %.3f s\n", wallSeconds);
  out << line;
  out << "  objects:    " << engine.scene().objectCount() << "\n";
  PrintCamera(out);
  out << "  warnings:   " << vm::Log::warningCount() << "\n";
  out << "  errors:     " << vm::Log::errorCount() << "\n";
}

}  // namespace vaultmire
