#include "game/demo/DemoWalker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/PerlinNoise.h"
#include "engine/time/Time.h"

namespace vaultmire {

void DemoWalker::OnFrame() {
  const float dt = vm::Time::deltaTime();
  // Noise in place of a brain: each walker wanders its own smooth path.
  const float wander = vm::PerlinNoise(vm::Time::time() * 0.3f, static_cast<float>(handleId().index)) * 2 - 1;
  transform().Rotate(vm::Vector3(0, 1, 0), wander * turnRate * dt);
  transform().Translate(vm::Vector3(0, 0, speed * dt));
}

}  // namespace vaultmire

using vaultmire::DemoWalker;

VM_REGISTER_COMPONENT(DemoWalker) {
  c.Field<&DemoWalker::speed>("speed");
  c.Field<&DemoWalker::turnRate>("turnRate");
}
