/*
 * Stores a position, rotation and scale relative to the parent and works out world values on
 * request by walking up the parent chain. World setters go the other way: they convert into the
 * parent's space, store the local value and mark the change. Parent and child links are raw
 * pointers held on both sides, so they have to change together, which SetParent and
 * DetachFromParent see to.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/io/Log.h"

namespace vm {
namespace {
// Division that leaves an axis alone instead of producing infinities for a zero scale.
Vector3 SafeDivide(Vector3 v, Vector3 s) {
  // An axis scaled by 1e-12 or less, in either sign, gives 0: (6, 4, 5) by (2, 0, -1) is (3, 0,
  // -5).
  for (int i = 0; i < 3; ++i) v[i] = std::abs(s[i]) > 1e-12f ? v[i] / s[i] : 0.0f;
  return v;
}
}  // namespace

Transform::Transform() {
  takesHooks_ = false;
  MarkChanged();  // a new transform has moved since any earlier mark
}

// The hierarchy is torn down whole, so there is nothing to unlink here.
Transform::~Transform() = default;

Vector3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(Vector3 degrees) {
  localRotation_ = Euler(degrees);
  MarkChanged();
}

// The local position is a point in the parent's space, so this object's own rotation and scale
// play no part.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated, uneven
// scale. With a parent scale of (2, 1, 1) and a child turned 90 degrees about z, the child's x
// axis really has length 1, but this reports 2.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(Vector3 p) {
  // With an unrotated parent at (10, 0, 0) of scale 2, the world point (14, 0, 0) is stored as (2,
  // 0, 0).
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkChanged();
}

void Transform::SetRotation(Quaternion q) {
  q = glm::normalize(q);
  // World rotation is parent * local, so the parent's inverse goes on the left. Normalising again
  // keeps rounding errors from building up.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  MarkChanged();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
void Transform::SetForward(Vector3 direction) { SetRotation(LookRotation(direction)); }

// Scales, then rotates, then moves, and repeats that in each parent. With scale 2, a rotation
// taking x to y and position (5, 0, 0), the point (1, 0, 0) becomes (5, 2, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  const Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::TransformDirection(Vector3 local) const { return rotation() * local; }

// Scale and rotation apply but position does not; TransformDirection leaves out scale as well, so
// it keeps the length.
Vector3 Transform::TransformVector(Vector3 local) const {
  const Vector3 inParent = localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

// Undoes TransformPoint from the outermost parent inwards. At each level it takes off the
// position, then the rotation, then the scale: (5, 2, 0) from the example there goes to (0, 2, 0),
// (2, 0, 0) and (1, 0, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const { return glm::inverse(rotation()) * world; }

void Transform::Translate(Vector3 delta, Space relativeTo) {
  // In Self space the delta is turned but not scaled, so its length is in world units even under a
  // scaled parent.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) { ApplyRotation(Euler(eulerDegrees), relativeTo); }

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  ApplyRotation(AngleAxis(degrees, axis), relativeTo);
}

void Transform::ApplyRotation(Quaternion q, Space relativeTo) {
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    localRotation_ = glm::normalize(localRotation_ * q);
    MarkChanged();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion q = AngleAxis(degrees, axis);
  // Turns the offset from the point, then the object itself by the same amount. Half a turn about
  // z around (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  const Vector3 direction = target - position();
  // The length is squared, so the limit is a distance of 1e-6.
  if (glm::dot(direction, direction) < 1e-12f) return;  // looking at itself: keep the rotation
  SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) { LookAt(target.position(), worldUp); }

// Leaves the local values alone, so the world pose may change; SetParent restores it when asked
// to.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  MarkChanged();
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // A loop in the parent chain would make every walk up it endless.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Warning("\"" + object().name() + "\" cannot become a child of its own descendant");
    return;
  }
  // Read before detaching, because the same local values give another world pose once the parent
  // changes.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  MarkChanged();
  if (newParent) newParent->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // A world scale of 2 under a parent of scale 4 is stored as 0.5. It can be inexact for the
    // reason given at lossyScale.
    localScale_ = newParent ? SafeDivide(worldScale, newParent->lossyScale()) : worldScale;
    MarkChanged();
  }
  // Comes last because it can run hooks, which should find the links and pose finished.
  object().RefreshActive(newParent ? newParent->object().activeInHierarchy() : true);
}

bool Transform::ChangedSince(std::uint64_t mark) const {
  // Ancestors count too, since moving one moves this object in the world. A change equal to the
  // mark is not newer.
  for (const Transform* t = this; t; t = t->parent_)
    if (t->changed_ > mark) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Searches depth first, starting with this object itself, and takes inactive objects as well.
Transform* Transform::FindTagged(std::string_view tag) {
  if (object().CompareTag(tag)) return this;
  for (Transform* child : children_)
    if (Transform* found = child->FindTagged(tag)) return found;
  return nullptr;
}

// Follows child names one level per step: "Arm/Hand" looks for "Arm" here, then "Hand" in it. An
// empty path gives this transform. The first child of a name is taken for good, so a later sibling
// with the same name is not tried.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_)
      if (child->object().name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// A root gives 0, the same as a first child.
int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace vm
