#pragma once
// GorePool: the copies of one gore template (a burst head, a neck's blood) that the level's pool lends
// to head shots, so a head shot makes and destroys nothing. The copies are made once, at level start,
// and stay active while parked: a rigid body that left the physics world would be made anew at its
// next use. Parked, a copy's bodies are kinematic and its gore components (the throws and the blood)
// are off; a lend places it, lets the bodies go and turns those components on, which throws the pieces
// as a freshly made copy would; the hand-back turns them off (the pieces go back to their template
// poses, at rest) and parks the copy again.
//
// A starved pool takes back its oldest copy still out: the newest head shot is where the player is
// looking, and the oldest copy is at the end of its life (pieces lying still), so cutting it short
// shows least. The older lend's hand-back then finds the copy on another lend and leaves it alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace vm {
class Component;
class ObjectTemplate;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace vm

namespace vaultmire {

class GorePool {
 public:
  // One lend of one copy: its hand-back is refused once the copy has been lent again.
  struct Ticket {
    std::size_t copy = 0;
    std::uint64_t lend = 0;
  };
  static constexpr float kStaysOut = -1;  // a template without GoreRemoval: out until taken back

  explicit GorePool(const vm::ObjectTemplate& prefab);

  // Makes `count` copies under `holder`, parked, without running any of their gore components.
  void Fill(int count, vm::Transform& holder);
  // Empty only when every copy has been destroyed.
  std::optional<Ticket> Lend(vm::Vector3 position, vm::Quaternion rotation, vm::Transform* parent);
  void HandBack(Ticket ticket);

  const vm::ObjectTemplate* prefab() const { return prefab_; }
  // Seconds a lent copy stays out: its template's GoreRemoval time, or kStaysOut.
  float life() const { return life_; }
  std::size_t size() const { return copies_.size(); }
  vm::SceneObject* copy(std::size_t i) const;  // null once destroyed
  bool lent(std::size_t i) const { return copies_[i].lend != 0; }

 private:
  struct Copy {
    vm::Ref<vm::SceneObject> root;
    std::vector<vm::Ref<vm::Component>> gore;     // on only while lent, in creation order
    std::vector<vm::Ref<vm::RigidBody>> bodies;   // kinematic while parked
    std::uint64_t lend = 0;                       // 0 while parked
  };

  void Make(vm::Transform& holder);
  std::optional<std::size_t> Pick() const;  // the first parked copy, else the oldest out
  void Put(Copy& c, bool out);
  static void LetGo(Copy& c);
  void Park(Copy& c);

  const vm::ObjectTemplate* prefab_;
  float life_ = kStaysOut;
  vm::Vector3 rootScale_{1, 1, 1};
  vm::Ref<vm::Transform> holder_;
  std::vector<Copy> copies_;
  std::uint64_t lends_ = 0;
};

}  // namespace vaultmire
