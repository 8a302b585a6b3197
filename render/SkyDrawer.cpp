/*
 * Fills the view with a sky computed per pixel from the camera's matrix and the scene's lighting.
 * Init builds the shader and an empty vertex array; Draw then sets the uniforms and draws a single
 * triangle with no vertex data. It neither tests nor writes depth, so it has to come before the
 * scene, which it would otherwise paint over.
 */
#include "render/SkyDrawer.h"

#include <cmath>
#include <iterator>

#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

#include "render/Gl.h"

namespace vm::render {
namespace {

// One triangle that covers the screen; each pixel's direction comes from the inverse view and
// projection, so the sky turns with the camera and the horizon stays level.
const char* kSkyVertex = R"(#version 330 core
out vec2 vClip;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vClip = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Subtracting the unprojected near point from the far one leaves the pixel's direction, with the
// camera's position cancelled out. Below the horizon up is clamped to 0, which gives the plain
// horizon colour. A wide and a tight power of the sun's cosine make the glow, and the narrow
// smoothstep softens the disc's rim.
const char* kSkyFragment = R"(#version 330 core
in vec2 vClip;
uniform mat4 uClipToWorld;
uniform vec3 uTowardSun;
uniform vec3 uSun;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform float uSunCos;
out vec4 fragColour;
void main() {
  vec4 nearPoint = uClipToWorld * vec4(vClip, -1.0, 1.0);
  vec4 farPoint = uClipToWorld * vec4(vClip, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, pow(up, 0.55));
  float toSun = dot(dir, uTowardSun);
  sky += uSun * (0.25 * pow(max(toSun, 0.0), 12.0) + 0.35 * pow(max(toSun, 0.0), 200.0));
  float disc = smoothstep(uSunCos - 0.00004, uSunCos + 0.00004, toSun);
  sky = mix(sky, vec3(1.0, 0.98, 0.9), disc);
  fragColour = vec4(sky, 1.0);
}
)";

enum SkyUniform : std::size_t { kClipToWorld, kTowardSun, kSun, kZenith, kHorizon, kSunCos };
constexpr const char* kSkyUniforms[] = {"uClipToWorld", "uTowardSun", "uSun", "uZenith", "uHorizon", "uSunCos"};
// Each enum value is its name's place in the list, as Location expects. This checks the count but
// not the order, so change both lists together.
static_assert(std::size(kSkyUniforms) == kSunCos + 1);

}  // namespace

bool SkyDrawer::Init(std::string* error) {
  if (!shader_.Build(kSkyVertex, kSkyFragment, kSkyUniforms, error)) return false;
  empty_ = GlVertexArray::Make();
  return true;
}

void SkyDrawer::Draw(const glm::mat4& viewProjection, const Lighting& lighting) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  shader_.Use();
  const glm::mat4 clipToWorld = glm::inverse(viewProjection);
  glUniformMatrix4fv(shader_.Location(kClipToWorld), 1, GL_FALSE, glm::value_ptr(clipToWorld));
  // At unit length the shader's dot product is a cosine, comparable with uSunCos.
  const glm::vec3 toward = glm::normalize(lighting.towardSun);
  glUniform3f(shader_.Location(kTowardSun), toward.x, toward.y, toward.z);
  glUniform3f(shader_.Location(kSun), lighting.sun.r, lighting.sun.g, lighting.sun.b);
  glUniform3f(shader_.Location(kZenith), lighting.zenith.r, lighting.zenith.g, lighting.zenith.b);
  glUniform3f(shader_.Location(kHorizon), lighting.horizon.r, lighting.horizon.g, lighting.horizon.b);
  // The angle is measured from the sun's centre to the disc's rim: 1 degree gives about 0.99985,
  // and larger cosines fall inside the disc.
  glUniform1f(shader_.Location(kSunCos), std::cos(glm::radians(lighting.sunDiscDegrees)));
  // A core profile needs a vertex array bound to draw, even one without attributes.
  glBindVertexArray(empty_.get());
  // Indices 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3), which enclose the whole
  // clip square.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth clears obey this mask too, so it must not stay off. Depth testing, culling and blending
  // are left disabled.
  glDepthMask(GL_TRUE);
}

}  // namespace vm::render
