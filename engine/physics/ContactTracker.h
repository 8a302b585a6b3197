#pragma once
// Finds, after each step, the collider pairs that started touching (from Bullet's contact manifolds)
// and delivers them to the game afterwards: OnTriggerEntered when a trigger is involved, else
// OnCollisionStarted, once per pair per contact, to both sides. Pairs key on the colliders' placement
// ids, so a collider that leaves the world and comes back meets things anew.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

class btDispatcher;
class btPersistentManifold;

namespace vm {

class Collider;

class ContactTracker {
 public:
  ContactTracker();
  void Collect(btDispatcher& dispatcher);
  void Deliver();

 private:
  struct Started {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from b toward a
    Vector3 relativeVelocity{0, 0, 0};  // a's minus b's
  };
  struct Touch {
    std::uint64_t key;
    int started;  // index into candidates_, or -1 for a pair that was already touching
  };

  void Consider(const btPersistentManifold& manifold);
  static void DeliverTo(Collider& self, Collider& other, const Started& contact, bool selfIsA);

  std::vector<std::uint64_t> touching_;  // sorted keys of the pairs touching after the last step
  std::vector<Touch> current_;
  std::vector<Started> candidates_;
  std::vector<Started> events_;
};

}  // namespace vm
