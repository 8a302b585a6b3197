/*
 * Draws a frame in two layers, the scene through SceneDrawer and then the UI over it. DrawScene
 * orders the cameras, lets the scene drawer gather once for all of them, and draws each in turn.
 * The triangle count and the time taken go into the engine's frame statistics.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Clock.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/Drawables.h"
#include "render/Gl.h"
#include "render/SceneDrawer.h"
#include "render/UiDrawer.h"

namespace vm::render {

struct Renderer::Parts {
  SceneDrawer scene;
  UiDrawer ui;
  std::vector<const Camera*> cameras;
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {}
Renderer::~Renderer() = default;

// Stops at the first part that fails, so the error is that part's own.
bool Renderer::Init(std::string* error) {
  return parts_->scene.Init(error) && parts_->ui.Init(error);
}

void Renderer::SetFrameStatsShown(bool shown) { parts_->ui.showFrameStats = shown; }
bool Renderer::frameStatsShown() const { return parts_->ui.showFrameStats; }

void Renderer::DrawFrame(vm::Engine& engine, int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  DrawScene(engine, width, height);
  parts_->ui.Draw(engine);
  // Submission time: the GPU's share shows up in the next frame's time.
  engine.frameStats().drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::DrawScene(vm::Engine& engine, int width, int height) {
  glViewport(0, 0, width, height);
  std::vector<const Camera*>& cameras = parts_->cameras;
  // A copy, so sorting leaves the cameras' own list alone; the vector is kept between frames to
  // reuse its memory.
  cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
  // Lower depth draws first; cameras of equal depth keep their listed order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  engine.frameStats().triangles = 0;
  if (cameras.empty()) {
    // Nothing looks at the scene: the screen shows a camera's default background.
    constexpr Color sky = Camera::kDefaultBackground;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The first camera (the player's view) decides how much detail round things need.
    parts_->scene.Gather(engine.FindModule<Drawables>(), *cameras.front(), height, cameras.size() == 1,
                         engine.clock().frameCount);
    // Only the first camera may clear the colour, so later ones draw over its picture.
    for (std::size_t i = 0; i < cameras.size(); ++i) parts_->scene.Draw(*cameras[i], width, height, i == 0);
    parts_->scene.DrawNextShadows();
    engine.frameStats().triangles = parts_->scene.triangles();
  }
}

}  // namespace vm::render
