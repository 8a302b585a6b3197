#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/InsideQuery.h"
#include "engine/physics/OverlapQuery.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/RayWalk.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SteppedWorld.h"
#include "engine/physics/SweepQuery.h"

namespace vm {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

template <class T>
void SwapErase(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

RaycastHit MakeHit(Collider& collider, Vector3 point, const btVector3& normal, float distance, Vector3 direction) {
  RaycastHit hit;
  hit.point = point;
  hit.distance = distance;
  hit.normal = normal.length2() > 1e-12f ? FromBullet(normal.normalized()) : -direction;
  hit.collider = &collider;
  hit.rigidbody = collider.attachedRigidbody();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider.transform();
  return hit;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>(layers_)),
      contacts_(std::make_unique<ContactTracker>()) {
  world_->setGravity(ToBullet(gravity_));
  // Static colliders do not move unless the sync says so: no need to refresh all bounds each step.
  world_->setForceUpdateAllAabbs(false);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  PairFilter::InstallChildFilter();
  dispatcher_->setNearCallback(&PhysicsWorld::NearCallback);
  pending_.reserve(256);
  solos_.reserve(1024);
  bodies_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // The scene is gone by now; anything left is let go of cleanly.
  while (!joints_.empty()) Unregister(*joints_.back());
  while (!bodies_.empty()) Unregister(*bodies_.back());
  while (!solos_.empty()) Unregister(*solos_.back());
  while (!pending_.empty()) Unregister(*pending_.back());
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) { return engine.GetOrCreateModule<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
  if (!Finite(gravity)) {
    Log::Warning("physics: gravity must be finite");
    return;
  }
  gravity_ = gravity;
  world_->setGravity(ToBullet(gravity));
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  LayerMatrix matrix = layers_;
  matrix.Set(a, b, collide);
  SetLayerMatrix(matrix);
}

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
  if (matrix == layers_) return;
  layers_ = matrix;
  btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) RefreshPairs(*objects[i]);
}

// ---- membership ---------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  collider.world_ = this;
  collider.registered_ = true;
  pending_.push_back(&collider);
  dirty_ = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
  Unplace(collider);
  SwapErase(pending_, &collider);
  collider.registered_ = false;
}

void PhysicsWorld::Register(RigidBody& body) {
  body.world_ = this;
  body.Join();
  if (body.held_) HoldObject(*body.body_);
  const auto at = std::upper_bound(bodies_.begin(), bodies_.end(), body.depth_,
                                   [](int depth, const RigidBody* b) { return depth < b->depth_; });
  bodies_.insert(at, &body);
  Regather(body);
  dirty_ = true;
}

void PhysicsWorld::Unregister(RigidBody& body) {
  for (CharacterJoint* joint : joints_)
    if (joint->Uses(body)) joint->DropConstraint();
  body.inWorld_ = false;  // its parts look for another home, and skip re-weighing this one
  while (!body.parts_.empty()) Replace(*body.parts_.back());
  for (std::size_t i = 0; i < solos_.size();) {
    if (solos_[i]->attachedBody_ == &body)
      Replace(*solos_[i]);
    else
      ++i;
  }
  body.Leave();
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
  dirty_ = true;
}

void PhysicsWorld::Register(CharacterJoint& joint) {
  joints_.push_back(&joint);
  dirty_ = true;
}

void PhysicsWorld::Unregister(CharacterJoint& joint) {
  joint.DropConstraint();
  joints_.erase(std::remove(joints_.begin(), joints_.end(), &joint), joints_.end());
}

RigidBody* PhysicsWorld::NearestBody(const Collider& collider) const {
  for (const SceneObject* o = &collider.object(); o; o = o->parentObject())
    for (const auto& component : o->components())
      if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->inWorld_) return body;
  return nullptr;
}

RigidBody* PhysicsWorld::AttachmentFor(const Collider& collider, RigidBody* nearest) const {
  if (!nearest || collider.IsMover()) return nullptr;
  if (!collider.CanJoinBody() && !collider.isTrigger) return nullptr;  // meshes stay put
  return nearest;
}

