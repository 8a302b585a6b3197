/*
 * Keeps a flat list of named values that the methods reach through one linear search, comparing
 * names exactly, case included. An axis has to be registered before Set can store to it, and it
 * starts at 0.
 */
#include "engine/input/VirtualAxes.h"

#include <algorithm>
#include <cmath>

namespace vm {

bool VirtualAxes::Register(std::string_view name) {
  if (name.empty() || Find(name)) return false;
  // Growing the list may move its axes, so a pointer from Find must not be kept across this call.
  axes_.push_back({std::string(name), 0.0f});
  return true;
}

bool VirtualAxes::Unregister(std::string_view name) {
  return std::erase_if(axes_, [name](const Axis& a) { return a.name == name; }) > 0;
}

bool VirtualAxes::Contains(std::string_view name) const { return Find(name) != nullptr; }

bool VirtualAxes::Set(std::string_view name, float value) {
  Axis* axis = Find(name);
  if (!axis) return false;
  axis->value = std::isfinite(value) ? value : 0.0f;
  return true;
}

float VirtualAxes::Get(std::string_view name) const {
  const Axis* axis = Find(name);
  return axis ? axis->value : 0.0f;
}

VirtualAxes::Axis* VirtualAxes::Find(std::string_view name) {
  for (Axis& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

const VirtualAxes::Axis* VirtualAxes::Find(std::string_view name) const {
  return const_cast<VirtualAxes*>(this)->Find(name);
}

}  // namespace vm
