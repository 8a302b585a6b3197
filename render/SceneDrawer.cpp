/*
 * Turns the engine's drawables into instanced draws, one group of instances per mesh. Gather runs
 * once a frame: it picks detail levels, culls, sorts instances into opaque, transparent and
 * shadow-casting lists and uploads them. Draw then runs for each camera from those same lists, and
 * DrawNextShadows last, leaving a shadow map that the next frame's Gather can accept instead of
 * drawing one itself. Opaque meshes come first, then transparent ones, then particles and glows,
 * which test depth without writing it.
 */
#include "render/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/fx/ParticleSystem.h"
#include "engine/render-model/Atmosphere.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/Drawables.h"
#include "engine/render-model/MeshRendererBase.h"
#include "render/Gl.h"

namespace vm::render {
namespace {

// Sixteen floats of model matrix and four of colour, 80 bytes an instance, as PushInstance writes
// them and DrawInstances reads them.
constexpr int kInstanceFloats = 20;

// The four model columns and aColour change per instance, the rest per vertex. For the normal, a
// scale of 2 along x gives a squared column length of 4, so x is divided by 4 and multiplied by 2:
// halved, as the inverse scale asks.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aVertexColour;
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
  vColour = aColour * aVertexColour;
  gl_Position = uViewProjection * world;
}
)";

// Light is an ambient blended from ground to sky by the normal's height, plus the sun where the
// surface faces it; the shadow map is read only there. The ground pattern moves the albedo by at
// most a quarter at strength 1, as each noise lies within half of zero. Fog runs linearly with
// distance: from 50 to 150, a point 100 away is half fog.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColour;
uniform vec3 uTowardSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform vec3 uEye;
uniform vec2 uFog;
uniform float uGroundPattern;
uniform float uShadowStrength;
uniform mat4 uWorldToShadow;
uniform sampler2DShadow uShadowMap;
out vec4 fragColour;
// A hash without sine, cheap on a software rasteriser.
float Hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float ValueNoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
// Ground detail: clumps a few metres across and tufts a hand across, so a field reads as near or
// far and shows the player moving over it.
float GroundPattern(vec2 p) {
  return 0.24 * (ValueNoise(p * 0.45) - 0.5) + 0.26 * (ValueNoise(p * 3.1) - 0.5);
}
// 1 in full sun, down to 1 - strength in shadow; soft at the edges and fading out at the map's rim.
float Sunlit(vec3 n) {
  if (uShadowStrength <= 0.0) return 1.0;
  vec4 p = uWorldToShadow * vec4(vWorld + n * 0.06, 1.0);
  vec2 rim = min(p.xy, 1.0 - p.xy);
  if (min(rim.x, rim.y) <= 0.0 || p.z >= 1.0) return 1.0;
  // One lookup: the sampler's linear filter compares four texels and blends them into a soft edge.
  float lit = texture(uShadowMap, p.xyz);
  float fade = smoothstep(0.0, 0.08, min(rim.x, rim.y));
  return 1.0 - uShadowStrength * fade * (1.0 - lit);
}
void main() {
  vec3 n = normalize(vNormal);
  vec3 albedo = vColour.rgb;
  if (uGroundPattern > 0.0) albedo *= 1.0 + uGroundPattern * GroundPattern(vWorld.xz);
  float facing = dot(n, uTowardSun);
  float sunlit = facing > 0.0 ? Sunlit(n) : 1.0;
  vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
  vec3 lit = albedo * (ambient + uSun * max(facing, 0.0) * sunlit);
  float fog = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColour = vec4(mix(lit, uFogColour, fog), vColour.a);
}
)";

// The mesh shader's uniforms, in the order Build is given their names.
enum MeshUniform : std::size_t {
  kViewProjection, kTowardSun, kSun, kAmbient, kGroundAmbient, kFogColour, kEye, kFog, kGroundPattern,
  kShadowStrength, kWorldToShadow, kShadowMap
};
constexpr const char* kMeshUniforms[] = {"uViewProjection", "uTowardSun",     "uSun",           "uAmbient",
                                         "uGroundAmbient",  "uFogColour",     "uEye",           "uFog",
                                         "uGroundPattern",  "uShadowStrength", "uWorldToShadow", "uShadowMap"};
// Catches a name missing from or added to the list, though not two that are swapped.
static_assert(std::size(kMeshUniforms) == kShadowMap + 1);
// Kept apart from unit 0, which stays the active unit for the other drawing.
constexpr int kShadowTextureUnit = 1;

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

