#pragma once
// AutopilotRoute: the autopilot's way across a level over its "node" objects, the points the
// enemies' path search walks between. Two points are joined when a person could walk straight from
// one to the other (a ball of the player's girth, swept at waist height, meets no wall or prop). A
// plan runs from where the player stands to a goal over those joins; walking it, the route hands out
// the point to head for next, skips ahead when a later point is in straight reach, and notices when
// the walker makes no headway: that leg is barred for a while and the plan is made anew around it.

#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace vm {
class Scene;
}

namespace vaultmire {

class AutopilotRoute {
 public:
  static constexpr float kJoinRange = 40;      // metres: nodes farther apart are never joined
  static constexpr float kNodeReach = 1.2f;    // metres from a node at which it counts as reached
  static constexpr float kStuckSeconds = 1.5f;  // without a metre's headway: blocked
  static constexpr float kBarSeconds = 20;     // how long a blocked leg is left out of plans

  // Reads the level's nodes and the joins between them; again whenever the scene is a new one.
  void Learn(vm::Scene& scene);
  bool learned() const { return learned_; }
  int nodeCount() const { return static_cast<int>(nodes_.size()); }

  // Plans from `from` to within `reach` of `goal`. When the goal itself is out of every node's
  // straight reach the plan ends at the node nearest to it that the walker can get to. False when
  // the walker is there already or no node at all can be reached from here.
  bool PlanTo(vm::Vector3 from, vm::Vector3 goal, float reach, float now);
  void Clear();
  bool planned() const { return !legs_.empty(); }
  // The plan's points still ahead, in walking order, at waist height.
  const std::vector<vm::Vector3>& legs() const { return legs_; }
  vm::Vector3 goal() const { return goal_; }
  // The plan ends short of the goal: the last node on the way to it.
  bool endsShort() const { return endsShort_; }

  // The point to walk toward from `at`, or nothing once the plan's end is reached (or there is no
  // plan). Called every frame while walking: it also watches the headway.
  std::optional<vm::Vector3> Steer(vm::Vector3 at, float now);
  // The last Steer found the walker stuck and barred the leg; the caller should plan again.
  bool stuck() const { return stuck_; }

  // A person of the player's girth walks straight from `from` to `to` (both at waist height).
  static bool Walkable(vm::Vector3 from, vm::Vector3 to);
  // `p` moved to waist height above the ground beneath it; unchanged where no ground is found.
  static vm::Vector3 Waist(vm::Vector3 p);

 private:
  struct Bar {
    vm::Vector3 from, to;
    float until;
  };
  bool Barred(vm::Vector3 from, vm::Vector3 to, float now) const;
  void Search(vm::Vector3 from, vm::Vector3 goal, float reach, float now);
  void SkipAhead(vm::Vector3 at);
  void WatchHeadway(vm::Vector3 at, float now);

  bool learned_ = false;
  std::vector<vm::Vector3> nodes_;           // at waist height
  std::vector<std::vector<int>> joins_;      // per node, the nodes walkable from it
  std::vector<vm::Vector3> legs_;            // the plan's points still ahead, in walking order
  std::vector<float> cost_;                  // the search's own, kept so a new plan does not allocate
  std::vector<int> previous_;
  std::vector<char> done_;
  std::vector<Bar> bars_;
  vm::Vector3 goal_{0, 0, 0};
  float reach_ = 1;
  bool endsShort_ = false;
  vm::Vector3 legStart_{0, 0, 0};            // where the walker was when it set out for legs_[0]
  float bestDistance_ = 0;                   // nearest it has come to legs_[0]
  float lastHeadway_ = 0;                    // when it last came a metre nearer
  float lastSteer_ = -1e9f;
  bool stuck_ = false;
};

}  // namespace vaultmire
