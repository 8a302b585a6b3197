/*
 * Keeps named, typed parameters and layer weights, and calls methods by name some time after a
 * parameter changes. Setters go through Intern, skip equal values and hand the old and new value
 * to Changed, which arms or cancels events by setting their due time. OnFrame then sends the calls
 * that have come due. The event strings are parsed by ReadEvents when the component is created,
 * and a due time of -1 marks an event that is not armed.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace vm {
namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

// The parameter's type and value without its name: copying a long name would allocate.
AnimatorParameter ValueOf(const AnimatorParameter& p) {
  AnimatorParameter value;
  value.type = p.type;
  value.floatValue = p.floatValue;
  value.intValue = p.intValue;
  value.boolValue = p.boolValue;
  return value;
}

}  // namespace

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// A parameter of another type counts as absent, so the getters answer 0 or false without a
// warning, where Intern would log one.
const AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == type ? p : nullptr;
}

// The first setter to use a name fixes its type. After SetFloat on "speed", SetInteger on "speed"
// logs a warning and changes nothing.
AnimatorParameter* Animator::Intern(std::string_view name, AnimatorParameterType type) {
  for (AnimatorParameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    Log::Warning("object \"" + object().name() + "\": animator parameter \"" + std::string(name) + "\" is " + TypeName(p.type) +
                 ", not " + TypeName(type));
    return nullptr;
  }
  AnimatorParameter& added = parameters_.emplace_back();
  added.name = name;
  added.type = type;
  return &added;
}

void Animator::SetFloat(std::string_view name, float value) {
  AnimatorParameter* p = Intern(name, AnimatorParameterType::Float);
  // An equal value ends here, with neither an event nor a trace. That includes a newly added
  // parameter set to the value it starts with.
  if (!p || p->floatValue == value) return;
  // Has to be taken before the write, because p points at the stored parameter itself.
  const AnimatorParameter before = ValueOf(*p);
  p->floatValue = value;
  // This only sets due times. The methods run later from OnFrame, so a setter does not call them
  // in the middle of its caller's work.
  Changed(before, *p);
  Trace::Write("animator", {{"object", object().name()}, {"param", name}, {"value", value}});
}

float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Float);
  return p ? p->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  AnimatorParameter* p = Intern(name, AnimatorParameterType::Int);
  if (!p || p->intValue == value) return;
  const AnimatorParameter before = ValueOf(*p);
  p->intValue = value;
  Changed(before, *p);
  Trace::Write("animator", {{"object", object().name()}, {"param", name}, {"value", value}});
}

int Animator::GetInteger(std::string_view name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Int);
  return p ? p->intValue : 0;
}

// Bools and triggers share boolValue and differ by type alone. Setting a trigger that is still set
// returns early, so its events are not armed again until it has been consumed or reset.
void Animator::SetFlag(std::string_view name, AnimatorParameterType type, bool value) {
  AnimatorParameter* p = Intern(name, type);
  if (!p || p->boolValue == value) return;
  const AnimatorParameter before = ValueOf(*p);
  p->boolValue = value;
  Changed(before, *p);
  Trace::Write("animator", {{"object", object().name()}, {"param", name}, {"value", value}});
}

void Animator::SetBool(std::string_view name, bool value) { SetFlag(name, AnimatorParameterType::Bool, value); }

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Bool);
  return p && p->boolValue;
}

void Animator::SetTrigger(std::string_view name) { SetFlag(name, AnimatorParameterType::Trigger, true); }

void Animator::ResetTrigger(std::string_view name) { SetFlag(name, AnimatorParameterType::Trigger, false); }

bool Animator::IsTriggerSet(std::string_view name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger);
  return p && p->boolValue;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  // Asking first means an unknown name is not added, as ResetTrigger alone would do.
  if (!IsTriggerSet(name)) return false;
  ResetTrigger(name);
  return true;
}

// layerCount can come from a scene file, so it is clamped on each read; 0 gives one layer.
int Animator::layers() const { return Clamp(layerCount, 1, kMaxLayers); }

void Animator::EnsureLayers() {
  const auto count = static_cast<std::size_t>(layers());
  if (layerWeights_.size() == count) return;
  // Only the very first fill gives layer 0 full weight. When the count changes later, the layers
  // that remain keep their weights and added ones start at 0.
  const bool fresh = layerWeights_.empty();
  layerWeights_.resize(count, 0.0f);
  if (fresh) layerWeights_[0] = 1.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layers()) {
    Log::Warning("object \"" + object().name() + "\": animator layer " + std::to_string(layer) + " out of range 0.." +
                 std::to_string(layers() - 1));
    return;
  }
  EnsureLayers();
  // NaN is handled apart because it fails every ordered comparison, so clamping could not be
  // relied on to catch it.
  const float clamped = std::isnan(weight) ? 0.0f : Clamp01(weight);
  float& current = layerWeights_[static_cast<std::size_t>(layer)];
  if (current == clamped) return;
  current = clamped;
  Trace::Write("animator", {{"object", object().name()}, {"layer", layer}, {"weight", clamped}});
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layers()) return 0.0f;
  if (static_cast<std::size_t>(layer) < layerWeights_.size()) return layerWeights_[static_cast<std::size_t>(layer)];
  // Gives the same answer EnsureLayers would fill in, 1 for the base layer and 0 for the others,
  // without changing anything from a const method.
  return layer == 0 ? 1.0f : 0.0f;
}

// ---- events ----

void Animator::OnCreated() { ReadEvents(); }

void Animator::ReadEvents() {
  // Starting from an empty list also drops any pending due times. A bad entry is skipped, and the
  // index in its warning is the position in events, not in events_.
  events_.clear();
  for (std::size_t i = 0; i < events.size(); ++i) {
    std::string error;
    if (std::optional<AnimationEvent> e = AnimationEvent::Parse(events[i], &error))
      events_.push_back({std::move(*e), -1});
    else
      Log::Warning("object \"" + object().name() + "\": animator event " + std::to_string(i) + " skipped: " + error);
  }
}

// Comparing the parameter before and after tells a change into the value from one within it, so
// "speed>2" counts once however the speed moves above 2.
void Animator::Changed(const AnimatorParameter& before, const AnimatorParameter& after) {
  // A change made while inactive arms nothing, and enabling the component does not make up for it.
  if (events_.empty() || !isActiveAndEnabled()) return;
  for (ArmedEvent& armed : events_) {
    const AnimationEvent& e = armed.event;
    if (e.parameter != after.name) continue;
    // For "speed>2", going from 1 to 3 arms the event, 3 to 5 leaves its due time alone, and 3 to
    // 1 cancels it.
    const bool held = e.HoldsFor(before), holds = e.HoldsFor(after);
    if (!held && holds)
      armed.due = Time::time() + e.at;
    else if (held && !holds && after.type != AnimatorParameterType::Trigger)
      armed.due = -1;  // a trigger's transition was taken when it was set; consuming it ends nothing
  }
}

void Animator::OnDisabled() {
  // Cancels the repeating events too; they need a new change into their value to start again.
  for (ArmedEvent& armed : events_) armed.due = -1;
}

// A call may change parameters and so arm or cancel others, even later ones in this same pass.
void Animator::OnFrame() {
  for (std::size_t i = 0; i < events_.size(); ++i) {
    ArmedEvent& armed = events_[i];
    // A due time equal to now passes, so an event with "at 0" is called in the next pass of
    // OnFrame.
    if (armed.due < 0 || armed.due > Time::time()) continue;
    // Set before the call, so that whatever the method arms or cancels is not overwritten
    // afterwards. The next time counts from the old due time, not from now: "at 0.6 every 1.2"
    // after a change at 10 is due at 10.6, 11.8 and 13.0, even if frames come late. After a long
    // frame an event still gets one call per pass.
    armed.due = armed.event.every > 0 ? armed.due + armed.event.every : -1;
    const std::string& method = armed.event.method;
    Trace::Write("animationEvent", {{"object", object().name()}, {"call", method}});
    object().SendMessage(method);
    if (!isActiveAndEnabled()) return;  // the call parked or disabled this object
  }
}

}  // namespace vm

using vm::Animator;

// Parameters and layer weights are not scene fields; they come from the setters at run time.
VM_REGISTER_COMPONENT(Animator) {
  c.Field<&Animator::layerCount>("layerCount");
  c.Field<&Animator::events>("events");
}
