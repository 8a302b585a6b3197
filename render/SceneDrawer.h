#pragma once
// SceneDrawer: one camera's view of the scene: the sky (with an Atmosphere), every live mesh
// renderer (rigid, statically batched and skinned parts alike) lit by the sun, with its shadows,
// ambient and fog, drawn instanced by mesh, then the live particles as camera-facing squares,
// glowing ones as added bursts (GlowDrawer). What is live comes from the engine's Drawables.

#include <cstdint>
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
#include "render/ShadowMap.h"
#include "render/SkyDrawer.h"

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
  // meshes small on the detail camera's screen are swapped for their coarser stand-ins; when it is
  // the only camera, what lies wholly outside its view is left out.
  // `frame` is the engine's frame count: the sun's view drawn after one frame serves the next frame
  // of the same scene only.
  void Gather(Drawables* drawables, const Camera& detailCamera, int screenHeight, bool onlyCamera = false,
              std::int64_t frame = 0);
  void Draw(const Camera& camera, int width, int height, bool clearColour);
  // After every camera has drawn: the sun's view for the next frame.
  void DrawNextShadows();
  // The scene's Atmosphere as the last Gather found it, or the plain defaults.
  const Lighting& lighting() const { return lighting_; }
  // Since the last Gather, over every camera.
  int drawCalls() const { return drawCalls_; }
  std::size_t triangles() const { return triangles_; }

 private:
  struct Group {
    std::shared_ptr<const Mesh> mesh;
    std::vector<float> opaque;       // 20 floats an instance: the model matrix, then the colour
    std::vector<float> transparent;
    std::vector<float> casters;      // the opaque ones near enough to shadow the player's surroundings
    // Each list's own buffer, filled once a frame: reusing one buffer between draws makes a
    // software rasteriser finish every draw before the next upload.
    GlBuffer opaqueBuffer, transparentBuffer, casterBuffer;
  };
  // The detail camera's view as six planes, for throwing out what lies wholly outside it.
  struct Frustum {
    glm::vec4 planes[6];
    void From(const glm::mat4& viewProjection);
    bool MayShow(Vector3 centre, float radius) const;
  };
  void TakeAtmosphere(Drawables& drawables);
  void DrawShadows();
  void Add(const MeshRendererBase& renderer);
  Group& CasterGroup(const std::shared_ptr<const Mesh>& full);
  const std::shared_ptr<const Mesh>& Detail(const std::shared_ptr<const Mesh>& full, const Transform& t) const;
  void AddParticles(const ParticleSystem& system);
  void DrawGroups(bool transparent);
  // Shaded: with the mesh shader's per-mesh settings; otherwise for the depth-only shadow pass.
  void DrawInstances(const GpuMesh& gpu, const GlBuffer& buffer, std::size_t floats, bool shaded);
  void UploadInstances();
  void DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection);

  ShaderProgram meshShader_;
  ShaderProgram particleShader_;
  SkyDrawer sky_;
  ShadowMap shadowMap_;
  MeshCache meshes_;
  Lighting lighting_;
  std::unordered_map<const Mesh*, Group> groups_;
  std::vector<const ParticleSystem*> particleSystems_;
  std::vector<const ParticleSystem*> glowingSystems_;
  GlowDrawer glows_;
  std::vector<float> particleVertices_;
  GlVertexArray particleArray_;
  GlBuffer particleBuffer_;
  int drawCalls_ = 0;
  std::size_t triangles_ = 0;
  int frames_ = 0;
  Vector3 detailEye_{0, 0, 0};
  Vector3 detailForward_{0, 0, 1};
  Vector3 shadowCentre_{0, 0, 0};
  Frustum detailFrustum_{};
  bool cullToDetail_ = false;
  const Drawables* shadowsDrawnFor_ = nullptr;  // the scene and frame the next map was drawn after
  std::int64_t shadowsDrawnAfter_ = -1;
  float pixelsPerUnitAtOne_ = 1;  // screen pixels a unit covers one unit from the detail camera
};

}  // namespace vm::render
