#pragma once
// GlowDrawer: the particles of glowing systems (muzzle flashes, sparks) as small camera-facing
// bursts added to what lies behind them: a bright core, a soft rim and a few short rays, fading
// with the particle's age. Added light never darkens or hides what is behind it, and it ignores
// draw order, so the bursts need no sorting.

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "render/GlObject.h"
#include "render/ShaderProgram.h"

namespace vm {
class ParticleSystem;
}

namespace vm::render {

class GlowDrawer {
 public:
  bool Init(std::string* error);
  // Draws with depth testing and without depth writes; the caller's blend state is restored.
  // Returns the triangles drawn.
  std::size_t Draw(const std::vector<const ParticleSystem*>& systems, const glm::mat4& view, const glm::mat4& viewProjection);

 private:
  ShaderProgram shader_;
  GlVertexArray array_;
  GlBuffer buffer_;
  std::vector<float> vertices_;
};

}  // namespace vm::render