// Scale, then rotation, then translation; the mesh shader's shortcut for normals holds only for
// this order.
glm::mat4 ModelMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
         glm::scale(glm::mat4(1.0f), t.lossyScale());
}

void PushInstance(std::vector<float>& out, const glm::mat4& model, const Color& c) {
  // glm stores matrices by column, so each run of four floats is one of the shader's aModel
  // columns.
  const float* m = glm::value_ptr(model);
  out.insert(out.end(), m, m + 16);
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

// Odd camera settings are bent into a usable range: a near plane of 0 becomes 0.01, the far plane
// stays beyond the near one, and a zero height counts as 1 instead of dividing by zero. The view
// is left-handed with depth from -1 to 1, OpenGL's default.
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
  if (!sky_.Init(error) || !shadowMap_.Init(error)) return false;
  if (!glows_.Init(error)) return false;
  particleBuffer_ = GlBuffer::Make();
  particleArray_ = GlVertexArray::Make();
  glBindVertexArray(particleArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.get());
  glEnableVertexAttribArray(0);
  // Seven floats a vertex, three of position and four of colour, as DrawParticles fills them.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

// Must run before the frame's Draw calls, which read the lists, lighting and buffers it leaves.
// The atmosphere comes before the meshes, because Add needs the shadow settings and the shadow
// centre; null drawables leave the lists empty and the lighting at its defaults.
void SceneDrawer::Gather(Drawables* drawables, const Camera& detailCamera, int screenHeight, bool onlyCamera,
                         std::int64_t frame) {
  // With a second camera, something outside the detail camera's view may still be in the other's,
  // so culling to the view is for a lone camera.
  cullToDetail_ = onlyCamera;
  // Compared with the last frame's record before that is overwritten below. Frame 10 continues
  // frame 9 for the same drawables; a repeated or skipped frame number does not.
  const bool continuing = drawables && drawables == shadowsDrawnFor_ && frame == shadowsDrawnAfter_ + 1;
  shadowsDrawnFor_ = drawables;
  shadowsDrawnAfter_ = frame;
  detailEye_ = detailCamera.transform().position();
  detailForward_ = detailCamera.transform().forward();
  const float halfView = glm::radians(std::clamp(detailCamera.fieldOfView, 1.0f, 179.0f)) * 0.5f;
  // How many pixels one unit covers at distance 1: a screen 1080 high with a 60 degree view gives
  // 1080 / (2 * 0.577), about 935. Detail divides this by the distance.
  pixelsPerUnitAtOne_ = static_cast<float>(std::max(screenHeight, 1)) / (2 * std::tan(halfView));
  // The groups outlive the frame, and clearing their lists keeps both the vectors' memory and the
  // GPU buffers.
  for (auto& [mesh, group] : groups_) {
    group.opaque.clear();
    group.transparent.clear();
    group.casters.clear();
  }
  particleSystems_.clear();
  glowingSystems_.clear();
  drawCalls_ = 0;
  triangles_ = 0;
  lighting_ = Lighting{};
  if (drawables) {
    TakeAtmosphere(*drawables);
    // Only the heading counts, so the height is dropped. A camera looking straight up or down
    // leaves nearly nothing to normalise, and the centre then stays at the eye.
    const Vector3 ahead = detailForward_ * Vector3(1, 0, 1);
    shadowCentre_ = detailEye_ + (glm::length(ahead) > 0.01f ? glm::normalize(ahead) : Vector3(0)) *
                                     (lighting_.shadowRange * 0.4f);
    detailFrustum_.From(detailCamera.ProjectionMatrix() * detailCamera.ViewMatrix());
    drawables->meshRenderers.ForEach([this](const MeshRendererBase& renderer) { Add(renderer); });
    // Plain pointers are kept, so the systems must stay alive until the frame's last Draw.
    drawables->particleSystems.ForEach([this](const ParticleSystem& system) {
      (system.glows ? glowingSystems_ : particleSystems_).push_back(&system);
    });
  }
  // Meshes freed since (swapped body parts) give their buffers back now and then.
  if (++frames_ % 120 == 0) meshes_.Sweep();
  // Comes before any shadow drawing, which reads the caster buffers filled here.
  UploadInstances();
  // A frame that does not follow the one a map was drawn after (the first of a scene, a capture
  // without a step) waits for its own.
  if (lighting_.shadows && !(continuing && shadowMap_.Fits(shadowCentre_, lighting_.towardSun, lighting_.shadowRange)))
    DrawShadows();
}

// Meant for after the cameras: the map drawn here from this frame's casters serves the next frame,
// if that one follows directly and the map still fits. Shadows may thus lag the scene by one
// frame.
void SceneDrawer::DrawNextShadows() {
  if (lighting_.shadows) DrawShadows();
}

void SceneDrawer::TakeAtmosphere(Drawables& drawables) {
  const Atmosphere* atmosphere = nullptr;
  // The first atmosphere listed wins; others are ignored.
  drawables.atmospheres.ForEach([&atmosphere](const Atmosphere& a) {
    if (!atmosphere) atmosphere = &a;
  });
  if (!atmosphere) return;
  const Atmosphere& a = *atmosphere;
  // A zero direction would turn into NaN when normalised in Draw, so the sun is put straight
  // overhead.
  lighting_.towardSun = glm::length(a.towardSun) > 0 ? a.towardSun : Vector3(0, 1, 0);
  lighting_.sun = a.sun;
  lighting_.ambient = a.skyLight;
  lighting_.groundAmbient = a.groundLight;
  lighting_.fogStart = a.fogStart;
  lighting_.fogEnd = a.fogEnd;
  lighting_.sky = true;
  lighting_.zenith = a.zenith;
  lighting_.horizon = a.horizon;
  lighting_.sunDiscDegrees = a.sunDiscDegrees;
  // A range or strength of zero also switches shadows off, which spares gathering casters and
  // drawing the map.
  lighting_.shadows = a.ShadowsWanted() && a.shadowRange > 0 && a.shadowStrength > 0;
  lighting_.shadowRange = a.shadowRange;
  lighting_.shadowStrength = std::clamp(a.shadowStrength, 0.0f, 1.0f);
}

// The sun's view of every opaque mesh about the detail camera (their coarsest stand-ins), centred a
// little ahead of it where the player looks.
void SceneDrawer::DrawShadows() {
  shadowMap_.Begin(shadowCentre_, lighting_.towardSun, lighting_.shadowRange);
  // Passing false for shaded keeps DrawInstances from setting the ground pattern, a uniform of the
  // mesh shader alone.
  for (auto& [key, group] : groups_)
    if (!group.casters.empty()) DrawInstances(meshes_.Get(group.mesh), group.casterBuffer, group.casters.size(), false);
  shadowMap_.End();
}

// Files one renderer under the mesh it will be drawn with. It is skipped without a mesh or
// indices, when fully transparent, or when outside its own drawing distance. Being seen and
// casting a shadow are decided separately, so an object behind the camera can still throw a shadow
// into view.
void SceneDrawer::Add(const MeshRendererBase& renderer) {
  const std::shared_ptr<const Mesh>& full = renderer.sharedMesh();
  if (!full || full->indices.empty() || renderer.color.a <= 0) return;
  const Transform& t = renderer.transform();
  if ((renderer.drawFrom > 0 || renderer.drawTo > 0) && !renderer.DrawnAt(glm::length(t.position() - detailEye_))) return;
  const std::shared_ptr<const Mesh>& mesh = full->coarser.empty() ? full : Detail(full, t);
  Group& group = groups_[mesh.get()];
  // A group just made has no mesh yet; it takes this one and holds on to it, so the address used
  // as key stays valid.
  if (group.mesh != mesh) {
    group.mesh = mesh;
    group.opaque.clear();
    group.transparent.clear();
    group.casters.clear();
  }
  const glm::mat4 model = ModelMatrix(t);
  // Culled by a sphere round the mesh's bounds: drawn where the detail camera might see it, cast
  // where its shadow might fall on the shadow map's square.
  const Vector3 centre = Vector3(model * glm::vec4(mesh->bounds.center, 1));
  // The sphere reaches the box's corners whatever the rotation: extents of 1, 2, 2 at scale 1 give
  // a radius of 3. A mirrored, negative scale counts by its size.
  const float radius = glm::length(mesh->bounds.extents * glm::abs(t.lossyScale()));
  // Anything below full alpha goes to the blended pass and casts no shadow.
  const bool opaque = renderer.color.a >= 1;
  if (!cullToDetail_ || detailFrustum_.MayShow(centre, radius)) PushInstance(opaque ? group.opaque : group.transparent, model, renderer.color);
  if (opaque && lighting_.shadows && renderer.castShadows) {
    // Measured flat on the ground, with height added to the reach instead. At a range of 50, a
    // mesh of radius 1 standing 3 above the centre is kept within 71 + 2 + 3 = 76 units.
    const Vector3 offset = (centre - shadowCentre_) * Vector3(1, 0, 1);
    // The square's corners, the mesh's size, and a shadow's length under a sun not too low.
    const float reach = lighting_.shadowRange * 1.42f + radius * 2 + std::max(centre.y - shadowCentre_.y, 0.0f);
    // A shadow shows an outline only, so it is cast by the coarsest stand-in.
    if (glm::dot(offset, offset) < reach * reach) PushInstance(CasterGroup(full).casters, model, renderer.color);
  }
}

// The last entry of the coarser list is taken as the coarsest; without one, the full mesh casts.
// The group is often not the one the object is drawn from, since Detail may have chosen a finer
// mesh.
SceneDrawer::Group& SceneDrawer::CasterGroup(const std::shared_ptr<const Mesh>& full) {
  const std::shared_ptr<const Mesh>& coarsest = full->coarser.empty() || !full->coarser.back().mesh ? full : full->coarser.back().mesh;
  Group& group = groups_[coarsest.get()];
  if (group.mesh != coarsest) {
    group.mesh = coarsest;
    group.opaque.clear();
    group.transparent.clear();
    group.casters.clear();
  }
  return group;
}

// Must be given projection times view, so that the planes come out in world space. glm indexes by
// column first, hence m[column][row] when gathering a row.
void SceneDrawer::Frustum::From(const glm::mat4& m) {
  // Each plane from the rows of the matrix: a point is inside where w +- x, y, z >= 0.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const glm::vec4 made[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (int i = 0; i < 6; ++i) {
    // Dividing by the normal's length makes the plane equation a distance in world units,
    // comparable with a radius. A plane without a normal becomes one that rejects nothing.
    const float length = glm::length(glm::vec3(made[i]));
    planes[i] = length > 0 ? made[i] / length : glm::vec4(0, 0, 0, 1);
  }
}

