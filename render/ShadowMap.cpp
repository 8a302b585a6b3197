/*
 * Renders depth as seen from the sun into one of two textures and keeps the matrix that takes
 * world positions to lookups in it. Init must succeed first; then each map is made by Begin, the
 * caller's draws and End. Begin writes to the map that shown_ does not name and End flips shown_,
 * so worldToMap and depthTexture go on giving the earlier map until End. Fits tells whether that
 * readable map still serves a given place and sun.
 */
#include "render/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/Gl.h"

namespace vm::render {
namespace {

// The same instance layout as the mesh shader; only depth comes out.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

constexpr const char* kDepthUniforms[] = {"uLightViewProjection"};
constexpr float kSunDistance = 150;  // metres from the square's middle back toward the sun

}  // namespace

bool ShadowMap::Init(std::string* error) {
  return shader_.Build(kDepthVertex, kDepthFragment, kDepthUniforms, error) && Make(maps_[0], error) && Make(maps_[1], error);
}

bool ShadowMap::Make(Target& target, std::string* error) {
  target.depth = GlTexture::Make();
  glBindTexture(GL_TEXTURE_2D, target.depth.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Compared in the sampler, so each lookup filters four depth tests into a soft edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  target.framebuffer = GlFramebuffer::Make();
  // Another framebuffer may be bound when this runs, so its binding is kept and put back below.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.depth.get(), 0);
  // There is no colour attachment, so colour drawing and reading are turned off; the framebuffer
  // could otherwise count as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete && error) *error = "the shadow map's depth target is incomplete";
  return complete;
}

// The range must match exactly and the sun's direction almost so, but the centre may drift by less
// than a tenth of the range: at range 40, by less than 4 metres. A map not yet drawn never fits.
bool ShadowMap::Fits(Vector3 centre, Vector3 towardSun, float range) const {
  const Target& shown = maps_[shown_];
  return shown.drawn && shown.range == range && glm::length(shown.towardSun - towardSun) < 1e-4f &&
         glm::length(shown.centre - centre) < range * 0.1f;
}

void ShadowMap::Begin(Vector3 centre, Vector3 towardSun, float range) {
  Target& target = maps_[1 - shown_];
  target.centre = centre;
  target.towardSun = towardSun;
  target.range = range;
  target.drawn = true;
  const Vector3 toward = glm::normalize(towardSun);
  // The up vector must not be parallel to the line of sight, so with the sun within about 8
  // degrees of vertical, z stands in for y.
  const Vector3 up = std::abs(toward.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  glm::mat4 view = glm::lookAtRH(centre + toward * kSunDistance, centre, up);
  // Snap the middle to whole texels in the sun's view.
  const float texel = 2 * range / kSize;
  const glm::vec4 middle = view * glm::vec4(centre, 1);
  view = glm::translate(glm::mat4(1), Vector3(std::round(middle.x / texel) * texel - middle.x,
                                              std::round(middle.y / texel) * texel - middle.y, 0)) *
         view;
  // The eye is 150 metres from the centre and depth runs from 1 to 300, so casters up to 149
  // metres nearer the sun than the centre, or 150 beyond it, are kept.
  const glm::mat4 projection = glm::orthoRH_NO(-range, range, -range, range, 1.0f, kSunDistance * 2);
  const glm::mat4 lightViewProjection = projection * view;
  // Clip space runs from -1 to 1 and texture space from 0 to 1: halving, then adding 0.5, takes -1
  // to 0 and 1 to 1, on the depth axis too.
  const glm::mat4 toTexture = glm::translate(glm::mat4(1), Vector3(0.5f)) * glm::scale(glm::mat4(1), Vector3(0.5f));
  target.worldToMap = toTexture * lightViewProjection;

  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  glGetIntegerv(GL_VIEWPORT, previousViewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.get());
  glViewport(0, 0, kSize, kSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Both faces cast: thin parts (leaves, planks) have no back to cast with.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more on steep slopes, to keep lit surfaces from
  // shadowing themselves through rounding.
  glPolygonOffset(2.0f, 4.0f);
  shader_.Use();
  glUniformMatrix4fv(shader_.Location(0), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
}

// Puts back the framebuffer and viewport that Begin saved and turns the offset off; depth testing,
// depth writes, culling and the depth shader stay as Begin set them.
void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
  glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
  shown_ = 1 - shown_;
}

}  // namespace vm::render
