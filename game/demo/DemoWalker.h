#pragma once
// DemoWalker: walks forward and turns now and then, so the demo has something moving every frame.

#include "engine/core/Component.h"

namespace vaultmire {

class DemoWalker : public vm::Component {
 public:
  float speed = 1.2f;
  float turnRate = 30.0f;  // degrees a second

 protected:
  void OnFrame() override;
};

}  // namespace vaultmire
