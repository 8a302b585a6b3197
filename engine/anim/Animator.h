#pragma once
// Animator: the named parameters game code sets (speed, "Attack", "Dead") and the per-layer
// weights, which the animation layer reads each frame to pick and blend its states.
//
// A parameter exists from the first time it is set; reading one never set gives 0 / false. Its
// type is fixed by that first set: setting it as another type is refused with a warning.
// Triggers stay set until the animation layer acts on them: it calls ConsumeTrigger(name), which
// clears the trigger and answers whether it was set, so each SetTrigger fires one transition.
//
// Every change is written to the trace (event "animator" with "object", "param", "value"; layer
// weights with "object", "layer", "weight"); setting a value it already has writes nothing.
// Names are kept in a small list, so setting a name seen before allocates nothing.
//
// Events: `events` lists what authored clips would call at set moments (see AnimationEvent for the
// form): a registered method, called by name on this object (as SendMessage calls it) that long
// after a parameter changed to a value. Only changes count, so a value a parameter starts with arms
// nothing; a disabled animator arms nothing and drops what was armed. Each call is traced (event
// "animationEvent" with "object" and "call"). In a scene file:
//   "events": ["Moving at 0.6 every 1.2 call LookForHide", "!m60Shoot at 0 call BlendShootOut"]

#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/core/Component.h"

namespace vm {

class Animator : public Component {
 public:
  static constexpr int kMaxLayers = 16;

  int layerCount = 1;  // used clamped to 1..kMaxLayers; layer 0 starts at weight 1, others at 0
  std::vector<std::string> events;  // read at creation; call ReadEvents after changing it in code

  // Reads `events` afresh, dropping what was armed; a malformed entry is skipped with a warning.
  void ReadEvents();
  // The entries read, in list order.
  std::size_t eventCount() const { return events_.size(); }
  const AnimationEvent& eventAt(std::size_t i) const { return events_[i].event; }

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // Clears the trigger and returns whether it was set: what the animation layer calls.
  bool ConsumeTrigger(std::string_view name);

  // Weights are clamped to 0..1 (NaN counts as 0); an index outside the layers is refused with a
  // warning, and reads as 0.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  int layers() const;

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const AnimatorParameter* FindParameter(std::string_view name) const;

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  struct ArmedEvent {
    AnimationEvent event;
    float due = -1;  // game time of the next call; negative while not armed
  };

  // Arms or cancels the events on `after`'s name, which had the value `before` (kept without its
  // name) until now.
  void Changed(const AnimatorParameter& before, const AnimatorParameter& after);

  // The parameter of that name and type, created if new; nullptr (with a warning) if the name
  // already has another type.
  AnimatorParameter* Intern(std::string_view name, AnimatorParameterType type);
  const AnimatorParameter* Find(std::string_view name, AnimatorParameterType type) const;
  void SetFlag(std::string_view name, AnimatorParameterType type, bool value);
  void EnsureLayers();

  std::vector<AnimatorParameter> parameters_;
  std::vector<float> layerWeights_;
  std::vector<ArmedEvent> events_;
};

}  // namespace vm
