#pragma once
// One named animator parameter and its current value.

#include <string>

namespace vm {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float floatValue = 0;
  int intValue = 0;
  bool boolValue = false;  // a trigger's "set" state too
};

}  // namespace vm
