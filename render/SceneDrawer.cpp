#include "render/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/fx/ParticleSystem.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/Drawables.h"
#include "engine/render-model/MeshRendererBase.h"
#include "render/Gl.h"

namespace vm::render {
namespace {

constexpr int kInstanceFloats = 20;

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColour;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The model is translate * rotate * scale, so its inverse transpose is the rotation with the
  // scale inverted: dividing the normal by the squared column lengths gives that without inverse().
  mat3 m = mat3(model);
  vNormal = m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
  vColour = aColour;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColour;
uniform vec3 uTowardSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform vec3 uEye;
uniform vec2 uFog;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  vec3 lit = vColour.rgb * (uAmbient + uSun * max(dot(n, uTowardSun), 0.0));
  float fog = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColour = vec4(mix(lit, uFogColour, fog), vColour.a);
}
)";

// The mesh shader's uniforms, in the order Build is given their names.
enum MeshUniform : std::size_t { kViewProjection, kTowardSun, kSun, kAmbient, kFogColour, kEye, kFog };
constexpr const char* kMeshUniforms[] = {"uViewProjection", "uTowardSun", "uSun", "uAmbient", "uFogColour", "uEye", "uFog"};
static_assert(std::size(kMeshUniforms) == kFog + 1);

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

enum ParticleUniform : std::size_t { kParticleViewProjection };
constexpr const char* kParticleUniforms[] = {"uViewProjection"};

glm::mat4 ModelMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
         glm::scale(glm::mat4(1.0f), t.lossyScale());
}

void PushInstance(std::vector<float>& out, const glm::mat4& model, const Color& c) {
  const float* m = glm::value_ptr(model);
  out.insert(out.end(), m, m + 16);
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

glm::mat4 Projection(const Camera& camera, int width, int height) {
  const float nearPlane = std::max(camera.nearClip, 0.01f);
  const float farPlane = std::max(camera.farClip, nearPlane * 1.001f);
  const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  return glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
}

}  // namespace

