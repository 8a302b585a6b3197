#pragma once
// ExplosionPool: the visual blasts of the running scene, a few ready copies of each explosion
// template instead of a new copy per explosion. Each explosive reserves its template when it is
// made (the level's grenades and props at level start), so a blast in play only moves a parked
// copy and starts it again. A copy shows for kShowSeconds and is then parked, hidden; when every
// copy of a template is showing, the one shown longest ago starts again at the new place (by then
// its flash and fireball are over, and only smoke is cut short).
//
// The pool lives on an object "Explosions" made in the scene on first use; a scene load takes it
// and its copies away, and the next use makes them again.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneDescription.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

namespace vaultmire {

class ExplosionPool : public vm::Component {
 public:
  static constexpr int kCopiesPerEffect = 6;   // three bombs of an air strike and a few rockets at once
  static constexpr float kShowSeconds = 3;     // the fireball, the debris and most of the smoke

  // The running scene's pool, made there on first use.
  static ExplosionPool& Current();

  // Makes the copies of `effect` unless they are made already.
  void Reserve(const vm::ObjectTemplate& effect);
  // Shows a copy of `effect` at `at`, unturned.
  void Show(const vm::ObjectTemplate& effect, vm::Vector3 at);
  // Copies of `effect` showing now, for tests and tools.
  int Showing(const vm::ObjectTemplate& effect) const;

 private:
  struct Copy {
    vm::Ref<vm::SceneObject> object;
    unsigned shows = 0;  // how often shown: a hide meant for an earlier show leaves a later one alone
  };
  struct Effect {
    const vm::ObjectTemplate* source = nullptr;
    std::vector<Copy> copies;
    std::size_t next = 0;  // the copy shown longest ago
  };

  Effect& EffectFor(const vm::ObjectTemplate& effect);
  vm::SceneObject* MakeCopy(const vm::ObjectTemplate& effect);
  vm::Routine HideLater(std::size_t effect, std::size_t copy, unsigned show);

  std::vector<Effect> effects_;
};

}  // namespace vaultmire
