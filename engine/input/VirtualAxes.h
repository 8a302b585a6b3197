#pragma once
// Named axes that on-screen controls publish and game code reads, such as a movement stick's
// "Horizontal" and "Vertical". A handful of axes at most, so a flat list beats a map.

#include <string>
#include <string_view>
#include <vector>

namespace vm {

class VirtualAxes {
 public:
  // False when the name is empty or already registered.
  bool Register(std::string_view name);
  // False when there was no such axis.
  bool Unregister(std::string_view name);
  bool Contains(std::string_view name) const;
  // False (nothing stored) for an unknown axis; a value that is not finite is stored as 0.
  bool Set(std::string_view name, float value);
  // 0 for an unknown axis.
  float Get(std::string_view name) const;
  void Clear() { axes_.clear(); }

 private:
  struct Axis {
    std::string name;
    float value = 0;
  };
  Axis* Find(std::string_view name);
  const Axis* Find(std::string_view name) const;

  std::vector<Axis> axes_;
};

}  // namespace vm
