#pragma once
// SceneDrawer: one camera's view of the scene: every live mesh renderer (rigid, statically
// batched and skinned parts alike) lit by the sun, ambient and fog, drawn instanced by mesh, then
// the live particles as camera-facing squares, glowing ones as added bursts (GlowDrawer). What is live comes from the engine's Drawables.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "render/GlObject.h"
#include "render/GlowDrawer.h"
#include "render/Lighting.h"
#include "render/MeshCache.h"
#include "render/ShaderProgram.h"

namespace vm {
class Camera;
class Drawables;
class MeshRendererBase;
class ParticleSystem;
class Transform;
}  // namespace vm

namespace vm::render {

class SceneDrawer {
 public:
  SceneDrawer() = default;
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  bool Init(std::string* error);
  // Gathers what is live once a frame (nothing without Drawables); each camera then draws it. Round
  // meshes small on the detail camera's screen are swapped for their coarser stand-ins.
  void Gather(Drawables* drawables, const Camera& detailCamera, int screenHeight);
  void Draw(const Camera& camera, int width, int height, bool clearColour);
  Lighting& lighting() { return lighting_; }
  // Since the last Gather, over every camera.
  int drawCalls() const { return drawCalls_; }
  std::size_t triangles() const { return triangles_; }

 private:
  struct Group {
    std::shared_ptr<const Mesh> mesh;
    std::vector<float> opaque;       // 20 floats an instance: the model matrix, then the colour
    std::vector<float> transparent;
  };
  void Add(const MeshRendererBase& renderer);
  const std::shared_ptr<const Mesh>& Detail(const std::shared_ptr<const Mesh>& full, const Transform& t) const;
  void AddParticles(const ParticleSystem& system);
  void DrawGroups(bool transparent);
  void DrawInstances(const GpuMesh& gpu, const std::vector<float>& instances);
  void DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection);

  ShaderProgram meshShader_;
  ShaderProgram particleShader_;
  MeshCache meshes_;
  Lighting lighting_;
  std::unordered_map<const Mesh*, Group> groups_;
  std::vector<const ParticleSystem*> particleSystems_;
  std::vector<const ParticleSystem*> glowingSystems_;
  GlowDrawer glows_;
  std::vector<float> particleVertices_;
  GlBuffer instanceBuffer_;
  GlVertexArray particleArray_;
  GlBuffer particleBuffer_;
  int drawCalls_ = 0;
  std::size_t triangles_ = 0;
  int frames_ = 0;
  Vector3 detailEye_{0, 0, 0};
  float pixelsPerUnitAtOne_ = 1;  // screen pixels a unit covers one unit from the detail camera
};

}  // namespace vm::render
