#include "game/ai/NodeVisibility.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticLineCast.h"

namespace vaultmire {

NodeVisibility::NodeVisibility(const std::vector<vm::Vector3>& positions, float range, int mask)
    : count_(positions.size()), range_(range), mask_(mask), seen_(count_ * count_, 0), seenBy_(count_) {
  vm::StaticLineCast lines(vm::LayerMask(static_cast<std::uint32_t>(mask)));
  vm::PhysicsWorld& world = vm::Physics::world();
  const float rangeSq = range * range;
  for (std::size_t a = 0; a < count_; ++a)
    for (std::size_t b = 0; b < count_; ++b) {
      if (a == b || vm::SqrMagnitude(positions[a] - positions[b]) >= rangeSq) continue;
      // Both directions are cast: a line starting inside a collider does not report it.
      seen_[a * count_ + b] = !lines.Blocked(world, positions[a], positions[b]);
      if (seen_[a * count_ + b]) seenBy_[a].push_back(static_cast<int>(b));
    }
}

bool NodeVisibility::Reached(int to) const {
  for (std::size_t from = 0; from < count_; ++from)
    if (Sees(static_cast<int>(from), to)) return true;
  return false;
}

namespace {

// The running engine's tables, kept across scene loads until another node list is asked for.
struct Cache {
  std::vector<vm::HandleId> nodeIds;
  std::uint64_t sceneryVersion = 0;
  std::vector<std::shared_ptr<const NodeVisibility>> tables;
};

Cache& TheCache() { return vm::Engine::Current().GetOrCreateState<Cache>(); }

}  // namespace

std::shared_ptr<const NodeVisibility> NodeVisibility::For(const std::vector<vm::HandleId>& nodeIds,
                                                          const std::vector<vm::Vector3>& positions, float range,
                                                          int mask, std::uint64_t sceneryVersion) {
  Cache& cache = TheCache();
  // Another node list means another level, and other scenery other sight lines: the tables are stale.
  if (cache.nodeIds != nodeIds || cache.sceneryVersion != sceneryVersion) {
    cache.nodeIds = nodeIds;
    cache.sceneryVersion = sceneryVersion;
    cache.tables.clear();
  }
  for (const auto& table : cache.tables)
    if (table->range() == range && table->mask() == mask) return table;
  cache.tables.push_back(std::make_shared<const NodeVisibility>(positions, range, mask));
  return cache.tables.back();
}

void NodeVisibility::ForgetAll() {
  if (!vm::Engine::CurrentOrNull()) return;  // no engine, no tables
  TheCache().nodeIds.clear();
  TheCache().sceneryVersion = 0;
  TheCache().tables.clear();
}

}  // namespace vaultmire
