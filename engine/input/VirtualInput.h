#pragma once
// VirtualInput: named axes that on-screen controls publish (the movement stick sets "Horizontal"
// and "Vertical") and game code reads, kept by the running engine's InputSystem. An unknown axis
// reads 0, and setting one that was never registered does nothing.

#include <string_view>

namespace vm {

class VirtualInput {
 public:
  static bool RegisterAxis(std::string_view name);    // false when empty or already there
  static bool UnregisterAxis(std::string_view name);  // false when not there
  static bool AxisExists(std::string_view name);
  static bool SetAxis(std::string_view name, float value);  // false for an unknown axis
  static float GetAxis(std::string_view name);
};

}  // namespace vm
