/*
 * Poses one part by computing every placement from the rest pose stored by Capture, so repeated
 * Apply calls never add up. Apply does nothing once the part is gone.
 */
#include "engine/anim/PosedPart.h"

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace vm {

void PosedPart::Capture(Transform& part, Vector3 pivot) {
  part_ = Ref<Transform>(&part);
  body_ = Ref<RigidBody>(part.GetComponent<RigidBody>());
  restPosition_ = part.localPosition();
  restRotation_ = part.localRotation();
  pivot_ = pivot;
}

Vector3 PosedPart::EndNearest(const Transform& part, Vector3 point) {
  // The whole local Y scale serves as half the length, so a part with Y scale 0.5 ends 0.5 either
  // side of its centre.
  const Vector3 half = part.localRotation() * Vector3(0, part.localScale().y, 0);
  const Vector3 top = part.localPosition() + half;
  const Vector3 bottom = part.localPosition() - half;
  return SqrMagnitude(top - point) <= SqrMagnitude(bottom - point) ? top : bottom;
}

bool PosedPart::IsDynamic() const {
  const RigidBody* body = body_.Get();
  return body && !body->isKinematic;
}

void PosedPart::Apply(Quaternion turn, Vector3 shift) const {
  Transform* part = part_.Get();
  if (!part) return;
  const Vector3 reach = RestReach();
  // Grouped so that an identity turn cancels to exactly zero.
  part->SetLocalPosition(restPosition_ + (turn * reach - reach) + shift);
  part->SetLocalRotation(turn * restRotation_);
}

}  // namespace vm
