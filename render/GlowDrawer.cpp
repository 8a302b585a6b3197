/*
 * Builds two camera-facing triangles for each particle on the CPU and draws them all in one call
 * with additive blending. Init compiles the shader and records the vertex layout once; Draw
 * refills the same buffer each time. The fragment shader shapes the burst from the corner
 * coordinates alone, so no texture is needed.
 */
#include "render/GlowDrawer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/fx/ParticleSystem.h"
#include "render/Gl.h"

namespace vm::render {
namespace {

// Must agree with the attribute sizes in Init and with the values Draw appends for each corner.
constexpr int kVertexFloats = 10;  // position, corner, colour, age left (1 new .. 0 gone)

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aLife;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColour;
out float vLife;
void main() {
  vCorner = aCorner;
  vColour = aColour;
  vLife = aLife;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A white-hot core, a coloured rim falling off to nothing at the square's inscribed circle, and
// four short rays; all of it scaled by the age left, so a burst dies in its own lifetime.
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
in float vLife;
out vec4 fragColour;
void main() {
  float r = length(vCorner);
  if (r >= 1.0) discard;
  float core = exp(-r * r * 12.0);
  float rim = pow(1.0 - r, 2.0) * 0.9;
  vec2 a = abs(vCorner);
  float rays = pow(max(1.0 - min(a.x, a.y) * 7.0, 0.0), 2.0) * (1.0 - r);
  float light = (core + rim + rays) * vColour.a * vLife;
  fragColour = vec4(mix(vColour.rgb, vec3(1.0), core) * light, 1.0);
}
)";

// The values index kUniforms, so both lists keep the same order.
enum Uniform : std::size_t { kViewProjection };
constexpr const char* kUniforms[] = {"uViewProjection"};

}  // namespace

bool GlowDrawer::Init(std::string* error) {
  if (!shader_.Build(kVertex, kFragment, kUniforms, error)) return false;
  buffer_ = GlBuffer::Make();
  array_ = GlVertexArray::Make();
  glBindVertexArray(array_.get());
  // Each attribute pointer remembers the buffer bound at the time of the call, so this bind has to
  // come before the loop.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  const int sizes[] = {3, 2, 4, 1};
  std::size_t offset = 0;
  for (unsigned i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    // The attributes start at floats 0, 3, 5 and 9 of a 40 byte vertex.
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kVertexFloats * sizeof(float), reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[i]);
  }
  glBindVertexArray(0);
  return true;
}

std::size_t GlowDrawer::Draw(const std::vector<const ParticleSystem*>& systems, const glm::mat4& view,
                             const glm::mat4& viewProjection) {
  // The view's rows are the camera's right and up in world space.
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  // glm indexes the column first, so a fixed second index reads along a row.
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  vertices_.clear();
  for (const ParticleSystem* system : systems) {
    for (const Particle& p : system->particles()) {
      const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      // A particle with 0.5 s left of 2 s gets 0.25; one without a lifetime stays at full light
      // instead of dividing by zero.
      const float life = p.startLifetime > 0 ? std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
      // The corner values run from -1 to 1, so the shader's radius of 1 touches the middle of each
      // side, half the particle's size from its centre.
      const struct { Vector3 at; float cx, cy; } corners[6] = {
          {p.position - r - u, -1, -1}, {p.position - r + u, -1, 1}, {p.position + r + u, 1, 1},
          {p.position - r - u, -1, -1}, {p.position + r + u, 1, 1},  {p.position + r - u, 1, -1}};
      for (const auto& c : corners)
        vertices_.insert(vertices_.end(), {c.at.x, c.at.y, c.at.z, c.cx, c.cy, p.color.r, p.color.g, p.color.b, p.color.a, life});
    }
  }
  // Returns before any OpenGL state is touched.
  if (vertices_.empty()) return 0;
  shader_.Use();
  glUniformMatrix4fv(shader_.Location(kViewProjection), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
  // The shader has already multiplied the light by alpha and age, so it is added unscaled. Depth
  // state is left as the caller set it.
  glBlendFunc(GL_ONE, GL_ONE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kVertexFloats));
  // Goes back to ordinary alpha blending by setting it outright; the earlier state is not queried,
  // so callers must be using this one.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // One particle appends 60 floats, which counts as 2 triangles.
  return vertices_.size() / (3 * kVertexFloats);
}

}  // namespace vm::render
