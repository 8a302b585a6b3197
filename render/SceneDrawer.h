#pragma once
// SceneDrawer: one camera's view of the scene: every live mesh renderer (rigid, statically
// batched and skinned parts alike) lit by the sun, ambient and fog, drawn instanced by mesh, then
// the live particles as camera-facing squares.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "render/Lighting.h"
#include "render/MeshCache.h"
#include "render/ShaderProgram.h"

namespace vm {
class Camera;
class Scene;
class MeshRendererBase;
class ParticleSystem;
}  // namespace vm

namespace vm::render {

class SceneDrawer {
 public:
  SceneDrawer() = default;
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  bool Init(std::string* error);
  // Gathers what is live once a frame; each camera then draws it.
  void Gather(Scene& scene);
  void Draw(const Camera& camera, int width, int height, bool clearColour);
  Lighting& lighting() { return lighting_; }
  int drawCalls() const { return drawCalls_; }

 private:
  struct Group {
    std::shared_ptr<const Mesh> mesh;
    std::vector<float> opaque;       // 20 floats an instance: the model matrix, then the colour
    std::vector<float> transparent;
  };
  void Add(const MeshRendererBase& renderer);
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
  std::vector<float> particleVertices_;
  unsigned instanceBuffer_ = 0;
  unsigned particleArray_ = 0;
  unsigned particleBuffer_ = 0;
  int drawCalls_ = 0;
  int frames_ = 0;
};

}  // namespace vm::render