bool PhysicsWorld::Place(Collider& collider) {
  if (collider.buildFailed_ && !collider.NeedsRebuild()) return false;  // waits for new fields
  if (!collider.BuildFor(collider.transform().lossyScale())) return false;
  collider.builtLayer_ = collider.layer();
  collider.builtTrigger_ = collider.isTrigger;
  collider.stepped_ = false;
  collider.id_ = ++nextColliderId_;
  if (collider.id_ == 0) collider.id_ = ++nextColliderId_;
  RigidBody* nearest = NearestBody(collider);
  collider.attachedBody_ = AttachmentFor(collider, nearest);
  collider.placed_ = true;
  if (nearest && !collider.attachedBody_ && !collider.IsMover())
    Log::Warning("\"" + collider.object().name() + "\": a mesh or height field cannot move with a rigid body; it stays static");
  if (collider.attachedBody_ && !collider.isTrigger) {
    collider.attachedBody_->AddPart(collider);
  } else {
    collider.MakeSolo(collider.IsMover() || collider.attachedBody_ != nullptr);
    solos_.push_back(&collider);
  }
  return true;
}

void PhysicsWorld::Unplace(Collider& collider) {
  if (!collider.placed_) return;
  if (collider.partOf_) {
    collider.partOf_->RemovePart(collider);
  } else {
    collider.DropSolo();
    SwapErase(solos_, &collider);
  }
  collider.placed_ = false;
  collider.attachedBody_ = nullptr;
  collider.shape_.reset();
}

void PhysicsWorld::Replace(Collider& collider) {
  Unplace(collider);
  if (std::find(pending_.begin(), pending_.end(), &collider) == pending_.end()) pending_.push_back(&collider);
  dirty_ = true;
}

void PhysicsWorld::PlacePending() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i)
    if (pending_[i]->held_ || !Place(*pending_[i])) pending_[kept++] = pending_[i];
  pending_.resize(kept);
}

void PhysicsWorld::Regather(RigidBody& body) {
  // Colliders below that stood alone, or belonged to a body farther up, move into this one.
  body.object().ForEachComponentInChildren<Collider>(false, [this](Collider& collider) {
    if (!collider.placed_) return;  // waiting ones find the body when they are placed
    if (AttachmentFor(collider, NearestBody(collider)) != collider.attachedBody_) Replace(collider);
  });
}

void PhysicsWorld::ResetJoints(const RigidBody& body) {
  for (CharacterJoint* joint : joints_)
    if (joint->Uses(body)) joint->DropConstraint();
  dirty_ = true;
}

// ---- Bullet objects ------------------------------------------------------------------------------

void PhysicsWorld::Changed(const btCollisionObject& object) {
  objectsVersion_ = ++lastVersion_;
  const bool scenery = (object.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) && object.hasContactResponse();
  if (scenery) sceneryVersion_ = ++lastVersion_;
}

void PhysicsWorld::AddObject(btRigidBody& object, bool kinematic) {
  world_->addRigidBody(&object, 1, -1);  // the pair filter decides, not Bullet's groups
  Changed(object);
  if (kinematic) {
    object.forceActivationState(DISABLE_DEACTIVATION);
  } else if (!object.isStaticObject()) {
    object.forceActivationState(ACTIVE_TAG);
    object.activate(true);
  }
}

void PhysicsWorld::HoldObject(btRigidBody& object) {
  Changed(object);
  object.setUserIndex2(0);  // no layer: queries and the pair filter pass it by
  object.forceActivationState(DISABLE_SIMULATION);
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
    world_->getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
}

void PhysicsWorld::ReleaseObject(btRigidBody& object, std::uint32_t layers, bool kinematic) {
  Changed(object);
  object.setUserIndex2(static_cast<int>(layers));
  if (kinematic) {
    object.forceActivationState(DISABLE_DEACTIVATION);
  } else if (!object.isStaticObject()) {
    object.forceActivationState(ACTIVE_TAG);
    object.activate(true);
  } else {
    object.forceActivationState(ISLAND_SLEEPING);  // as Bullet leaves a static object it is given
  }
}

