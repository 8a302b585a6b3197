#pragma once
// EngineState<T>: a value of type T as an engine module, so each engine keeps its own
// (Engine::GetOrCreateState<T>() makes it on first use and keeps it until the engine ends).

#include "engine/core/EngineModule.h"

namespace vm {

class Engine;

template <class T>
class EngineState final : public EngineModule {
 public:
  explicit EngineState(Engine&) {}
  T value{};
};

}  // namespace vm
