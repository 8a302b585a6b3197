#include "game/autopilot/AutopilotRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/ai/NodePathSearch.h"
#include "game/core/GameLayers.h"

namespace vaultmire {

namespace {

constexpr float kGirth = 0.35f;      // the swept ball: a little under the player's capsule radius
constexpr float kWaistHeight = 1.0f;  // above the ground: the player's capsule centre
constexpr float kGroundProbe = 1.5f;  // how far above a point the search for its ground starts
constexpr float kBarFrom = 4;         // metres: a bar holds for legs setting out this near its start
constexpr float kBarTo = 0.5f;

// What a walker bumps into: walls and props, and the barrels standing about.
vm::LayerMask Obstacles() { return vm::LayerMask(vm::LayerMask::Of(GameLayers::kScenery).bits | vm::LayerMask::Of(GameLayers::kExplosive).bits); }

float Flat(vm::Vector3 a, vm::Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

vm::Vector3 AutopilotRoute::Waist(vm::Vector3 p) {
  const auto ground = vm::Physics::RayCast(p + vm::Vector3(0, kGroundProbe, 0), {0, -1, 0}, kGroundProbe + 3,
                                           vm::LayerMask::Of(GameLayers::kScenery));
  if (!ground) return p;
  return ground->point + vm::Vector3(0, kWaistHeight, 0);
}

bool AutopilotRoute::Walkable(vm::Vector3 from, vm::Vector3 to) {
  const vm::Vector3 d = to - from;
  const float length = vm::Magnitude(d);
  if (length < 1e-3f) return true;
  return !vm::Physics::SphereCast(from, kGirth, d / length, length, Obstacles()).has_value();
}

void AutopilotRoute::Learn(vm::Scene& scene) {
  nodes_.clear();
  joins_.clear();
  bars_.clear();
  Clear();
  for (vm::SceneObject* node : NodePathSearch::kNodes.All(scene)) nodes_.push_back(Waist(node->transform().position()));
  joins_.resize(nodes_.size());
  for (std::size_t a = 0; a < nodes_.size(); ++a)
    for (std::size_t b = a + 1; b < nodes_.size(); ++b)
      if (vm::Distance(nodes_[a], nodes_[b]) <= kJoinRange && Walkable(nodes_[a], nodes_[b])) {
        joins_[a].push_back(static_cast<int>(b));
        joins_[b].push_back(static_cast<int>(a));
      }
  learned_ = true;
}

void AutopilotRoute::Clear() {
  legs_.clear();
  endsShort_ = false;
  stuck_ = false;
}

bool AutopilotRoute::Barred(vm::Vector3 from, vm::Vector3 to, float now) const {
  return std::any_of(bars_.begin(), bars_.end(), [&](const Bar& bar) {
    return bar.until > now && Flat(bar.to, to) < kBarTo && Flat(bar.from, from) < kBarFrom;
  });
}

bool AutopilotRoute::PlanTo(vm::Vector3 from, vm::Vector3 goal, float reach, float now) {
  std::erase_if(bars_, [now](const Bar& bar) { return bar.until <= now; });
  goal_ = goal;
  reach_ = reach;
  Search(Waist(from), Waist(goal), reach, now);
  lastHeadway_ = now;
  bestDistance_ = legs_.empty() ? 0 : Flat(from, legs_.front());
  legStart_ = from;
  return !legs_.empty();
}

// Shortest walk over the nodes, the start and the goal joined to those they reach straight.
void AutopilotRoute::Search(vm::Vector3 from, vm::Vector3 goal, float reach, float now) {
  Clear();
  if (Flat(from, goal) <= reach) return;
  if (vm::Distance(from, goal) <= kJoinRange && !Barred(from, goal, now) && Walkable(from, goal)) {
    legs_.push_back(goal);
    return;
  }
  const int n = nodeCount();
  constexpr float kNone = std::numeric_limits<float>::infinity();
  std::vector<float>& cost = cost_;
  std::vector<int>& previous = previous_;
  std::vector<char>& done = done_;
  cost.assign(static_cast<std::size_t>(n), kNone);
  previous.assign(static_cast<std::size_t>(n), -1);
  done.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i)
    if (vm::Distance(from, nodes_[i]) <= kJoinRange && !Barred(from, nodes_[i], now) && Walkable(from, nodes_[i]))
      cost[i] = vm::Distance(from, nodes_[i]);
  for (;;) {
    int next = -1;
    for (int i = 0; i < n; ++i)
      if (!done[i] && cost[i] < kNone && (next < 0 || cost[i] < cost[next])) next = i;
    if (next < 0) break;
    done[next] = 1;
    for (int j : joins_[next]) {
      if (Barred(nodes_[next], nodes_[j], now)) continue;
      const float c = cost[next] + vm::Distance(nodes_[next], nodes_[j]);
      if (c < cost[j]) {
        cost[j] = c;
        previous[j] = next;
      }
    }
  }
  // The last node: the one the goal is in reach of by the cheapest whole walk, else the reached
  // node nearest to the goal.
  int last = -1;
  float best = kNone;
  for (int i = 0; i < n; ++i) {
    if (!(cost[i] < kNone) || vm::Distance(nodes_[i], goal) > kJoinRange) continue;
    const float whole = cost[i] + vm::Distance(nodes_[i], goal);
    if (whole < best && !Barred(nodes_[i], goal, now) && Walkable(nodes_[i], goal)) {
      best = whole;
      last = i;
    }
  }
  endsShort_ = last < 0;
  if (endsShort_)
    for (int i = 0; i < n; ++i)
      if (cost[i] < kNone && (last < 0 || Flat(nodes_[i], goal) < Flat(nodes_[last], goal))) last = i;
  if (last < 0) return;
  for (int i = last; i >= 0; i = previous[i]) legs_.push_back(nodes_[i]);
  std::reverse(legs_.begin(), legs_.end());
  if (!endsShort_) legs_.push_back(goal);
}

std::optional<vm::Vector3> AutopilotRoute::Steer(vm::Vector3 at, float now) {
  stuck_ = false;
  // A walk taken up again after a pause (a fight, a pickup) is given its time anew.
  if (now - lastSteer_ > kStuckSeconds / 3) {
    lastHeadway_ = now;
    if (!legs_.empty()) bestDistance_ = Flat(at, legs_.front());
  }
  lastSteer_ = now;
  while (!legs_.empty() && Flat(at, legs_.front()) < (legs_.size() == 1 && !endsShort_ ? reach_ : kNodeReach)) {
    legs_.erase(legs_.begin());
    legStart_ = at;
    lastHeadway_ = now;
    if (!legs_.empty()) bestDistance_ = Flat(at, legs_.front());
  }
  if (legs_.empty()) return std::nullopt;
  SkipAhead(at);
  WatchHeadway(at, now);
  if (legs_.empty()) return std::nullopt;
  return legs_.front();
}

// Straight on to the point after the next one when nothing stands between: corners are cut, and a
// node passed close by is not walked back to.
void AutopilotRoute::SkipAhead(vm::Vector3 at) {
  if (legs_.size() < 2 || !Walkable(Waist(at), legs_[1])) return;
  legs_.erase(legs_.begin());
  legStart_ = at;
  bestDistance_ = Flat(at, legs_.front());
}

void AutopilotRoute::WatchHeadway(vm::Vector3 at, float now) {
  const float d = Flat(at, legs_.front());
  if (d < bestDistance_ - 1) {
    bestDistance_ = d;
    lastHeadway_ = now;
    return;
  }
  if (now - lastHeadway_ < kStuckSeconds) return;
  bars_.push_back({legStart_, legs_.front(), now + kBarSeconds});
  bars_.push_back({at, legs_.front(), now + kBarSeconds});
  legs_.clear();
  stuck_ = true;
}

}  // namespace vaultmire
