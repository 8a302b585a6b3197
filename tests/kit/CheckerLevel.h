#pragma once
// A level script that does nothing: it only makes a scene a level scene, for the content checker's
// fixtures.

#include "game/levels/LevelController.h"

namespace vaultmire::test {

class CheckerLevel : public LevelController {};

// Registers the class for scene files; called by TestKit::Register, never at program start.
void RegisterCheckerLevel();

}  // namespace vaultmire::test
