/*
 * Ties Drawables to the engine's module store, so its callers share one instance.
 */
#include "engine/render-model/Drawables.h"

#include "engine/core/Engine.h"

namespace vm {

Drawables::Drawables(Engine& /*engine*/) {}

Drawables& Drawables::Of(Engine& engine) { return engine.GetOrCreateModule<Drawables>(); }

}  // namespace vm
