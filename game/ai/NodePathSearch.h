#pragma once
// NodePathSearch: an enemy's path search over the level's "node" objects. Bounded best-first: at most
// 20 expansions, each continuing from the cheapest node just reached from the one expanded before.
// Costs are squared distances, so several short hops beat one long one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/StaticLineCast.h"

namespace vm {
class PhysicsWorld;
class SceneObject;
class Transform;
}  // namespace vm

namespace vaultmire {

class NodeVisibility;

class NodePathSearch : public vm::Component {
 public:
  class Node {
   public:
    Node() = default;
    Node(float g, float h, vm::Transform* trans, Node* _parent) { SetParams(g, h, trans, _parent); }
    void SetParams(float g, float h, vm::Transform* trans, Node* _parent);

    float F = 0;
    float H = 0;
    float G = 0;
    vm::Ref<vm::Transform> _trans;
    Node* parentNode = nullptr;
    int index = -1;  // place in `nodes`: what identifies a node, -1 for none
    std::uint32_t order = 0;     // place in the open list's order: seeds by index, then as they join
    std::size_t openSlot = 0;    // where it sits in `open`
    // Cheaper first, then earlier in the open list.
    static bool Before(const Node& a, const Node& b) { return a.F < b.F || (a.F == b.F && a.order < b.order); }
  };

  using Path = std::vector<vm::Ref<vm::Transform>>;

  static constexpr int kMaxExpansions = 20;
  static constexpr int kMaxPathLength = 21;
  static constexpr int kAllocCount = 50;
  static constexpr float kDefaultRange = 35;
  // The objects the search walks between; the nodes' neighbour lists and the enemies find them too.
  static constexpr vm::TagLookup<> kNodes{"node"};

  float range = kDefaultRange;
  int sightMask = 0;  // layer bits that block a line of sight between nodes, enemy and target

  std::vector<vm::Ref<vm::SceneObject>> nodes;
  int nodeCount = 0;
  std::vector<Node*> open;  // in no order: each node's `order` keeps its place
  std::vector<Node*> closed;
  std::vector<Node*> closestNodes;
  Node* currentNode = nullptr;
  Node* node1 = nullptr;
  Node emptyNode;
  Path path;
  vm::Ref<vm::Transform> _transform;
  vm::Vector3 offset{0, 1.5f, 0};
  std::vector<Node> allocNodet;
  int allocLength = kAllocCount - 1;
  int idx = 0;

  // The path in walking order, or nullptr. The list is this component's own and is refilled by its
  // next search.
  const Path* ExecuteAstar(vm::Transform* target);

  void SetLowestFNode();
  void GetClosest(vm::Transform* target);
  bool OpenContains(int i);
  bool ClosedContains(int i) const;
  static float CalcDist(vm::Vector3 a, vm::Vector3 b);

  // Node-to-node sight worked out once per level when every layer of `sightMask` is static scenery; off,
  // every neighbour test casts its line during the search.
  void SetStaticVisibility(bool use) { useStaticVisibility_ = use; }
  // The node-to-node sight table the last search used; none when the lines are cast during the search.
  const NodeVisibility* sightTable() const { return visibility_.get(); }
  static bool MaskIsStatic(int mask);

 protected:
  void OnCreated() override;

 private:
  Node* TakeNode(float g, float h, int nodeIndex, Node* parent);
  Node* OpenSeed(int i, vm::Vector3 own, vm::Vector3 goal);
  Node* OpenNode(float g, float h, int nodeIndex, Node* parent, std::uint32_t order);
  std::uint32_t NextOrder();
  void CloseOpen(Node* node);
  void LowestOpen();
  bool EyeSees(int i, vm::Vector3 eye);
  void KeepOrForgetEyeView(vm::Vector3 eye);
  void Settle(std::size_t pendingIndex);
  int Drop(std::size_t pendingIndex);
  std::size_t PendingSlot(int i) const;
  bool Blocked(vm::Vector3 from, vm::Vector3 to);
  bool NodesSee(int from, int to);
  void ResolveNodes(vm::Vector3 eye);
  void Consider(int i, vm::Vector3 goal);
  void Offer(int i, vm::Vector3 targetPos);
  void BuildPath();
  void EnsureVisibility();
  int FirstSeed(vm::Vector3 own, vm::Vector3 eye, vm::Vector3 goal);
  void AddSeeds(vm::Vector3 own, vm::Vector3 eye, vm::Vector3 goal);

  // Per search, by index in `nodes`: the open entry, whether expanded, the position and transform,
  // whether present.
  std::vector<Node*> openOf_;
  std::vector<char> closedOf_;
  std::vector<vm::Vector3> positions_;
  std::vector<vm::Transform*> transforms_;
  std::vector<char> present_;
  struct Candidate {
    float f;
    int index;
    static bool Before(const Candidate& a, const Candidate& b) { return a.f < b.f || (a.f == b.f && a.index < b.index); }
  };
  std::vector<Candidate> candidates_;
  std::vector<int> inRange_;  // of the eyes, in index order, as ResolveNodes found them
  bool seedsFinite_ = true;   // every seed's F is a number, so the seeds can wait until needed
  // The seeds in range whose view from the eyes is not yet known, and which nodes those are.
  std::vector<Candidate> pending_;
  std::vector<char> pendingOf_;
  std::uint32_t joined_ = 0;  // entries opened or queued again this search, past the seeds
  vm::Vector3 own_, eye_, goal_;
  // The eyes' view of each node (-1 not cast), the node's place when it was cast, and what the view
  // holds for: kept across searches while the eyes stay put, the scenery is unchanged and nothing on
  // the mask moves ("lasting").
  std::vector<signed char> eyeSeen_;
  std::vector<vm::Vector3> eyeSeenAt_;
  struct EyeView {
    vm::Vector3 eye{0, 0, 0};
    const vm::PhysicsWorld* world = nullptr;
    std::uint64_t scenery = 0;
    int mask = 0;
    bool lasting = false;
  };
  EyeView eyeView_;
  std::vector<std::unique_ptr<Node>> extraNodes_;  // past the 50, kept for the next searches
  std::size_t extraUsed_ = 0;
  bool useStaticVisibility_ = true;
  std::shared_ptr<const NodeVisibility> visibility_;
  std::uint64_t visibilityScenery_ = 0;  // the world's scenery version visibility_ was cast at
  // The fast form's casts from the eyes and to the target: the same answers, mostly without casting.
  std::unique_ptr<vm::StaticLineCast> staticCast_;
  vm::PhysicsWorld* world_ = nullptr;  // the running engine's, looked up once a search
};

}  // namespace vaultmire
