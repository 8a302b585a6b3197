#include "game/ai/NodePathSearch.h"

#include <algorithm>
#include <cmath>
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
  transforms_.assign(count, nullptr);
  present_.assign(count, 0);
  eyeSeen_.assign(count, -1);
  eyeSeenAt_.assign(count, vm::Vector3());
  pendingOf_.assign(count, 0);
  candidates_.reserve(count);
  pending_.reserve(count);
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
  if (staticCast_) return staticCast_->Blocked(*world_, from, to);
  return vm::Physics::LineCast(from, to, vm::LayerMask(static_cast<std::uint32_t>(sightMask))).has_value();
}

bool NodePathSearch::NodesSee(int from, int to) {
  if (visibility_) return visibility_->Sees(from, to);
  return !Blocked(positions_[from], positions_[to]);
}

// A destroyed node is left out of the search rather than read through an empty handle.
// Also lists the nodes in range of the eyes, in index order, without a branch on the range: which
// nodes are in it is as good as random.
void NodePathSearch::ResolveNodes(vm::Vector3 eye) {
  std::fill(openOf_.begin(), openOf_.end(), nullptr);
  std::fill(closedOf_.begin(), closedOf_.end(), 0);
  std::fill(pendingOf_.begin(), pendingOf_.end(), 0);
  const float rangeSq = range * range;
  inRange_.resize(static_cast<std::size_t>(nodeCount));
  std::size_t count = 0;
  for (int i = 0; i < nodeCount; ++i) {
    vm::SceneObject* node = nodes[i].Get();
    present_[i] = node != nullptr;
    if (!node) continue;
    vm::Transform* t = &node->transform();
    transforms_[i] = t;
    // A node at the top of the hierarchy (most are) is where its local position says.
    const vm::Vector3 p = t->parent() ? t->position() : t->localPosition();
    positions_[i] = p;
    inRange_[count] = i;
    count += static_cast<std::size_t>(!(CalcDist(p, eye) >= rangeSq));
  }
  inRange_.resize(count);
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
  world_ = &vm::PhysicsWorld::Of(vm::Engine::Current());
  const std::uint64_t scenery = world_->SceneryVersion();
  if (visibility_ && visibility_->range() == range && visibility_->mask() == sightMask && visibilityScenery_ == scenery)
    return;
  std::vector<vm::HandleId> ids;
  ids.reserve(nodes.size());
  for (const auto& node : nodes) ids.push_back(node.id());
  visibility_ = NodeVisibility::For(ids, positions_, range, sightMask, scenery);
  visibilityScenery_ = scenery;
}

NodePathSearch::Node* NodePathSearch::TakeNode(float g, float h, int nodeIndex, Node* parent) {
  Node* node = OpenNode(g, h, nodeIndex, parent, NextOrder());
  closestNodes.push_back(node);
  return node;
}

// A seed's place in the open list is its index: the seeds come first, in index order.
NodePathSearch::Node* NodePathSearch::OpenSeed(int i, vm::Vector3 own, vm::Vector3 goal) {
  return OpenNode(CalcDist(positions_[i], own), CalcDist(positions_[i], goal), i, nullptr, static_cast<std::uint32_t>(i));
}

NodePathSearch::Node* NodePathSearch::OpenNode(float g, float h, int nodeIndex, Node* parent, std::uint32_t order) {
  Node* node = nullptr;
  if (idx <= allocLength) {
    node = &allocNodet[idx++];
  } else {
    // Past the preallocated ones: grow once and keep them for the next searches.
    if (extraUsed_ == extraNodes_.size()) extraNodes_.push_back(std::make_unique<Node>());
    node = extraNodes_[extraUsed_++].get();
  }
  node->SetParams(g, h, transforms_[nodeIndex], parent);
  node->index = nodeIndex;
  node->order = order;
  node->openSlot = open.size();
  open.push_back(node);
  openOf_[nodeIndex] = node;
  return node;
}

// Later entries go after every seed, in the order they join.
std::uint32_t NodePathSearch::NextOrder() { return static_cast<std::uint32_t>(nodeCount) + joined_++; }

void NodePathSearch::CloseOpen(Node* node) {
  Node* last = open.back();
  open[node->openSlot] = last;
  last->openSlot = node->openSlot;
  open.pop_back();
}

