#pragma once
// Builds a scene from JSON text into a running engine, as the loader would from a file, so tests
// can check that scene files reach the fields they name.

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace vm::test {

inline Status BuildSceneText(Engine& engine, std::string_view json) {
  Result<SceneDescription> parsed = SceneLoader::ParseSceneText(json, "test.json", engine.templates());
  if (!parsed) return Error{parsed.error()};
  engine.scene().BeginBuild();
  Status built = SceneLoader::Build(*parsed, engine.scene());
  if (!built) {
    engine.scene().DiscardBuild();
    return built;
  }
  engine.scene().EndBuild();
  return Status::Ok();
}

}  // namespace vm::test
