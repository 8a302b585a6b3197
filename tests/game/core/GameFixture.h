#pragma once
// GameFixture: the engine fixture (tests/engine/core/EngineFixture.h) on the game's engine, whose
// physics world holds the game's layers before anything is built in it. For fixtures that build the
// game's enemies, pools and levels.

#include "tests/engine/core/EngineFixture.h"
#include "tests/game/core/GameEngine.h"

namespace vaultmire::test {

class GameFixture : public vm::test::BasicEngineFixture<GameEngine> {
 public:
  using BasicEngineFixture::BasicEngineFixture;
};

}  // namespace vaultmire::test
