#pragma once
// A stand-in for the player's gun in level tests: every `every` seconds it hits the live enemy
// nearest "Player", on the head every third shot and on the torso otherwise, with `damage`.

#include "engine/core/Component.h"

namespace vaultmire::test {

class TestMarksman : public vm::Component {
 public:
  float every = 1.5f;
  float damage = 2;
  int shots = 0;

  void Shoot();

 protected:
  void OnFirstFrame() override;
};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterTestMarksman();

}  // namespace vaultmire::test
