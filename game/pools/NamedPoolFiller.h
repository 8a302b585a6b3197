#pragma once
// NamedPoolFiller: fills the named pools at scene start, so the first dismemberments of a
// level find their copies made.

#include "engine/core/Component.h"
#include "engine/core/SceneDescription.h"

namespace vaultmire {

class NamedPoolFiller : public vm::Component {
 public:
  const vm::ObjectTemplate* enemyGoreTemplate = nullptr;
  const vm::ObjectTemplate* friendGoreTemplate = nullptr;
  const vm::ObjectTemplate* parasiteTemplate = nullptr;
  const vm::ObjectTemplate* bloodShot = nullptr;
  const vm::ObjectTemplate* bloodSplat = nullptr;  // not filled up front
  const vm::ObjectTemplate* bloodHead = nullptr;
  const vm::ObjectTemplate* groundHitTemplate = nullptr;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
