#pragma once
// ShadowMap: the depth of the scene seen from the sun, over a square about the camera, drawn
// before the camera's view so the mesh shader can tell what lies in shadow. The square moves in
// steps of one texel, so shadow edges stay still while the camera walks.

#include <string>

#include <glm/mat4x4.hpp>

#include "engine/math/Vector.h"
#include "render/GlObject.h"
#include "render/ShaderProgram.h"

namespace vm::render {

class ShadowMap {
 public:
  static constexpr int kSize = 1024;

  bool Init(std::string* error);
  // Binds the shadow target and the depth shader, set for a square of `range` metres about
  // `centre`; draw the casters between Begin and End. End rebinds what was bound before.
  void Begin(Vector3 centre, Vector3 towardSun, float range);
  void End();
  // World to the map's texture space (0..1 and depth 0..1).
  const glm::mat4& worldToMap() const { return worldToMap_; }
  GLuint depthTexture() const { return depth_.get(); }
  const ShaderProgram& shader() const { return shader_; }

 private:
  ShaderProgram shader_;
  GlFramebuffer framebuffer_;
  GlTexture depth_;
  glm::mat4 worldToMap_{1};
  GLint previousFramebuffer_ = 0;
  GLint previousViewport_[4] = {0, 0, 0, 0};
};

}  // namespace vm::render