bool SceneDrawer::Init(std::string* error) {
  if (!meshShader_.Build(kMeshVertex, kMeshFragment, kMeshUniforms, error)) return false;
  if (!particleShader_.Build(kParticleVertex, kParticleFragment, kParticleUniforms, error)) return false;
  if (!glows_.Init(error)) return false;
  instanceBuffer_ = GlBuffer::Make();
  particleBuffer_ = GlBuffer::Make();
  particleArray_ = GlVertexArray::Make();
  glBindVertexArray(particleArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void SceneDrawer::Gather(Drawables* drawables, const Camera& detailCamera, int screenHeight) {
  detailEye_ = detailCamera.transform().position();
  const float halfView = glm::radians(std::clamp(detailCamera.fieldOfView, 1.0f, 179.0f)) * 0.5f;
  pixelsPerUnitAtOne_ = static_cast<float>(std::max(screenHeight, 1)) / (2 * std::tan(halfView));
  for (auto& [mesh, group] : groups_) {
    group.opaque.clear();
    group.transparent.clear();
  }
  particleSystems_.clear();
  glowingSystems_.clear();
  drawCalls_ = 0;
  triangles_ = 0;
  if (drawables) {
    drawables->meshRenderers.ForEach([this](const MeshRendererBase& renderer) { Add(renderer); });
    drawables->particleSystems.ForEach([this](const ParticleSystem& system) {
      (system.glows ? glowingSystems_ : particleSystems_).push_back(&system);
    });
  }
  // Meshes freed since (swapped body parts) give their buffers back now and then.
  if (++frames_ % 120 == 0) meshes_.Sweep();
}

void SceneDrawer::Add(const MeshRendererBase& renderer) {
  const std::shared_ptr<const Mesh>& full = renderer.sharedMesh();
  if (!full || full->indices.empty() || renderer.color.a <= 0) return;
  const Transform& t = renderer.transform();
  const std::shared_ptr<const Mesh>& mesh = full->coarser.empty() ? full : Detail(full, t);
  Group& group = groups_[mesh.get()];
  if (group.mesh != mesh) {
    group.mesh = mesh;
    group.opaque.clear();
    group.transparent.clear();
  }
  PushInstance(renderer.color.a < 1 ? group.transparent : group.opaque, ModelMatrix(t), renderer.color);
}

// The coarsest stand-in that still looks round at the size the object covers on screen.
const std::shared_ptr<const Mesh>& SceneDrawer::Detail(const std::shared_ptr<const Mesh>& full, const Transform& t) const {
  const Vector3 size = full->bounds.size() * glm::abs(t.lossyScale());
  const float extent = std::max({size.x, size.y, size.z});
  const float distance = glm::length(t.position() - detailEye_);
  if (distance <= extent) return full;
  const float pixels = extent * pixelsPerUnitAtOne_ / distance;
  const std::shared_ptr<const Mesh>* chosen = &full;
  for (const MeshDetail& detail : full->coarser)
    if (pixels < detail.belowPixels && detail.mesh) chosen = &detail.mesh;
  return *chosen;
}

void SceneDrawer::Draw(const Camera& camera, int width, int height, bool clearColour) {
  const Color sky = camera.backgroundColor;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_DEPTH_BUFFER_BIT | (clearColour ? GL_COLOR_BUFFER_BIT : 0));
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 viewProjection = Projection(camera, width, height) * view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Our meshes wind clockwise seen from outside, and left-handed view and projection keep that.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  meshShader_.Use();
  glUniformMatrix4fv(meshShader_.Location(kViewProjection), 1, GL_FALSE, glm::value_ptr(viewProjection));
  const Vector3 towardSun = glm::normalize(lighting_.towardSun);
  glUniform3f(meshShader_.Location(kTowardSun), towardSun.x, towardSun.y, towardSun.z);
  glUniform3f(meshShader_.Location(kSun), lighting_.sun.r, lighting_.sun.g, lighting_.sun.b);
  glUniform3f(meshShader_.Location(kAmbient), lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
  glUniform3f(meshShader_.Location(kFogColour), sky.r, sky.g, sky.b);
  const Vector3 eye = camera.transform().position();
  glUniform3f(meshShader_.Location(kEye), eye.x, eye.y, eye.z);
  glUniform2f(meshShader_.Location(kFog), lighting_.fogStart, std::min(lighting_.fogEnd, camera.farClip));
  glDisable(GL_BLEND);
  DrawGroups(false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawGroups(true);
  glDisable(GL_CULL_FACE);
  DrawParticles(view, viewProjection);
  if (const std::size_t glowTriangles = glows_.Draw(glowingSystems_, view, viewProjection)) {
    ++drawCalls_;
    triangles_ += glowTriangles;
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void SceneDrawer::DrawGroups(bool transparent) {
  for (auto& [key, group] : groups_) {
    const std::vector<float>& instances = transparent ? group.transparent : group.opaque;
    if (!instances.empty()) DrawInstances(meshes_.Get(group.mesh), instances);
  }
}

void SceneDrawer::DrawInstances(const GpuMesh& gpu, const std::vector<float>& instances) {
  glBindVertexArray(gpu.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(), GL_STREAM_DRAW);
  for (unsigned i = 0; i < 5; ++i) {
    const unsigned slot = MeshCache::kInstanceSlot + i;
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
    glVertexAttribDivisor(slot, 1);
  }
  const auto count = static_cast<GLsizei>(instances.size() / kInstanceFloats);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++drawCalls_;
  triangles_ += static_cast<std::size_t>(gpu.indexCount / 3) * static_cast<std::size_t>(count);
}

void SceneDrawer::DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection) {
  // The view's rows are the camera's right and up in world space.
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  particleVertices_.clear();
  for (const ParticleSystem* system : particleSystems_) {
    for (const Particle& p : system->particles()) {
      const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      const Vector3 corners[6] = {p.position - r - u, p.position - r + u, p.position + r + u,
                                  p.position - r - u, p.position + r + u, p.position + r - u};
      for (const Vector3& c : corners)
        particleVertices_.insert(particleVertices_.end(), {c.x, c.y, c.z, p.color.r, p.color.g, p.color.b, p.color.a});
    }
  }
  if (particleVertices_.empty()) return;
  particleShader_.Use();
  glUniformMatrix4fv(particleShader_.Location(kParticleViewProjection), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(particleArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
               particleVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / 7));
  ++drawCalls_;
  triangles_ += particleVertices_.size() / 21;
}

}  // namespace vm::render
