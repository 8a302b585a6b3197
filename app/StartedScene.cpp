#include "app/StartedScene.h"

#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameLayers.h"
#include "tests/kit/TestKit.h"

namespace vaultmire {
namespace {

vm::EngineOptions WithContent(std::filesystem::path contentRoot) {
  vm::EngineOptions options;
  options.contentRoot = std::move(contentRoot);
  return options;
}

}  // namespace

StartedScene::StartedScene(std::filesystem::path contentRoot) : engine_(WithContent(std::move(contentRoot))) {
  GameLayers::Register(engine_);
}

vm::Status StartedScene::Load(std::string_view nameOrFile) {
  TestKit::RegisterForScene(engine_.scenes(), nameOrFile);
  if (vm::Status loaded = engine_.scenes().LoadSceneNow(nameOrFile); !loaded) return loaded;
  // Hooks may have moved static colliders since they entered the world; without a step, only a sync
  // shows queries where they now stand.
  vm::PhysicsWorld::Of(engine_).SyncTransforms();
  return vm::Status::Ok();
}

}  // namespace vaultmire
