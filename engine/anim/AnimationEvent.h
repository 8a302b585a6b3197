#pragma once
// AnimationEvent: one entry of an animator's event list, a registered method called by name some time
// after a parameter changed to a value. It is what an authored clip's event would be: the clip
// plays while the parameter says so, and the event sits that far into it.
//
// Written in a scene file as one string, `<change> at <seconds> [every <seconds>] call <Method>`:
//   "Moving at 0.6 every 1.2 call LookForHide"   bool "Moving" turned true (or trigger "Moving" set)
//   "!m60Shoot at 0 call BlendShootOut"           bool "m60Shoot" turned false
//   "speed>2.5 at 0.1 call Pant"                  float or int "speed" went above 2.5 (also `<`, `=`)
// The count starts at the change; a change back before the time is up cancels the call (the clip was
// left), except for a trigger, whose transition has been taken once set. With `every`, the call comes
// again at that period for as long as the value holds.

#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorParameter.h"

namespace vm {

struct AnimationEvent {
  enum class Test { IsTrue, IsFalse, Above, Below, Equals };

  std::string parameter;
  Test test = Test::IsTrue;
  float value = 0;     // what Above, Below and Equals compare with
  float at = 0;        // seconds after the change
  float every = 0;     // 0: once per change
  std::string method;  // the registered method called by name on the animator's object

  // The entry, or nullopt with `error` saying what is wrong with it.
  static std::optional<AnimationEvent> Parse(std::string_view text, std::string* error = nullptr);

  // Whether the parameter's value satisfies the test; a parameter of the wrong type never does.
  bool HoldsFor(const AnimatorParameter& p) const;
};

}  // namespace vm
