#pragma once
// SplashScreen: the menu's opening image, shown at the first load of the menu in a run only. It
// stays 3 s ("Close"), then its closing animation plays and a fade takes it away over 1 s, after
// which it is destroyed (traced as "splash"). A return to the menu from a level finds it shown already and hides it.

#include "engine/core/Component.h"

namespace vaultmire {

class SplashScreen : public vm::Component {
 public:
  static constexpr float kShownFor = 3.0f;
  static constexpr float kClosingFor = 1.0f;

  // Whether the splash has been shown in this run (the engine's life), read on every menu load.
  static bool& shown();

  void Close();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  float closeStarted_ = -1;  // game time the fade began, or -1
};

}  // namespace vaultmire
