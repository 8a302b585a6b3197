#pragma once
// PlayerLook: the look. The touch pad's turns (degrees) add to yaw and pitch, which turn the
// whole player (its capsule stays upright, and walking follows the yaw alone). Pitch is held within
// +-80 degrees and keeps no excess: a swipe back from the limit moves the view at once. The view
// eases toward the angles at 25 per second and settles even after the finger stops; once settled
// it leaves the player's rotation to others.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"

namespace vaultmire {

class PlayerLook : public vm::Component {
 public:
  static constexpr float kPitchLimit = 80;
  static constexpr float kEaseRate = 25;

  vm::Ref<vm::SceneObject> cameraTransform;  // "Main Camera" under the player, taken on the first frame
  float pitch = 0;
  float yaw = 0;
  vm::Vector3 oRotation{0, 0, 0};
  vm::Quaternion eulerRotYaw{1, 0, 0, 0};  // the player's target rotation

  void PlayerRotation(float horizontal, float vertical);
  void PlayerClicked() {}

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  void Ease(float fraction);

  bool ready_ = false;
  bool settling_ = false;
};

}  // namespace vaultmire
