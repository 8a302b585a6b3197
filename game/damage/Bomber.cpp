/*
 * Flies the bomber through one attack, from choosing a target to its own removal. The first frame
 * splits the live enemies by the player's facing, picks one and places the plane at a distance
 * from it; only then does onRun_ let the physics steps move it. Each step steers toward lastPos,
 * locks the heading once close, and drops the bombs one after another as the distance ahead
 * shrinks. The third drop sets fired, after which lastPos serves as the exit point and the plane
 * just flies off until its delayed destruction.
 */
#include "game/damage/Bomber.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"
#include "game/damage/AirStrikeBomb.h"
#include "game/damage/Blast.h"
#include "game/levels/LevelController.h"

namespace vaultmire {

namespace {

constexpr vm::SceneLookup<LevelController> kGameManager{"Game Manager"};
constexpr vm::TagLookup<> kPlayer{"Player"};
constexpr float kBlendPerStep = 0.02f;  // the turn blend is lerpSpeed × this, whatever the step

}  // namespace

// Prefers enemies in front and takes the most central one, the one with the smallest summed
// distance to the rest. For three on a line at 0, 2 and 10 the sums are 12, 10 and 18, so the one
// at 2 wins. With none in front it takes a random one from behind, and null if there are none at
// all. The references must be live, as candidates are read without a check; SplitEnemies skips the
// empty ones.
vm::Transform* Bomber::ChooseTarget(const std::vector<vm::Ref<vm::Transform>>& inFront,
                                    const std::vector<vm::Ref<vm::Transform>>& behind) {
  if (inFront.size() == 1) return inFront.front().Get();
  if (inFront.size() > 1) {
    vm::Transform* best = nullptr;
    float minDist = 99999;
    for (const vm::Ref<vm::Transform>& candidate : inFront) {
      float dist = 0;
      for (const vm::Ref<vm::Transform>& other : inFront) dist += vm::Distance(candidate->position(), other->position());
      if (dist < minDist) {
        minDist = dist;
        best = candidate.Get();
      }
    }
    return best;
  }
  if (behind.empty()) return nullptr;
  return behind[static_cast<std::size_t>(vm::Random::Range(0, static_cast<int>(behind.size())))].Get();
}

// The bombs' blasts are made ready with the plane, before the first release.
void Bomber::OnCreated() {
  // An empty slot or a bomb without the component is passed over.
  for (const vm::Ref<vm::SceneObject>& bomb : {bomb1, bomb2, bomb3})
    if (const AirStrikeBomb* b = bomb ? bomb->GetComponent<AirStrikeBomb>() : nullptr) Blast::Prepare(b->explosion);
}

void Bomber::OnFirstFrame() {
  vm::Scene& scene = object().scene();
  level = kGameManager.Get<LevelController>(scene);
  if (const vm::SceneObject* found = kPlayer.First(scene)) player_ = &found->transform();
  SplitEnemies(player_.Get());
  flyTarget = ChooseTarget(infront, back);
  // Also the way out when the level controller was not found, since both lists are then empty.
  if (!flyTarget) {
    Abandon();
    return;
  }
  PlaceOnApproach(*flyTarget);
  lastPos = flyTarget->position();
  // Set last, so no physics step moves the plane before it has a target, a pose and an aim point.
  onRun_ = true;
}

void Bomber::SplitEnemies(const vm::Transform* player) {
  infront.clear();
  back.clear();
  if (!level) return;
  for (const vm::Ref<vm::SceneObject>& enemy : level->enemiesList) {
    if (!enemy) continue;
    vm::Transform& t = enemy->transform();
    // Without a player to face from, every enemy counts as in front.
    const bool ahead = !player || player->InverseTransformPoint(t.position()).z > 0;
    (ahead ? infront : back).emplace_back(&t);
  }
}

// Starts on one of the target's four sides at random, raised by kStartHeight and already facing
// the target, so the approach needs little turning at first.
void Bomber::PlaceOnApproach(const vm::Transform& target) {
  const int side = vm::Random::Range(0, 4);
  const vm::Vector3 along[] = {-target.forward(), target.forward(), -target.right(), target.right()};
  transform().SetPosition(target.position() + vm::Vector3(0, kStartHeight, 0) + along[side] * kStartDistance);
  transform().LookAt(target.position() + upOffset);
  vm::Trace::Write("bomber", {{"phase", "approach"}, {"target", target.object().name()}, {"side", side},
                              {"inFront", static_cast<int>(infront.size())}, {"behind", static_cast<int>(back.size())}});
}

// Being on the level's list is what counts: an enemy taken off it is out of play even if its
// object still exists.
bool Bomber::TargetInPlay() const {
  if (!flyTarget || !level) return false;
  const vm::SceneObject* target = &flyTarget->object();
  const auto& live = level->enemiesList;
  return std::any_of(live.begin(), live.end(), [target](const vm::Ref<vm::SceneObject>& e) { return e == target; });
}

void Bomber::OnPhysicsStep() {
  if (!onRun_) return;  // before its first frame, or without a target
  const float step = vm::Time::fixedDeltaTime();
  vm::Transform& self = transform();
  if (fired) {
    self.SetPosition(self.position() + self.forward() * (speed * step));
    TurnToward(lastPos);
    return;
  }
  // Runs before the check below, so a successful retarget refreshes lastPos in this same step and
  // the target is not marked lost. Once targetLost_ is set, no new target is sought and lastPos
  // keeps the last known position.
  if (!TargetInPlay() && !noRotate && !targetLost_) Retarget();
  if (TargetInPlay()) {
    lastPos = flyTarget->position();
  } else if (!targetLost_) {
    targetLost_ = true;
    vm::Trace::Write("bomber", {{"phase", "targetLost"}});
  }
  self.SetPosition(self.position() + self.forward() * (speed * step));
  if (!noRotate) TurnToward(lastPos + upOffset);
  // Measured after the move and turn, along the plane's own nose; it turns negative once the point
  // has been passed.
  const float d = self.InverseTransformPoint(lastPos).z;  // how far ahead the aim point is
  if (!noRotate && d < kStraightFrom) {
    noRotate = true;
    vm::Trace::Write("bomber", {{"phase", "straight"}});
  }
  // Only one branch runs per step, so the bombs leave in order and at most one per step, even when
  // the distance is already below several thresholds.
  if (!b1dropped) {
    if (d < kFirstRelease) {
      Release(bomb1.Get(), 1);
      b1dropped = true;
    }
  } else if (!b2dropped) {
    if (d < kSecondRelease) {
      Release(bomb2.Get(), 2);
      b2dropped = true;
    }
  } else if (d < kThirdRelease) {
    Leave();
  }
}

// Still turning in, it picks a new target among those left by the same rule; on the bomb run it keeps its line.
void Bomber::Retarget() {
  SplitEnemies(player_.Get());
  vm::Transform* next = ChooseTarget(infront, back);
  if (!next) return;
  flyTarget = next;
  vm::Trace::Write("bomber", {{"phase", "retarget"}, {"target", next->object().name()}});
}

void Bomber::TurnToward(vm::Vector3 point) {
  const vm::Vector3 way = point - transform().position();
  // Almost on top of the point (within 0.001 units) there is no usable direction to look along, so
  // the heading stays.
  if (vm::SqrMagnitude(way) < 1e-6f) return;
  // Closes a fixed share of the remaining angle each step, so the turn eases out. With a lerpSpeed
  // of 2 the share is 0.04: 90 degrees off shrinks by 3.6 in the first step.
  transform().SetRotation(vm::Slerp(transform().rotation(), vm::LookRotation(way), lerpSpeed * kBlendPerStep));
}

void Bomber::Release(vm::SceneObject* bomb, int number) {
  vm::Trace::Write("bomber", {{"phase", "release"}, {"bomb", number}});
  if (!bomb) return;
  bomb->SetActive(true);
  // Detached so that the bomb no longer moves along with the plane.
  bomb->transform().SetParent(nullptr);
}

void Bomber::Leave() {
  fired = true;
  vm::Transform& self = transform();
  // Replaces the target position with a point ahead and above, toward which the fired branch of
  // OnPhysicsStep climbs away.
  lastPos = self.position() + self.forward() * kLeaveAhead + vm::Vector3(0, kLeaveUp, 0);
  Release(bomb3.Get(), 3);
  vm::Trace::Write("bomber", {{"phase", "leaving"}});
  object().scene().Destroy(object(), kGoneAfter);
}

void Bomber::Abandon() {
  vm::Trace::Write("bomber", {{"phase", "noTarget"}});
  object().scene().Destroy(object());
}

void Bomber::OnDestroyed() {
  // Traced only for a plane that dropped its third bomb; an abandoned or interrupted run ends
  // without this entry.
  if (fired) vm::Trace::Write("bomber", {{"phase", "gone"}});
}

}  // namespace vaultmire

using vaultmire::Bomber;

VM_REGISTER_COMPONENT(Bomber) {
  using vm::Need;
  // Both lookups may fail: without a level the run is abandoned, and without a player every enemy
  // counts as in front.
  c.LooksUp(vaultmire::kGameManager, Need::Optional());
  c.LooksUpTagged(vaultmire::kPlayer, Need::Optional());
  c.Field<&Bomber::speed>("speed");
  c.Field<&Bomber::lerpSpeed>("lerpSpeed");
  c.Field<&Bomber::upOffset>("upOffset");
  c.Field<&Bomber::bomb1>("bomb1");
  c.Field<&Bomber::bomb2>("bomb2");
  c.Field<&Bomber::bomb3>("bomb3");
}
