#pragma once
// StartedScene: a scene loaded in an engine of its own and started as play starts it (every
// OnCreated / OnEnabled has run, so waypoints have settled and colliders stand in the physics world),
// with no frame stepped: nothing of the scene's first frame or later happens. For tools that ask
// questions of a level as it is at its start.

#include <filesystem>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"

namespace vaultmire {

class StartedScene {
 public:
  // Templates are read from `contentRoot` (empty: the build's content folder).
  explicit StartedScene(std::filesystem::path contentRoot = {});

  // A scene name or file, as the scene manager takes it.
  vm::Status Load(std::string_view nameOrFile);
  vm::Engine& engine() { return engine_; }

 private:
  vm::Engine engine_;
};

}  // namespace vaultmire
