#include "game/core/EventRelay.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/io/Trace.h"

namespace vaultmire {

vm::Event<EventRelay::CurrentEvent, vm::Transform*, int> EventRelay::EnemyRemoved;
vm::Event<vm::Vector3> EventRelay::ShotHit;
vm::Event<vm::Transform*> EventRelay::CivilianDied;
vm::Event<vm::Transform*, int> EventRelay::EnemyTakingFire;
vm::Event<EventRelay::CurrentEvent, int> EventRelay::EventOccured;

namespace {
std::string_view NameOf(const vm::Transform* t) { return t ? std::string_view(t->object().name()) : std::string_view{}; }
int ValueOf(EventRelay::CurrentEvent e) { return static_cast<int>(e); }
}  // namespace

void EventRelay::RelayEnemyRemoved(CurrentEvent currEvent, vm::Transform* t, int killer) {
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "EnemyRemoved"}, {"currEvent", ValueOf(currEvent)}, {"object", NameOf(t)},
                               {"killer", killer}});
  EnemyRemoved.Raise(currEvent, t, killer);
}

void EventRelay::RelayShotHit(vm::Vector3 p) {
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "ShotHit"}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
  ShotHit.Raise(p);
}

void EventRelay::RelayCivDied(vm::Transform* t) {
  if (vm::Trace::IsOpen()) vm::Trace::Write("relay", {{"name", "CivilianDied"}, {"object", NameOf(t)}});
  CivilianDied.Raise(t);
}

void EventRelay::RelayTakingDamage(vm::Transform* t, int i) {
  if (vm::Trace::IsOpen()) vm::Trace::Write("relay", {{"name", "EnemyTakingFire"}, {"object", NameOf(t)}, {"i", i}});
  EnemyTakingFire.Raise(t, i);
}

void EventRelay::RelayThisEvent(CurrentEvent currEvent, int i) {
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "EventOccured"}, {"currEvent", ValueOf(currEvent)}, {"i", i}});
  EventOccured.Raise(currEvent, i);
}

}  // namespace vaultmire
