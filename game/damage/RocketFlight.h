#pragma once
// RocketFlight: an armed enemy's rocket. It flies straight along its forward axis at `speed`; each
// frame's stretch is cast before it is flown, passing through its shooter's own colliders (it
// leaves from inside the shooter's capsule), so a fast rocket never passes through a thin wall. Where
// the cast meets anything it blasts: the shared blast on enemies' body parts (their kills are the
// player's, as every explosive's), and besides 10 to the player and to a civilian for each of their
// colliders in range. Then it is gone. A rocket that meets nothing burns out after `life` seconds.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace vm {
class Collider;
class ObjectTemplate;
}  // namespace vm

namespace vaultmire {

class RocketFlight : public vm::Component {
 public:
  static constexpr int kPeopleDamage = 10;  // to the player or a civilian, per collider of theirs in range
  static constexpr float kDamage = 6;       // to each enemy body part in range

  float speed = 30;  // metres a second
  float life = 6;    // seconds before a rocket that met nothing burns out
  const vm::ObjectTemplate* explosion = nullptr;
  float blastRadius = 6;
  float blastForce = 5000;
  vm::Ref<vm::Transform> shooter;     // whose colliders it flies through; set at launch
  vm::Ref<vm::SceneObject> player;    // "Player", whose health a blast in range takes from

  // A copy of `rocket` at `muzzle` looking along `direction`, flying through `shooter`'s colliders.
  static RocketFlight* Launch(const vm::ObjectTemplate& rocket, vm::Vector3 muzzle, vm::Vector3 direction,
                              vm::Transform* shooter);

  bool spent() const { return spent_; }

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Explode(vm::Vector3 at, const vm::SceneObject* struck);
  void HurtPeople(vm::Vector3 at);

  std::vector<vm::Collider*> colliders;  // the blast's hits, reused
  float flown_ = 0;  // seconds in flight
  bool spent_ = false;
};

}  // namespace vaultmire
