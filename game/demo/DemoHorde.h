#pragma once
// DemoHorde: the demo scene's director. A repeating call brings in walkers from a template, and a
// routine takes them out one by one through the event relay, as a level would see kills.

#include "engine/core/Component.h"
#include "engine/core/SceneDescription.h"
#include "engine/time/Routine.h"

namespace vaultmire {

class DemoHorde : public vm::Component {
 public:
  const vm::ObjectTemplate* walker = nullptr;
  float spawnPeriod = 1.0f;
  int maxAlive = 4;
  float cullPeriod = 1.5f;
  float spawnRadius = 10.0f;

  void SpawnWalker();
  vm::Routine Cull();

 protected:
  void OnFirstFrame() override;

 private:
  int spawned_ = 0;
};

}  // namespace vaultmire
