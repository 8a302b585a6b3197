#pragma once
// PhysicsWorld: the engine's one physics world, on Bullet. Made the first time a collider, body or
// joint needs it (engine.GetOrCreateModule<PhysicsWorld>()); steps at the fixed step with gravity
// (0, -9.81, 0).
//
// Before each step the world pushes what game code changed (poses of static and kinematic colliders,
// teleported bodies, edited fields); after it, dynamic bodies write their poses back and first
// contacts are reported to the game (OnTriggerEntered, OnCollisionStarted), never from inside Bullet.
//
// Queries see the world as of the last step, plus whatever was added since. Game code that moves an
// object and queries against it in the same frame calls SyncTransforms() in between. Queries ignore
// trigger volumes unless asked. A ray or line that starts inside a solid collider (box, ball, capsule)
// reports it at distance 0, unless the query excludes it: a shooter excludes its own colliders. One
// that starts inside a mesh or height field does not report it (they are surfaces, with no inside).
// A sphere cast reports only what the ball moves into. None allocates.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/LayerNames.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

struct btBroadphasePair;
class btCollisionDispatcher;
struct btDispatcherInfo;
class btCollisionObject;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace vm {

class CapsuleMover;
class CharacterJoint;
class Collider;
class ContactTracker;
class Engine;
class PairFilter;
class RigidBody;
class Transform;

class PhysicsWorld final : public EngineModule {
 public:
  // Queries reach at most this far: an endless ray becomes this long.
  static constexpr float kMaxQueryDistance = 100000.0f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, made on first use.
  static PhysicsWorld& Of(Engine& engine);

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);

  // The layer collision matrix: also decides which triggers meet what. Every pair collides until
  // the game says otherwise.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const { return layers_.Collides(a, b); }
  const LayerMatrix& layerMatrix() const { return layers_; }
  void SetLayerMatrix(const LayerMatrix& matrix);

  // The names the game gives its layers; none until it does.
  const LayerNames& layerNames() const { return layerNames_; }
  void SetLayerNames(const LayerNames& names) { layerNames_ = names; }

  // What a query given no mask looks through: every layer until the game says otherwise.
  LayerMask defaultQueryMask() const { return defaultQueryMask_; }
  void SetDefaultQueryMask(LayerMask mask) { defaultQueryMask_ = mask; }

