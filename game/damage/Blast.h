#pragma once
// Blast: the explosion every explosive shares. It shows the visual blast, hurts each enemy body part
// whose collider overlaps the sphere (heads are spared, so a blast kill is never a head shot) and
// throws the part's body from the centre. Every part in range counts on its own, so an enemy standing
// inside takes the damage once per part; a part of an enemy already dead only takes the push. The
// visual blast comes from the scene's ExplosionPool.

#include <vector>

#include "engine/math/Vector.h"

namespace vm {
class Collider;
class ObjectTemplate;
}  // namespace vm

namespace vaultmire {

class Blast {
 public:
  static constexpr float kGunForce = 1.3f;  // how hard a killing blast throws the struck part
  static constexpr float kLift = 0.3f;      // upward lift of the explosion force

  struct Settings {
    float radius = 6;
    float power = 5000;
    float damage = 6;
    float effectLift = 0;  // the visual blast shows this far above the origin
  };

  // Makes the pooled copies of `explosion` ahead of the first blast (nothing for none).
  static void Prepare(const vm::ObjectTemplate* explosion);
  // `hits` receives every collider the sphere met (cleared first, capacity kept), for explosives
  // that hurt more than enemies. Its pointers are good only until the end of the frame. Returns the
  // enemies the blast killed.
  static int Detonate(vm::Vector3 origin, const Settings& settings, const vm::ObjectTemplate* explosion,
                       std::vector<vm::Collider*>& hits);

 private:
  // True when the hit killed the part's enemy.
  static bool HitPart(vm::Collider& part, vm::Vector3 origin, const Settings& settings);
};

}  // namespace vaultmire
