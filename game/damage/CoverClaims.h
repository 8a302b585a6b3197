#pragma once
// CoverClaims: the level's one list of cover points that enemies have claimed, so no two enemies
// hide at the same point. Enemies add a point when they claim it and take it out when they leave
// it, give it up, escape or die.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vaultmire {

class CoverClaims : public vm::Component {
 public:
  std::vector<vm::Ref<vm::Transform>> takenHides;  // empty at level start

  // The running engine's first active one, remembered by the engine and found again once it is gone.
  static CoverClaims* Instance();

  // Takes every claim of that point out of the list.
  void Release(const vm::Transform* hide);
};

}  // namespace vaultmire
