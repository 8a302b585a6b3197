#pragma once
// AirStrikeBomb: a bomb of the air strike. Released by the bomber, it falls straight down at
// `speed` and goes off where its trigger volume first meets anything: the shared blast, wider and
// harder than a grenade's, then the bomb is gone. Contacts after the first, in the same step or
// later, do nothing. One dropped off the level's edge, with nothing below, is gone after `life`.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class AudioSource;
class Collider;
class ObjectTemplate;
}  // namespace vm

namespace vaultmire {

class AirStrikeBomb : public vm::Component {
 public:
  static constexpr float kDamage = 12;
  static constexpr float kEffectLift = 0.5f;  // the visual blast sits this far above the contact

  bool collided = false;  // gone off already
  const vm::ObjectTemplate* explosion = nullptr;
  float blastRadius = 9;
  float blastForce = 7500;
  float speed = 30;  // metres a second downwards
  float life = 10;   // seconds of fall after which one that met nothing (off the level's edge) is gone
  vm::Ref<vm::AudioSource> aSource;  // its whistle, stopped when it goes off

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEntered(vm::Collider& other) override;

 private:
  void Explode();

  std::vector<vm::Collider*> colliders;
  float fallen_ = 0;  // seconds of fall
};

}  // namespace vaultmire