void PhysicsWorld::Hold(Transform& root) {
  root.object().ForEachComponentInChildren<RigidBody>(true, [this](RigidBody& body) {
    if (body.held_) return;
    body.held_ = true;
    if (body.inWorld_) HoldObject(*body.body_);
  });
  root.object().ForEachComponentInChildren<Collider>(true, [this](Collider& collider) {
    if (collider.held_) return;
    collider.held_ = true;
    if (collider.solo_) HoldObject(*collider.solo_);
  });
}

void PhysicsWorld::Release(Transform& root) {
  root.object().ForEachComponentInChildren<RigidBody>(true, [this](RigidBody& body) {
    if (!body.held_) return;
    body.held_ = false;
    if (!body.inWorld_) return;
    ReleaseObject(*body.body_, body.PartLayers(), body.appliedKinematic_);
    body.synced_ = false;  // pushes its pose and its parts' at the next sync
  });
  root.object().ForEachComponentInChildren<Collider>(true, [this](Collider& collider) {
    if (!collider.held_) return;
    collider.held_ = false;
    if (collider.solo_) ReleaseObject(*collider.solo_, 1u << collider.builtLayer_, collider.kinematic_);
    if (collider.registered_) dirty_ = true;  // one still waiting is placed at the next sync
  });
}

void PhysicsWorld::RemoveObject(btRigidBody& object) {
  world_->removeRigidBody(&object);
  Changed(object);
}

void PhysicsWorld::ChangeKind(btRigidBody& object, bool kinematic) {
  Changed(object);
  if (kinematic) {
    object.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    object.forceActivationState(ACTIVE_TAG);
    object.activate(true);
  }
  // Contacts made as the other kind are dropped, so the pair filter decides each pair afresh.
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
    world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world_->getDispatcher());
  // The step keeps a body's bounds only while it is dynamic: a frozen one starts from where it is.
  if (kinematic) UpdateBounds(object);
}

void PhysicsWorld::UpdateBounds(btCollisionObject& object) {
  // Bodies and kinematic colliders move every step; only a static collider's move changes the scenery.
  if (object.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) Changed(object);
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  if (!object.isKinematicObject()) {
    world_->updateSingleAabb(&object);
    return;
  }
  // A kinematic object (a posed limb, a walking capsule) moves a little every step. Its box in the
  // broadphase is kept loose, and moved only once the shape leaves it: every query still tests the
  // shape where it is, so answers are the same, while most steps leave the broadphase untouched.
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  low -= threshold;
  high += threshold;
  const btVector3 looseLow = proxy->m_aabbMin;
  const btVector3 looseHigh = proxy->m_aabbMax;
  if (looseLow.x() <= low.x() && looseLow.y() <= low.y() && looseLow.z() <= low.z() && high.x() <= looseHigh.x() &&
      high.y() <= looseHigh.y() && high.z() <= looseHigh.z())
    return;
  const btVector3 slack(kLooseBoundsSlack, kLooseBoundsSlack, kLooseBoundsSlack);
  broadphase_->setAabb(proxy, low - slack, high + slack, dispatcher_.get());
}

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
  Changed(object);
  if (object.getBroadphaseHandle()) world_->refreshBroadphaseProxy(&object);
}

// ---- stepping -----------------------------------------------------------------------------------

void PhysicsWorld::Sync(bool fromStep) {
  PlacePending();
  for (RigidBody* body : bodies_)
    if (!body->held_) body->SyncToBullet(fromStep);
  for (std::size_t i = 0; i < solos_.size();) {
    if (solos_[i]->held_ || solos_[i]->SyncSolo(fromStep))
      ++i;
    else
      Replace(*solos_[i]);  // swaps another into i
  }
  if (!pending_.empty()) PlacePending();  // those the passes above sent back
  // Last, so joints meet their bodies where this sync put them.
  for (CharacterJoint* joint : joints_)
    if (!joint->hasConstraint()) joint->TryCreate();
  dirty_ = false;
}

void PhysicsWorld::SyncTransforms() { Sync(false); }

namespace {
// Whether nothing set the object's pose since the last step ended (see PhysicsWorld::NearCallback).
bool Unmoved(const btCollisionObject& object) { return object.getUserIndex3() == object.getUpdateRevisionInternal(); }
}  // namespace

