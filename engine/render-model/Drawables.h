#pragma once
// Drawables: what the renderer reads each frame, kept by the components themselves: live mesh
// renderers, particle systems, canvases and the scene's atmosphere, each list in the order its members became live (the
// order the scene's live components are in), so a frame walks only what it draws.

#include "engine/core/ComponentList.h"
#include "engine/core/EngineModule.h"

namespace vm {

class Atmosphere;
class Canvas;
class Engine;
class MeshRendererBase;
class ParticleSystem;

class Drawables final : public EngineModule {
 public:
  explicit Drawables(Engine& engine);
  // The engine's own, made on first use.
  static Drawables& Of(Engine& engine);

  ComponentList<MeshRendererBase> meshRenderers;
  ComponentList<ParticleSystem> particleSystems;
  ComponentList<Canvas> canvases;
  ComponentList<Atmosphere> atmospheres;  // the first live one lights the scene
};

}  // namespace vm