  // The nearest hit along the ray within maxDistance; a zero direction hits nothing. A solid collider
  // holding the origin is that hit, at distance 0 with the normal against the ray. The colliders of
  // `excluding` and its children are passed through, whether the ray starts in them or meets them.
  std::optional<RaycastHit> RayCast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity) {
    return RayCast(origin, direction, maxDistance, defaultQueryMask_);
  }
  std::optional<RaycastHit> RayCast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                    QueryTriggers triggers = QueryTriggers::Ignore,
                                    const Transform* excluding = nullptr);
  std::optional<RaycastHit> LineCast(Vector3 from, Vector3 to) { return LineCast(from, to, defaultQueryMask_); }
  std::optional<RaycastHit> LineCast(Vector3 from, Vector3 to, LayerMask mask,
                                     QueryTriggers triggers = QueryTriggers::Ignore,
                                     const Transform* excluding = nullptr);
  // The first hit of a ball swept along the ray. hit.point is where it touches.
  std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity) {
    return SphereCast(origin, radius, direction, maxDistance, defaultQueryMask_);
  }
  std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                       LayerMask mask, QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider whose volume overlaps the ball, written into `out` (cleared first; its capacity is
  // kept, so a reused vector does not allocate). Returns how many.
  int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out) {
    return OverlapSphere(centre, radius, out, defaultQueryMask_);
  }
  int OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                    QueryTriggers triggers = QueryTriggers::Ignore);

  // Pushes every change game code made since the last step into Bullet now.
  void SyncTransforms();

  // Holds the colliders and bodies at or below `root` out of play while it is parked (a pool's enemy
  // between lives): no query or contact sees them, the steps leave them as they are, and those not
  // yet in the world wait. Release brings them back as their transforms and fields are then; an
  // object released where it was held meets what arrived meanwhile once it moves. A collider that
  // belongs to a body above `root` stays with that body. Their entries in Bullet are kept, so taking
  // a parked object back allocates nothing of the engine's.
  void Hold(Transform& root);
  void Release(Transform& root);

  // What the Bullet world holds, for tests and benchmarks.
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int standaloneColliderCount() const { return static_cast<int>(solos_.size()); }
  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

  // Changes with every object added to or removed from Bullet and every static one moved, reshaped
  // or given other layers, after pushing what is pending. Never the same value in two worlds.
  std::uint64_t ObjectsVersion() {
    SyncIfDirty();
    return objectsVersion_;
  }
  // Changes only when the static scenery does: a solid static collider added, removed (enabled,
  // disabled, destroyed), moved, reshaped or given other layers, after pushing what is pending. Bodies,
  // kinematic colliders and triggers coming and going leave it alone, so a copy of the scenery (sight
  // lines, boxes) taken at one value holds while it is unchanged. Never the same value in two worlds.
  std::uint64_t SceneryVersion() {
    SyncIfDirty();
    return sceneryVersion_;
  }

  void OnPhysicsStep(float stepSeconds) override;
  void OnAfterPhysicsStep() override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class CapsuleMover;
  friend class CharacterJoint;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  void Register(CharacterJoint& joint);
  void Unregister(CharacterJoint& joint);

  // Every change moves the objects' version; one to the solid static scenery moves its version too.
  void Changed(const btCollisionObject& object);
  void SyncIfDirty() {
    if (dirty_) Sync(false);
  }
  void Sync(bool fromStep);
  void PlacePending();
  bool Place(Collider& collider);
  void Unplace(Collider& collider);
  void Replace(Collider& collider);  // out of the world now, placed again at the next sync
  void Regather(RigidBody& body);
  RigidBody* NearestBody(const Collider& collider) const;
  RigidBody* AttachmentFor(const Collider& collider, RigidBody* nearest) const;
  void ResetJoints(const RigidBody& body);
  void WriteBack();
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void MarkPosesSeen();

  void AddObject(btRigidBody& object, bool kinematic);
  // Seen by nothing and simulated no further while held; back with these layers on release.
  void HoldObject(btRigidBody& object);
  void ReleaseObject(btRigidBody& object, std::uint32_t layers, bool kinematic);
  void RemoveObject(btRigidBody& object);
  // A body in the world turned kinematic or dynamic: its activation and its pairs follow.
  void ChangeKind(btRigidBody& object, bool kinematic);
  // A kinematic object's broadphase box reaches this far past its shape (metres), so the box moves
  // only every few steps of a walk.
  static constexpr float kLooseBoundsSlack = 0.5f;
  void UpdateBounds(btCollisionObject& object);
  // Drops Bullet's cached pairs of the object, after its layers, kind or shape changed.
  void RefreshPairs(btCollisionObject& object);

  // Shared by every world, on any thread, so a new world never repeats an old one's values.
  static inline std::atomic<std::uint64_t> lastVersion_{0};
  std::uint64_t objectsVersion_ = ++lastVersion_;
  std::uint64_t sceneryVersion_ = ++lastVersion_;
  Engine& engine_;
  Vector3 gravity_{0, -9.81f, 0};
  LayerMatrix layers_;
  LayerNames layerNames_;
  LayerMask defaultQueryMask_ = LayerMask::Everything();
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<ContactTracker> contacts_;

  std::vector<Collider*> pending_;  // registered, waiting to be placed
  std::vector<Collider*> solos_;    // placed on their own
  std::vector<RigidBody*> bodies_;  // by depth in the hierarchy, parents first
  std::vector<CharacterJoint*> joints_;
  std::uint32_t nextColliderId_ = 0;
  bool dirty_ = false;  // something was added since the last sync
};

}  // namespace vm
