#include "game/ai/BulletTravel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/GameLayers.h"

namespace vaultmire {

void BulletTravel::OnFirstFrame() { object().scene().Destroy(object(), kLife); }

// The stretch of this frame is cast before it is flown, so a collider in it is met even when the
// bullet would skip over it.
void BulletTravel::OnFrame() {
  vm::Transform& own = transform();
  const vm::Vector3 from = own.position();
  const vm::Vector3 to = from + own.forward() * (speed * vm::Time::deltaTime());
  const auto hit = vm::Physics::LineCast(from, to, GameLayers::kDefaultQueryMask, vm::QueryTriggers::Ignore, shooter.Get());
  const vm::Collider* met = hit ? hit->collider : nullptr;
  if (met && met != inside_) {
    vm::Log::Info("joujoujou");
    if (met->object().layer() == GameLayers::kPlayer) vm::Log::Info("Touched a rail");
  }
  inside_ = met;
  own.SetPosition(to);
}

}  // namespace vaultmire

using vaultmire::BulletTravel;

VM_REGISTER_COMPONENT(BulletTravel) { c.Field<&BulletTravel::speed>("speed"); }
