#include "game/damage/AirStrikeBomb.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"
#include "game/damage/Blast.h"

namespace vaultmire {

// Made with the bomber, hanging under it: its blast's copies are ready before the first drop.
void AirStrikeBomb::OnCreated() { Blast::Prepare(explosion); }

void AirStrikeBomb::OnFirstFrame() {
  transform().SetEulerAngles({0, 0, -90});  // nose down
  aSource = GetComponent<vm::AudioSource>();
}

void AirStrikeBomb::OnFrame() {
  if (collided) return;
  const float dt = vm::Time::deltaTime();
  transform().SetPosition(transform().position() - vm::Vector3(0, speed * dt, 0));
  fallen_ += dt;
  if (fallen_ >= life) {
    collided = true;  // nothing to meet any more
    object().scene().Destroy(object());
  }
}

void AirStrikeBomb::OnTriggerEntered(vm::Collider& other) {
  (void)other;
  // A step can report several contacts at once (the ground and the enemy standing on it).
  if (collided) return;
  collided = true;
  Explode();
}

void AirStrikeBomb::Explode() {
  const vm::Vector3 at = transform().position();
  const int kills = Blast::Detonate(at, {blastRadius, blastForce, kDamage, kEffectLift}, explosion, colliders);
  vm::Trace::Write("bomb", {{"x", at.x}, {"y", at.y}, {"z", at.z}, {"kills", kills}});
  colliders.clear();
  if (aSource) aSource->Stop();
  object().scene().Destroy(object());
}

}  // namespace vaultmire

using vaultmire::AirStrikeBomb;

VM_REGISTER_COMPONENT(AirStrikeBomb) {
  c.Field<&AirStrikeBomb::collided>("collided");
  c.Field<&AirStrikeBomb::explosion>("explosion");
  c.Field<&AirStrikeBomb::blastRadius>("blastRadius");
  c.Field<&AirStrikeBomb::blastForce>("blastForce");
  c.Field<&AirStrikeBomb::speed>("speed");
  c.Field<&AirStrikeBomb::life>("life");
}
