#pragma once
// BodyPartHealth: one health for an enemy's whole body, on its root. Whatever hurts the enemy calls
// DecreaseHealth with the transform of the collider it struck; the part's tag weighs the damage. A
// living enemy plays a short hit reaction; the killing hit hands the body to the ragdoll, tells the
// behaviour, pushes the struck part, plays sound and gore and reports the kill on the relay. Three
// seconds later the component resets itself so the pooled enemy can be used again.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

namespace vm {
class Animator;
class AudioSource;
class Collider;
class ObjectTemplate;
class Transform;
}  // namespace vm

namespace vaultmire {

class EnemyBehaviour;

class BodyPartHealth : public vm::Component {
 public:
  // How a struck part weighs a hit, and whether a death there is a head shot.
  struct PartWeight {
    float factor = 1;
    bool headShot = false;
    bool known = false;  // one of the six part tags; otherwise defaultBodyPart takes the death impulses
  };
  static PartWeight WeightOf(std::string_view tag);

  static constexpr float kDeadHealth = 9999;     // what a dead body shows; hits are ignored anyway
  static constexpr float kDeadHealthByAnimation = 99999;
  static constexpr float kReactionTime = 0.7f;   // one hit reaction
  static constexpr float kResetDelay = 3.0f;     // death to reset, as long as the ragdoll lies
  static constexpr float kBlendStep = 0.2f;      // hit layer weight per blend step
  static constexpr float kBlendInterval = 0.015f;

  // ---- editor data ----
  float health = 3;
  float sniperForce = 0;
  std::vector<std::string> dieGrowl;   // death sounds of a body kill
  std::vector<std::string> headBlows;  // death sounds of a head shot
  const vm::ObjectTemplate* headGore = nullptr;
  const vm::ObjectTemplate* bloodHead = nullptr;
  vm::Ref<vm::Collider> headCollider;
  vm::Ref<vm::Transform> defaultBodyPart;
  vm::Ref<vm::Transform> heldGun;

  // ---- state ----
  float origHealth = 0;
  bool Dead = false;
  bool headshot = false;
  bool isTakingHit = false;  // a hit reaction is playing: shooting waits for it
  int killer = 0;
  vm::Vector3 direction{0, 0, 0};
  float gunForceMult = 1;
  vm::Ref<vm::AudioSource> aSource;
  vm::Ref<EnemyBehaviour> _ai;
  vm::Ref<vm::Animator> _animator;
  vm::Ref<vm::Transform> _transform;

  void DecreaseHealth(float numb, vm::Transform* bpart, float gunForce, vm::Vector3 dir, int killerId);
  void OnDied(vm::Transform* bpart);
  void AdjustHealth(float multiplier);

  // ---- called by name: the reset after death, the hit reaction's end, animation events ----
  void OnDisable2();
  vm::Routine NotTakingHit();
  void DropGun();
  void IfShouldDie(vm::Transform* bpart);
  void IfShouldDieByName(std::string part);  // a child of the root by name; "" or unknown: defaultBodyPart
  vm::Routine BlendHitIn();
  vm::Routine BlendHitOut();

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void CacheParts();
  void Preload();
  void TakingHit();
  bool AnimatorLive() const;
  void PlayRandom(const std::vector<std::string>& clips);
  void HeadShotDeath(vm::Transform& bpart);
  void BodyDeath(vm::Transform& bpart);
  vm::Transform* Root();

  bool firstFrameSeen_ = false;
  bool origTaken_ = false;  // origHealth was fixed by a scaling that came before the first frame
};

}  // namespace vaultmire