// Two objects that no physics moves and nothing has moved since the last step keep that step's
// contacts: their narrow phase is skipped. The pool parks all its pickups and grenades inside each
// other at one point, where the penetration tests would otherwise cost milliseconds every step.
void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (pair.m_algorithm && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && Unmoved(*a) &&
      Unmoved(*b))
    return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::MarkPosesSeen() {
  btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) objects[i]->setUserIndex3(objects[i]->getUpdateRevisionInternal());
}

void PhysicsWorld::OnPhysicsStep(float stepSeconds) {
  Sync(true);
  world_->stepSimulation(stepSeconds, 0, stepSeconds);  // no substeps: the engine already steps fixed
  MarkPosesSeen();
  for (CharacterJoint* joint : joints_) joint->Project();
  WriteBack();
  contacts_->Collect(*dispatcher_);
}

void PhysicsWorld::WriteBack() {
  for (RigidBody* body : bodies_)
    if (!body->held_) body->WriteBack();
}

// An unloaded scene's colliders left as they were destroyed; pairs of those kept across the load
// carry on touching, so nothing is forgotten here.
void PhysicsWorld::OnAfterPhysicsStep() { contacts_->Deliver(); }

// ---- queries ------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::RayCast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                QueryTriggers triggers, const Transform* excluding) {
  SyncIfDirty();
  const Vector3 dir = Normalized(direction);
  const float length = std::min(maxDistance, kMaxQueryDistance);
  if (!(length > 0) || dir == Vector3Zero() || !Finite(origin)) return std::nullopt;
  const btVector3 from = ToBullet(origin);
  // Bullet's ray test never reports a shape it starts in: those are found first, at distance 0.
  InsideQuery inside(mask.bits, triggers, excluding, origin);
  broadphase_->aabbTest(from, from, inside);
  if (inside.collider) return MakeHit(*inside.collider, origin, ToBullet(-dir), 0, dir);
  const btVector3 to = ToBullet(origin + dir * length);
  RayQuery query(mask, triggers, excluding);
  RayWalk walk(query, from, to);
  broadphase_->rayTest(from, to, walk);
  if (!query.collider) return std::nullopt;
  const float distance = query.m_closestHitFraction * length;
  return MakeHit(*query.collider, origin + dir * distance, query.normal, distance, dir);
}

std::optional<RaycastHit> PhysicsWorld::LineCast(Vector3 from, Vector3 to, LayerMask mask, QueryTriggers triggers,
                                                 const Transform* excluding) {
  const Vector3 line = to - from;
  const float length = Magnitude(line);
  if (!(length > 1e-6f)) return std::nullopt;
  return RayCast(from, line / length, length, mask, triggers, excluding);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   LayerMask mask, QueryTriggers triggers) {
  if (!(radius > 0)) return RayCast(origin, direction, maxDistance, mask, triggers);
  SyncIfDirty();
  const Vector3 dir = Normalized(direction);
  const float length = std::min(maxDistance, kMaxQueryDistance);
  if (!(length > 0) || dir == Vector3Zero() || !Finite(origin) || !std::isfinite(radius)) return std::nullopt;
  btSphereShape ball(radius);
  const btTransform start(btQuaternion::getIdentity(), ToBullet(origin));
  const btTransform end(btQuaternion::getIdentity(), ToBullet(origin + dir * length));
  SweepQuery query(mask.bits, triggers, ToBullet(dir));
  world_->convexSweepTest(&ball, start, end, query);
  if (!query.collider) return std::nullopt;
  return MakeHit(*query.collider, FromBullet(query.point), query.normal, query.m_closestHitFraction * length, dir);
}

int PhysicsWorld::OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                                QueryTriggers triggers) {
  out.clear();
  SyncIfDirty();
  if (!(radius >= 0) || !std::isfinite(radius) || !Finite(centre)) return 0;
  OverlapQuery query(out, mask.bits, triggers, centre, radius);
  const btVector3 reach(radius, radius, radius);
  broadphase_->aabbTest(ToBullet(centre) - reach, ToBullet(centre) + reach, query);
  return static_cast<int>(out.size());
}

}  // namespace vm
