#pragma once
// The one component of type T in an engine's scene (a scene-wide singleton), found by type and
// remembered by the engine until it is destroyed; the next ask after that finds it again. So one
// kept across scene loads stays found, and a new scene's own is found once the old one is gone.

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace vm {

template <class T>
struct CachedComponent {
  Ref<T> ref;
};

template <class T>
T* FindCachedComponent(Engine& engine, bool includeInactive = false) {
  Ref<T>& cached = engine.GetOrCreateState<CachedComponent<T>>().ref;
  if (!cached) cached = engine.scene().FindComponent<T>(includeInactive);
  return cached.Get();
}

}  // namespace vm
