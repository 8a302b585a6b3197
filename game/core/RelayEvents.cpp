/*
 * Defines the static game events and the functions that raise them. Each relay function first
 * writes a trace record, if a trace is open, and then raises its event with the same arguments, so
 * the record comes before anything the listeners write.
 */
#include "game/core/RelayEvents.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/io/Trace.h"

namespace vaultmire {

vm::Event<RelayEvents::CurrentEvent, vm::Transform*, int> RelayEvents::EnemyRemoved;
vm::Event<vm::Vector3> RelayEvents::ShotHit;
vm::Event<vm::Transform*> RelayEvents::CivilianDied;
vm::Event<vm::Transform*, int> RelayEvents::EnemyTakingFire;
vm::Event<RelayEvents::CurrentEvent, int> RelayEvents::EventOccured;

namespace {
// A null transform gives an empty name, so an event without an object can still be traced.
std::string_view NameOf(const vm::Transform* t) { return t ? std::string_view(t->object().name()) : std::string_view{}; }
// Records hold the enumerator's number, so renumbering the enum changes what a trace means.
int ValueOf(RelayEvents::CurrentEvent e) { return static_cast<int>(e); }
}  // namespace

void RelayEvents::RelayEnemyRemoved(CurrentEvent currEvent, vm::Transform* t, int killer) {
  // The check saves building the fields when nothing is recorded; the event is raised either way.
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "EnemyRemoved"}, {"currEvent", ValueOf(currEvent)}, {"object", NameOf(t)},
                               {"killer", killer}});
  EnemyRemoved.Raise(currEvent, t, killer);
}

void RelayEvents::RelayShotHit(vm::Vector3 p) {
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "ShotHit"}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
  ShotHit.Raise(p);
}

void RelayEvents::RelayCivDied(vm::Transform* t) {
  if (vm::Trace::IsOpen()) vm::Trace::Write("relay", {{"name", "CivilianDied"}, {"object", NameOf(t)}});
  CivilianDied.Raise(t);
}

void RelayEvents::RelayTakingDamage(vm::Transform* t, int i) {
  // The record carries the name of the event, not that of this function.
  if (vm::Trace::IsOpen()) vm::Trace::Write("relay", {{"name", "EnemyTakingFire"}, {"object", NameOf(t)}, {"i", i}});
  EnemyTakingFire.Raise(t, i);
}

void RelayEvents::RelayThisEvent(CurrentEvent currEvent, int i) {
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "EventOccured"}, {"currEvent", ValueOf(currEvent)}, {"i", i}});
  EventOccured.Raise(currEvent, i);
}

}  // namespace vaultmire
