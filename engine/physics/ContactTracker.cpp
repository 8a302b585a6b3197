#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace vm {
namespace {

// Bullet keeps contact points up to 2 cm apart, and its solver already acts on them: a collision
// starts with its first point, so the velocities reported are those before the impact. A trigger only
// starts once the volumes really overlap. Either stays touching while its manifold has points.
constexpr float kTriggerStartDistance = 0.0f;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

template <class Hook>
void NotifyObject(SceneObject& object, Hook&& hook) {
  // By index: a handler may add components.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& component = *object.components()[i];
    if (component.isActiveAndEnabled()) hook(component);
  }
}

template <class Hook>
void Notify(Collider& side, Hook&& hook) {
  SceneObject& own = side.object();
  RigidBody* body = side.attachedRigidbody();
  NotifyObject(own, hook);
  if (body && &body->object() != &own) NotifyObject(body->object(), hook);
}

}  // namespace

ContactTracker::ContactTracker() {
  touching_.reserve(512);
  current_.reserve(512);
  candidates_.reserve(128);
  events_.reserve(128);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
  candidates_.clear();
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i)
    Consider(*dispatcher.getManifoldByIndexInternal(i));
  std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  touching_.clear();
  for (std::size_t i = 0; i < current_.size();) {
    // One event per pair, however many manifolds (compound children, mesh parts) it showed up in.
    const std::uint64_t key = current_[i].key;
    int started = -1;
    for (; i < current_.size() && current_[i].key == key; ++i)
      if (started < 0) started = current_[i].started;
    touching_.push_back(key);
    if (started >= 0) events_.push_back(candidates_[static_cast<std::size_t>(started)]);
  }
}

void ContactTracker::Consider(const btPersistentManifold& manifold) {
  const int count = manifold.getNumContacts();
  if (count == 0) return;
  int deepest = 0;
  for (int p = 1; p < count; ++p)
    if (manifold.getContactPoint(p).getDistance() < manifold.getContactPoint(deepest).getDistance()) deepest = p;
  const btManifoldPoint& point = manifold.getContactPoint(deepest);
  Collider* a = Collider::FromBulletObject(manifold.getBody0(), point.m_index0);
  Collider* b = Collider::FromBulletObject(manifold.getBody1(), point.m_index1);
  if (!a || !b || a == b) return;
  const std::uint64_t key = PairKey(a->id_, b->id_);
  const bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
  const bool trigger = !manifold.getBody0()->hasContactResponse() || !manifold.getBody1()->hasContactResponse();
  if (!wasTouching && trigger && point.getDistance() > kTriggerStartDistance) return;
  int started = -1;
  if (!wasTouching) {
    Started contact;
    contact.a = Ref<Collider>(a);
    contact.b = Ref<Collider>(b);
    contact.trigger = trigger;
    contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    contact.normal = FromBullet(point.m_normalWorldOnB);
    contact.relativeVelocity = a->VelocityBeforeStep(contact.point) - b->VelocityBeforeStep(contact.point);
    started = static_cast<int>(candidates_.size());
    candidates_.push_back(contact);
  }
  current_.push_back({key, started});
}

void ContactTracker::Deliver() {
  // Handlers may disable, destroy or add things: each event checks its colliders still exist, and
  // nothing here changes the list while it is walked.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Started contact = events_[i];
    Collider* a = contact.a.Get();
    Collider* b = contact.b.Get();
    if (!a || !b) continue;
    DeliverTo(*a, *b, contact, true);
    DeliverTo(*b, *a, contact, false);
  }
  events_.clear();
}

void ContactTracker::DeliverTo(Collider& self, Collider& other, const Started& contact, bool selfIsA) {
  if (contact.trigger) {
    Notify(self, [&](Component& c) { ComponentHooks::TriggerEntered(c, other); });
    return;
  }
  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.attachedRigidbody();
  collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.transform();
  collision.point = contact.point;
  collision.normal = selfIsA ? contact.normal : -contact.normal;
  collision.relativeVelocity = selfIsA ? contact.relativeVelocity : -contact.relativeVelocity;
  Notify(self, [&](Component& c) { ComponentHooks::CollisionStarted(c, collision); });
}

}  // namespace vm
