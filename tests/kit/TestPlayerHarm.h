#pragma once
// A stand-in for an enemy's blow in window and level tests: `after` seconds of game time into the
// level it strikes "Player" once, from in front, for `damage`.

#include "engine/core/Component.h"

namespace vaultmire::test {

class TestPlayerHarm : public vm::Component {
 public:
  float after = 3;
  int damage = 1000;

  void Strike();

 protected:
  void OnFirstFrame() override;
};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterTestPlayerHarm();

}  // namespace vaultmire::test
