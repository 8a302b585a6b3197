#pragma once
// PoolObjectsInterface: fills the named pools at scene start, so the first dismemberments of a
// level find their copies made.

#include "engine/core/Component.h"
#include "engine/core/SceneDescription.h"

namespace vaultmire {

class PoolObjectsInterface : public vm::Component {
 public:
  const vm::ObjectTemplate* enemy1 = nullptr;
  const vm::ObjectTemplate* jill = nullptr;
  const vm::ObjectTemplate* parasite = nullptr;
  const vm::ObjectTemplate* bloodShot = nullptr;
  const vm::ObjectTemplate* bloodSplat = nullptr;  // not filled up front
  const vm::ObjectTemplate* bloodHead = nullptr;
  const vm::ObjectTemplate* groungHit = nullptr;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vaultmire
