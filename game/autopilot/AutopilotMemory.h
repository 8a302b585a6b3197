#pragma once
// AutopilotMemory: where the autopilot last knew each living enemy to be, out of sight: seen a
// moment ago, heard growling, or (once the HUD has a radar) shown on the radar. Hunting walks to
// the nearest such lead; a lead followed to its end without finding the enemy is dropped, and so is
// one grown old.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace vm {
class Transform;
}

namespace vaultmire {

class AutopilotMemory {
 public:
  // How the autopilot came to know. There is no radar yet: the HUD's radar, once it shows enemies,
  // notes each of them here with `radar`, and hunting follows those leads like any other.
  enum class Source { sight, sound, radar };
  static const char* NameOf(Source how);

  static constexpr float kForgetAfter = 60;  // seconds

  struct Lead {
    vm::Ref<vm::Transform> enemy;
    vm::Vector3 at{0, 0, 0};
    Source how = Source::sight;
    float when = 0;
  };

  void Note(vm::Transform& enemy, vm::Vector3 at, Source how, float now);
  // The lead nearest to `from` of an enemy still alive, or null; drops the dead and the old.
  const Lead* Nearest(vm::Vector3 from, float now);
  void Forget(const vm::Transform& enemy);
  void Clear() { leads_.clear(); }

 private:
  std::vector<Lead> leads_;
};

}  // namespace vaultmire
