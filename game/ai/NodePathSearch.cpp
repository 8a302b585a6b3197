#include "game/ai/NodePathSearch.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/NodeVisibility.h"
#include "game/core/GameLayers.h"

namespace vaultmire {

namespace {

void Remove(std::vector<NodePathSearch::Node*>& list, NodePathSearch::Node* node) {
  if (auto it = std::find(list.begin(), list.end(), node); it != list.end()) list.erase(it);
}

}  // namespace

void NodePathSearch::Node::SetParams(float g, float h, vm::Transform* trans, Node* _parent) {
  G = g;
  H = h;
  F = g + h;
  _trans = trans;
  parentNode = _parent;
}

void NodePathSearch::OnCreated() {
  _transform = &transform();
  for (vm::SceneObject* node : kNodes.All(object().scene())) nodes.emplace_back(node);
  nodeCount = static_cast<int>(nodes.size());
  offset = vm::Vector3(0, 1.5f, 0);
  allocNodet.assign(kAllocCount, Node());
  allocLength = kAllocCount - 1;
  // Sized once, so a search only clears and refills.
  const auto count = static_cast<std::size_t>(nodeCount);
  open.reserve(count);
  closed.reserve(count);
  closestNodes.reserve(count);
  path.reserve(kMaxPathLength);
  openOf_.assign(count, nullptr);
  closedOf_.assign(count, 0);
  positions_.assign(count, vm::Vector3());
  present_.assign(count, 0);
  seedSeen_.assign(count, -1);
  candidates_.reserve(count);
  inRange_.reserve(count);
  currentNode = &emptyNode;
}

// SqrMagnitude's sum, inline: the search spends much of its time here.
float NodePathSearch::CalcDist(vm::Vector3 a, vm::Vector3 b) {
  const vm::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool NodePathSearch::MaskIsStatic(int mask) {
  const int scenery = 1 << GameLayers::kScenery;
  return mask != 0 && (mask & ~scenery) == 0;
}

bool NodePathSearch::Blocked(vm::Vector3 from, vm::Vector3 to) {
  if (sightMask == 0) return false;
  if (staticCast_) return staticCast_->Blocked(from, to);
  return vm::Physics::LineCast(from, to, vm::LayerMask(static_cast<std::uint32_t>(sightMask))).has_value();
}

bool NodePathSearch::NodesSee(int from, int to) {
  if (visibility_) return visibility_->Sees(from, to);
  return !Blocked(positions_[from], positions_[to]);
}

// A destroyed node is left out of the search rather than read through an empty handle.
void NodePathSearch::ResolveNodes() {
  for (int i = 0; i < nodeCount; ++i) {
    vm::SceneObject* node = nodes[i].Get();
    present_[i] = node != nullptr;
    if (node) positions_[i] = node->transform().position();
    openOf_[i] = nullptr;
    closedOf_[i] = 0;
    seedSeen_[i] = -1;
  }
}

void NodePathSearch::EnsureVisibility() {
  const bool wanted = useStaticVisibility_ && MaskIsStatic(sightMask);
  if (!wanted) {
    visibility_.reset();
    staticCast_.reset();
    return;
  }
  const vm::LayerMask mask(static_cast<std::uint32_t>(sightMask));
  if (!staticCast_ || staticCast_->mask().bits != mask.bits) staticCast_ = std::make_unique<vm::StaticLineCast>(mask);
  const std::uint64_t scenery = vm::PhysicsWorld::Of(vm::Engine::Current()).SceneryVersion();
  if (visibility_ && visibility_->range() == range && visibility_->mask() == sightMask && visibilityScenery_ == scenery)
    return;
  std::vector<vm::HandleId> ids;
  ids.reserve(nodes.size());
  for (const auto& node : nodes) ids.push_back(node.id());
  visibility_ = NodeVisibility::For(ids, positions_, range, sightMask, scenery);
  visibilityScenery_ = scenery;
}

NodePathSearch::Node* NodePathSearch::TakeNode(float g, float h, int nodeIndex, Node* parent) {
  Node* node = nullptr;
  if (idx <= allocLength) {
    node = &allocNodet[idx++];
  } else {
    // Past the preallocated ones: grow once and keep them for the next searches.
    if (extraUsed_ == extraNodes_.size()) extraNodes_.push_back(std::make_unique<Node>());
    node = extraNodes_[extraUsed_++].get();
  }
  node->SetParams(g, h, &nodes[nodeIndex]->transform(), parent);
  node->index = nodeIndex;
  open.push_back(node);
  openOf_[nodeIndex] = node;
  closestNodes.push_back(node);
  return node;
}

const NodePathSearch::Path* NodePathSearch::ExecuteAstar(vm::Transform* target) {
  if (!target) return nullptr;
  idx = 0;
  extraUsed_ = 0;
  open.clear();
  closed.clear();
  path.clear();
  closestNodes.clear();
  currentNode = &emptyNode;
  ResolveNodes();
  EnsureVisibility();

  const vm::Vector3 own = transform().position();
  const vm::Vector3 eye = own + offset;
  const vm::Vector3 goal = target->position();
  // The shortcut belongs to the fast form; casting during the search stays the plain algorithm.
  const int first = useStaticVisibility_ ? FirstSeed(own, eye, goal) : -1;
  if (first >= 0 && !Blocked(positions_[first], goal)) {
    // The search's first pick would see the target: its path is that node alone.
    path.push_back(&nodes[first]->transform());
    return &path;
  }

  AddSeeds(own, eye, goal);
  for (int step = 0; step < kMaxExpansions; ++step) {
    SetLowestFNode();
    const int c = currentNode->index;
    // The first pick's view of the target was cast already, and blocked.
    if (c >= 0 && !(step == 0 && c == first) && !Blocked(positions_[c], goal)) {
      BuildPath();
      return &path;
    }
    GetClosest(target);
  }
  return nullptr;
}

// Every node in range that the eyes see, in index order. The fast form has listed those in range.
void NodePathSearch::AddSeeds(vm::Vector3 own, vm::Vector3 eye, vm::Vector3 goal) {
  auto seed = [&](int i) {
    const vm::Vector3 p = positions_[i];
    const bool seen = seedSeen_[i] >= 0 ? seedSeen_[i] == 1 : !Blocked(p, eye);
    if (seen) TakeNode(CalcDist(p, own), CalcDist(p, goal), i, nullptr);
  };
  if (useStaticVisibility_) {
    for (int i : inRange_) seed(i);
    return;
  }
  const float rangeSq = range * range;
  for (int i = 0; i < nodeCount; ++i)
    if (present_[i] && CalcDist(positions_[i], eye) < rangeSq) seed(i);
}

// The seed the search expands first: of the nodes in range that the eyes see, the one of lowest
// F = G + H, the earliest on a tie. Cast in order of F until one is seen, so a search that ends at
// its first pick casts no more; what was cast is kept in seedSeen_ for the full search. -1: none.
int NodePathSearch::FirstSeed(vm::Vector3 own, vm::Vector3 eye, vm::Vector3 goal) {
  const float rangeSq = range * range;
  candidates_.clear();
  inRange_.clear();
  for (int i = 0; i < nodeCount; ++i) {
    if (!present_[i]) continue;
    const vm::Vector3 p = positions_[i];
    if (CalcDist(p, eye) >= rangeSq) continue;
    candidates_.push_back({CalcDist(p, own) + CalcDist(p, goal), i});
    inRange_.push_back(i);
  }
  // Most searches settle on the first or second candidate: pick the next cheapest each time rather
  // than sorting them all.
  const auto before = [](const Candidate& a, const Candidate& b) { return a.f < b.f || (a.f == b.f && a.index < b.index); };
  while (!candidates_.empty()) {
    const auto next = std::min_element(candidates_.begin(), candidates_.end(), before);
    const int index = next->index;
    const bool seen = !Blocked(positions_[index], eye);
    seedSeen_[index] = seen ? 1 : 0;
    if (seen) return index;
    *next = candidates_.back();
    candidates_.pop_back();
  }
  return -1;
}

void NodePathSearch::SetLowestFNode() {
  currentNode = &emptyNode;
  float best = std::numeric_limits<float>::infinity();
  for (Node* node : closestNodes)
    if (node && node->index >= 0 && node->F < best) {
      currentNode = node;
      best = node->F;
    }
  // A step that offers nothing new (a dead end) backs up to the cheapest node still open.
  if (currentNode->index < 0)
    for (Node* node : open)
      if (node->F < best) {
        currentNode = node;
        best = node->F;
      }
  if (currentNode->index < 0) return;
  closed.push_back(currentNode);
  closedOf_[currentNode->index] = 1;
  Remove(open, currentNode);
  openOf_[currentNode->index] = nullptr;
}

bool NodePathSearch::OpenContains(int i) {
  if (!openOf_[i]) return false;
  node1 = openOf_[i];
  return true;
}

bool NodePathSearch::ClosedContains(int i) const { return closedOf_[i] != 0; }

void NodePathSearch::GetClosest(vm::Transform* target) {
  closestNodes.clear();
  Node* c = currentNode;
  if (c->index < 0) return;
  const vm::Vector3 goal = target->position();
  if (visibility_) {
    // Only the nodes the table says C sees can pass the test, and they come in index order.
    for (int i : visibility_->Seen(c->index)) Consider(i, goal);
  } else {
    for (int i = 0; i < nodeCount; ++i) Consider(i, goal);
  }
}

void NodePathSearch::Consider(int i, vm::Vector3 goal) {
  Node* c = currentNode;
  const vm::Vector3 from = positions_[c->index];
  // Identity is the index: two nodes sharing a coordinate are still two nodes.
  if (!present_[i] || i == c->index) return;
  const float hop = CalcDist(positions_[i], from);
  if (hop >= range * range || !NodesSee(c->index, i)) return;
  // An expanded node is not offered again, so the search cannot walk back and forth between two
  // nodes or make a parent chain loop.
  if (ClosedContains(i)) return;
  if (OpenContains(i)) {
    Offer(i, from);
  } else {
    TakeNode(c->G + hop, CalcDist(positions_[i], goal), i, c);
  }
}

// A node already open that C reaches more cheaply is re-parented to C and queued again at the end.
void NodePathSearch::Offer(int i, vm::Vector3 from) {
  Node* c = currentNode;
  const float g = c->G + CalcDist(positions_[i], from);
  if (node1->G > g) {
    Remove(open, node1);
    node1->parentNode = c;
    node1->G = g;
    node1->F = node1->G + node1->H;
    open.push_back(node1);
  }
  closestNodes.push_back(node1);
}

void NodePathSearch::BuildPath() {
  for (Node* node = currentNode; node && static_cast<int>(path.size()) < kMaxPathLength; node = node->parentNode)
    path.push_back(node->_trans);
  std::reverse(path.begin(), path.end());
}

}  // namespace vaultmire

using vaultmire::NodePathSearch;

VM_REGISTER_COMPONENT(NodePathSearch) {
  c.LooksUpTagged(NodePathSearch::kNodes, vm::Need::Optional());
  c.Field<&NodePathSearch::range>("range");
  c.Field<&NodePathSearch::sightMask>("sightMask");
}
