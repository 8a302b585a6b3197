#pragma once
// SkyDrawer: the sky behind everything: from the horizon's colour up to the zenith's, a glow
// about the sun and its disc, drawn over the whole view before the scene.

#include <string>

#include <glm/mat4x4.hpp>

#include "render/GlObject.h"
#include "render/Lighting.h"
#include "render/ShaderProgram.h"

namespace vm::render {

class SkyDrawer {
 public:
  bool Init(std::string* error);
  void Draw(const glm::mat4& viewProjection, const Lighting& lighting);

 private:
  ShaderProgram shader_;
  GlVertexArray empty_;  // the triangle's corners come from the vertex index
};

}  // namespace vm::render
