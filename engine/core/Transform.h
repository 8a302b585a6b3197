#pragma once
// Transform: an object's place in the hierarchy and its pose. Left-handed, Y up, Z forward, X right;
// angles in degrees; rotations as unit quaternions.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vm {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Transform();
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
  }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    MarkChanged();
  }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
  }
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 degrees);

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 degrees);

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  void SetForward(Vector3 direction);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 TransformDirection(Vector3 local) const;  // rotation only
  Vector3 TransformVector(Vector3 local) const;     // rotation and scale
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 InverseTransformDirection(Vector3 world) const;

  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 target, Vector3 worldUp = Vector3(0, 1, 0));
  void LookAt(const Transform& target, Vector3 worldUp = Vector3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorld the world pose stays, otherwise the local pose does.
  void SetParent(Transform* newParent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr past the end
  const std::vector<Transform*>& children() const { return children_; }
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;
  // A child by name, or a path of names separated by "/"; nullptr when missing.
  Transform* Find(std::string_view path) const;
  // This transform or the first below it, depth first in hierarchy order, whose object has the tag.
  Transform* FindTagged(std::string_view tag);
  int GetSiblingIndex() const;

  // Change marks: every change of a local pose or of a parent takes the next mark of one clock
  // shared by all transforms (main thread only). The world pose of a transform changed since a mark
  // taken with ChangeMark() when it or one of its ancestors changed after it, so a cache of world
  // poses can tell in a few comparisons that nothing moved.
  static std::uint64_t ChangeMark() { return changeClock_; }
  bool ChangedSince(std::uint64_t mark) const;

 private:
  friend class SceneObject;
  friend class Scene;
  void DetachFromParent();
  void ApplyRotation(Quaternion q, Space relativeTo);
  void MarkChanged() { changed_ = ++changeClock_; }

  inline static std::uint64_t changeClock_ = 0;
  std::uint64_t changed_ = 0;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace vm
