#pragma once
// GoreBloodParticles: plays a gore object's blood particles while the object is in use.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {
class ParticleSystem;
}

namespace vaultmire {

class GoreBloodParticles : public vm::Component {
 public:
  vm::Ref<vm::ParticleSystem> ps;  // may be absent

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace vaultmire