// Rejects a sphere only when it lies wholly beyond one plane: with radius 2, a centre 1.5 outside
// is kept and one 2.5 outside is dropped. Near the frustum's corners it may keep spheres that are
// not visible, which costs drawing but loses nothing.
bool SceneDrawer::Frustum::MayShow(Vector3 centre, float radius) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

// The coarsest stand-in that still looks round at the size the object covers on screen.
const std::shared_ptr<const Mesh>& SceneDrawer::Detail(const std::shared_ptr<const Mesh>& full, const Transform& t) const {
  const Vector3 size = full->bounds.size() * glm::abs(t.lossyScale());
  const float extent = std::max({size.x, size.y, size.z});
  const float distance = glm::length(t.position() - detailEye_);
  // Close up the full mesh is used, which also keeps a distance of zero out of the division below.
  if (distance <= extent) return full;
  // An object 2 units across, 100 away, at 935 pixels per unit covers about 19 pixels.
  const float pixels = extent * pixelsPerUnitAtOne_ / distance;
  const std::shared_ptr<const Mesh>* chosen = &full;
  for (const MeshDetail& detail : full->coarser)
    if (pixels < detail.belowPixels && detail.mesh) chosen = &detail.mesh;
  return *chosen;
}

// Draws the gathered lists through one camera, setting the GL state it needs itself. The order
// matters: sky, opaque meshes, then everything that blends over them.
void SceneDrawer::Draw(const Camera& camera, int width, int height, bool clearColour) {
  // This colour serves as fog too, so distant meshes fade into the horizon or the plain
  // background.
  const Color sky = lighting_.sky ? lighting_.horizon : camera.backgroundColor;
  glClearColor(sky.r, sky.g, sky.b, 1);
  // Depth is cleared for each camera, so a later one is not hidden by what an earlier one drew.
  // Colour is cleared for the first alone, and not when the sky is about to be drawn.
  glClear(GL_DEPTH_BUFFER_BIT | (clearColour && !lighting_.sky ? GL_COLOR_BUFFER_BIT : 0));
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 viewProjection = Projection(camera, width, height) * view;
  if (clearColour && lighting_.sky) sky_.Draw(viewProjection, lighting_);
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
  const Color& below = lighting_.groundAmbient;
  glUniform3f(meshShader_.Location(kGroundAmbient), below.r, below.g, below.b);
  // Zero makes the shader return full sun before it looks at the map.
  glUniform1f(meshShader_.Location(kShadowStrength), lighting_.shadows ? lighting_.shadowStrength : 0.0f);
  glUniformMatrix4fv(meshShader_.Location(kWorldToShadow), 1, GL_FALSE, glm::value_ptr(shadowMap_.worldToMap()));
  glUniform1i(meshShader_.Location(kShadowMap), kShadowTextureUnit);
  glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
  // Back to unit 0, so that later texture binds do not replace the shadow map.
  glActiveTexture(GL_TEXTURE0);
  glUniform3f(meshShader_.Location(kFogColour), sky.r, sky.g, sky.b);
  const Vector3 eye = camera.transform().position();
  glUniform3f(meshShader_.Location(kEye), eye.x, eye.y, eye.z);
  // Fog is complete by the far plane at the latest, so meshes do not pop at the clip: an end of
  // 500 with a far plane at 300 becomes 300.
  glUniform2f(meshShader_.Location(kFog), lighting_.fogStart, std::min(lighting_.fogEnd, camera.farClip));
  glDisable(GL_BLEND);
  DrawGroups(false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Translucent surfaces are still hidden by opaque ones but do not hide one another.
  glDepthMask(GL_FALSE);
  DrawGroups(true);
  glDisable(GL_CULL_FACE);
  DrawParticles(view, viewProjection);
  // Zero triangles means no glow to count, so the draw counter stays as it was.
  if (const std::size_t glowTriangles = glows_.Draw(glowingSystems_, view, viewProjection)) {
    ++drawCalls_;
    triangles_ += glowTriangles;
  }
  // glClear obeys the depth mask, so leaving it off would keep the next camera's depth clear from
  // working.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// The ground last among the opaque: it lies behind most of what stands on it, so the depth test
// spares the shading of the ground those things hide.
void SceneDrawer::DrawGroups(bool transparent) {
  for (bool ground : {false, true})
    for (auto& [key, group] : groups_) {
      // Each of the two passes takes one kind of mesh, by whether it has a ground pattern.
      if ((group.mesh->groundPattern > 0) != ground) continue;
      const std::vector<float>& instances = transparent ? group.transparent : group.opaque;
      if (!instances.empty())
        DrawInstances(meshes_.Get(group.mesh), transparent ? group.transparentBuffer : group.opaqueBuffer, instances.size(), true);
    }
}

// One upload serves every camera and the shadow pass. An empty list leaves its buffer with old
// contents, which does no harm because both DrawGroups and DrawShadows skip empty lists.
void SceneDrawer::UploadInstances() {
  const auto upload = [](GlBuffer& buffer, const std::vector<float>& instances) {
    if (instances.empty()) return;
    if (!buffer) buffer = GlBuffer::Make();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(), GL_STREAM_DRAW);
  };
  for (auto& [key, group] : groups_) {
    upload(group.opaqueBuffer, group.opaque);
    upload(group.transparentBuffer, group.transparent);
    upload(group.casterBuffer, group.casters);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// A mesh's vertex array is shared by its opaque, transparent and caster buffers, so the instance
// attributes are pointed at the given buffer on every call. The shader must already be in use, and
// floats is the length of the instance list, not the number of instances.
void SceneDrawer::DrawInstances(const GpuMesh& gpu, const GlBuffer& buffer, std::size_t floats, bool shaded) {
  glBindVertexArray(gpu.vertexArray.get());
  if (shaded) glUniform1f(meshShader_.Location(kGroundPattern), gpu.groundPattern);
  glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
  // Five vec4 attributes at byte offsets 0, 16, 32, 48 and 64: the matrix columns, then the
  // colour.
  for (unsigned i = 0; i < 5; ++i) {
    const unsigned slot = MeshCache::kInstanceSlot + i;
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(slot, 1);
  }
  const auto count = static_cast<GLsizei>(floats / kInstanceFloats);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++drawCalls_;
  // Shadow draws count as well. A mesh of 36 indices drawn 3 times adds 12 * 3 = 36 triangles.
  triangles_ += static_cast<std::size_t>(gpu.indexCount / 3) * static_cast<std::size_t>(count);
}

// Builds a camera-facing square for each particle and sends them all in a single draw. The corners
// depend on the view, so this is redone for every camera.
void SceneDrawer::DrawParticles(const glm::mat4& view, const glm::mat4& viewProjection) {
  // The view's rows are the camera's right and up in world space.
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  particleVertices_.clear();
  for (const ParticleSystem* system : particleSystems_) {
    for (const Particle& p : system->particles()) {
      // Half the size each way from the centre, so the square is p.size across.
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
  // A particle is 6 vertices of 7 floats, 42 in all, and 42 / 21 gives its two triangles.
  triangles_ += particleVertices_.size() / 21;
}

}  // namespace vm::render
