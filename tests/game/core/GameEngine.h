#pragma once
// GameEngine: an engine as the runners make one for the game, its physics world holding the game's
// layers (GameLayers::Register) before anything is built in it. For fixtures that build the game's
// enemies, pools and levels.

#include <utility>

#include "engine/core/Engine.h"
#include "game/core/GameLayers.h"

namespace vaultmire::test {

class GameEngine : public vm::Engine {
 public:
  explicit GameEngine(vm::EngineOptions options = {}) : vm::Engine(std::move(options)) { GameLayers::Register(*this); }
};

}  // namespace vaultmire::test
