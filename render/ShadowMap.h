#pragma once
// ShadowMap: the depth of the scene seen from the sun, over a square about the camera, for the
// mesh shader to tell what lies in shadow. The square moves in steps of one texel, so shadow edges
// stay still while the camera walks.
//
// Two maps take turns: the one the frame's view reads was drawn at the end of the frame before,
// while the other is drawn for the next frame. So a software rasteriser never has to finish the
// sun's view before it can start the camera's; the shadows are one frame old. A map is drawn at
// once (Prepare) when there is none yet for about this place.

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
  // Whether the map the view reads was drawn for a square about this centre and this sun.
  bool Fits(Vector3 centre, Vector3 towardSun, float range) const;
  // Binds the other map and the depth shader, set for a square of `range` metres about `centre`;
  // draw the casters between Begin and End. End rebinds what was bound before and makes the map
  // just drawn the one the view reads.
  void Begin(Vector3 centre, Vector3 towardSun, float range);
  void End();
  // World to the read map's texture space (0..1 and depth 0..1).
  const glm::mat4& worldToMap() const { return maps_[shown_].worldToMap; }
  GLuint depthTexture() const { return maps_[shown_].depth.get(); }

 private:
  struct Target {
    GlFramebuffer framebuffer;
    GlTexture depth;
    glm::mat4 worldToMap{1};
    Vector3 centre{0, 0, 0};
    Vector3 towardSun{0, 0, 0};
    float range = 0;
    bool drawn = false;
  };
  bool Make(Target& target, std::string* error);

  ShaderProgram shader_;
  Target maps_[2];
  int shown_ = 0;  // the map the view reads
  GLint previousFramebuffer_ = 0;
  GLint previousViewport_[4] = {0, 0, 0, 0};
};

}  // namespace vm::render
