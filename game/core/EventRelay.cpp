/*
 * Raises the game's events on the running engine's hub. Each Relay function first writes a trace
 * record if a trace is open, then raises its event, so the record comes before anything the
 * subscribers trace in response. Testing for an open trace first avoids building a record that
 * nobody will read.
 */
#include "game/core/EventRelay.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Trace.h"

namespace vaultmire {

namespace {
// A null transform gives an empty name, so a relay without an object can still be traced.
std::string_view NameOf(const vm::Transform* t) { return t ? std::string_view(t->object().name()) : std::string_view{}; }
int ValueOf(EventRelay::CurrentEvent e) { return static_cast<int>(e); }
}  // namespace

EventRelay& EventRelay::Current() { return vm::Engine::Current().GetOrCreateModule<EventRelay>(); }

// The killer code is passed on undecoded: a head shot by the player arrives as 11.
void EventRelay::RelayEnemyRemoved(CurrentEvent currEvent, vm::Transform* t, int killer) {
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "EnemyRemoved"}, {"currEvent", ValueOf(currEvent)}, {"object", NameOf(t)},
                               {"killer", killer}});
  Current().EnemyRemoved.Raise(currEvent, t, killer);
}

void EventRelay::RelayShotHit(vm::Vector3 p) {
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "ShotHit"}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
  Current().ShotHit.Raise(p);
}

void EventRelay::RelayCivDied(vm::Transform* t) {
  if (vm::Trace::IsOpen()) vm::Trace::Write("relay", {{"name", "CivilianDied"}, {"object", NameOf(t)}});
  Current().CivilianDied.Raise(t);
}

void EventRelay::RelayTakingDamage(vm::Transform* t, int i) {
  if (vm::Trace::IsOpen()) vm::Trace::Write("relay", {{"name", "EnemyTakingFire"}, {"object", NameOf(t)}, {"i", i}});
  Current().EnemyTakingFire.Raise(t, i);
}

void EventRelay::RelayThisEvent(CurrentEvent currEvent, int i) {
  if (vm::Trace::IsOpen())
    vm::Trace::Write("relay", {{"name", "EventOccured"}, {"currEvent", ValueOf(currEvent)}, {"i", i}});
  Current().EventOccured.Raise(currEvent, i);
}

}  // namespace vaultmire
