#pragma once
// CityMapLock: on the menu's City map button. The City map opens once Forest level 10 has been
// completed; until then the scene's locked look stays as it is.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vaultmire {

class CityMapLock : public vm::Component {
 public:
  static constexpr const char* kForestKey = "ForestLevelsCompleted";
  static constexpr int kForestLevelsToOpen = 10;

  vm::Ref<vm::SceneObject> lockImage;  // the lock drawn over the button

  static bool CityMapOpen();

 protected:
  void OnEnabled() override;

 private:
  void Unlock();
};

}  // namespace vaultmire