const NodePathSearch::Path* NodePathSearch::ExecuteAstar(vm::Transform* target) {
  if (!target) return nullptr;
  idx = 0;
  extraUsed_ = 0;
  joined_ = 0;
  open.clear();
  closed.clear();
  path.clear();
  closestNodes.clear();
  pending_.clear();
  currentNode = &emptyNode;
  const vm::Vector3 own = transform().position();
  const vm::Vector3 eye = own + offset;
  ResolveNodes(eye);
  EnsureVisibility();

  goal_ = target->position();
  own_ = own;
  // The shortcut belongs to the fast form; casting during the search stays the plain algorithm.
  int first = -1;
  if (useStaticVisibility_) {
    KeepOrForgetEyeView(eye);
    first = FirstSeed(own, eye, goal_);
  }
  if (first >= 0 && !Blocked(positions_[first], goal_)) {
    // The search's first pick would see the target: its path is that node alone.
    path.push_back(transforms_[first]);
    return &path;
  }

  if (useStaticVisibility_ && seedsFinite_) {
    // The first pick is all the first expansion looks at; each other seed the eyes may see waits
    // until the search meets it or backs up to the open list.
    if (first >= 0) closestNodes.push_back(OpenSeed(first, own, goal_));
    for (const Candidate& c : candidates_)
      if (c.index != first) {
        pending_.push_back(c);
        pendingOf_[c.index] = 1;
      }
  } else {
    AddSeeds(own, eye, goal_);
  }
  eye_ = eye;
  for (int step = 0; step < kMaxExpansions; ++step) {
    SetLowestFNode();
    const int c = currentNode->index;
    // The first pick's view of the target was cast already, and blocked.
    if (c >= 0 && !(step == 0 && c == first) && !Blocked(positions_[c], goal_)) {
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
    if (EyeSees(i, eye)) closestNodes.push_back(OpenSeed(i, own, goal));
  };
  if (useStaticVisibility_) {
    for (int i : inRange_) seed(i);
    return;
  }
  const float rangeSq = range * range;
  for (int i = 0; i < nodeCount; ++i)
    if (present_[i] && CalcDist(positions_[i], eye) < rangeSq) seed(i);
}

// The eyes' view of node i: the fast form keeps what it cast while the eyes, the node and the
// scenery stay where they were and nothing on the mask moves.
bool NodePathSearch::EyeSees(int i, vm::Vector3 eye) {
  if (!useStaticVisibility_) return !Blocked(positions_[i], eye);
  if (eyeSeen_[i] >= 0 && eyeSeenAt_[i] == positions_[i]) return eyeSeen_[i] == 1;
  const bool seen = !Blocked(positions_[i], eye);
  eyeSeen_[i] = seen ? 1 : 0;
  eyeSeenAt_[i] = positions_[i];
  return seen;
}

void NodePathSearch::KeepOrForgetEyeView(vm::Vector3 eye) {
  // Without the static boxes (a mask with layers that move) nothing is kept past this search.
  const bool lasting = staticCast_ && staticCast_->OnlyScenery(*world_);
  const EyeView now{eye, world_, lasting ? world_->SceneryVersion() : 0, sightMask, lasting};
  const bool keep = eyeView_.lasting && now.lasting && eye == eyeView_.eye && now.world == eyeView_.world &&
                    now.scenery == eyeView_.scenery && now.mask == eyeView_.mask;
  if (!keep) std::fill(eyeSeen_.begin(), eyeSeen_.end(), static_cast<signed char>(-1));
  eyeView_ = now;
}

// A seed still waiting is opened, as it would have been at the start, once the eyes are found to see it.
void NodePathSearch::Settle(std::size_t k) {
  const int i = Drop(k);
  if (EyeSees(i, eye_)) OpenSeed(i, own_, goal_);
}

int NodePathSearch::Drop(std::size_t k) {
  const int i = pending_[k].index;
  pending_[k] = pending_.back();
  pending_.pop_back();
  pendingOf_[i] = 0;
  return i;
}

std::size_t NodePathSearch::PendingSlot(int i) const {
  std::size_t k = 0;
  while (pending_[k].index != i) ++k;
  return k;
}

// The seed the search expands first: of the nodes in range that the eyes see, the one of lowest
// F = G + H, the earliest on a tie. Cast in order of F until one is seen, so a search that ends at
// its first pick casts no more; the candidates left (the first pick among them) are those not found
// unseen. -1: none.
int NodePathSearch::FirstSeed(vm::Vector3 own, vm::Vector3 eye, vm::Vector3 goal) {
  candidates_.clear();
  seedsFinite_ = true;
  for (int i : inRange_) {
    const vm::Vector3 p = positions_[i];
    const float f = CalcDist(p, own) + CalcDist(p, goal);
    seedsFinite_ = seedsFinite_ && std::isfinite(f);
    candidates_.push_back({f, i});
  }
  // Most searches settle on the first or second candidate: pick the next cheapest each time rather
  // than sorting them all.
  while (!candidates_.empty()) {
    const auto next = std::min_element(candidates_.begin(), candidates_.end(), Candidate::Before);
    const int index = next->index;
    if (EyeSees(index, eye)) return index;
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
  // A step that offers nothing new (a dead end) backs up to the cheapest node still open, the
  // earliest to have joined on a tie.
  if (currentNode->index < 0) LowestOpen();
  if (currentNode->index < 0) return;
  closed.push_back(currentNode);
  closedOf_[currentNode->index] = 1;
  CloseOpen(currentNode);
  openOf_[currentNode->index] = nullptr;
}

void NodePathSearch::LowestOpen() {
  Node* lowest = nullptr;
  for (Node* node : open)
    if (!lowest ? node->F < std::numeric_limits<float>::infinity() : Node::Before(*node, *lowest)) lowest = node;
  // A waiting seed that would come before it is settled, cheapest first, until one the eyes see is
  // opened (it is then the lowest) or none is left before it.
  while (!pending_.empty()) {
    std::size_t k = 0;
    for (std::size_t j = 1; j < pending_.size(); ++j)
      if (Candidate::Before(pending_[j], pending_[k])) k = j;
    const Candidate c = pending_[k];
    if (lowest && !(c.f < lowest->F || (c.f == lowest->F && static_cast<std::uint32_t>(c.index) < lowest->order))) break;
    Settle(k);
    if (openOf_[c.index]) {
      lowest = openOf_[c.index];
      break;
    }
  }
  if (lowest) currentNode = lowest;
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
  if (pendingOf_[i]) {
    // A waiting seed dearer from the enemy than through C would be taken over by C whether the
    // eyes see it or not: then it needs no cast.
    const std::size_t k = PendingSlot(i);
    if (CalcDist(positions_[i], own_) > c->G + hop)
      Drop(k);
    else
      Settle(k);
  }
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
    node1->parentNode = c;
    node1->G = g;
    node1->F = node1->G + node1->H;
    node1->order = NextOrder();  // queued again at the end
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
