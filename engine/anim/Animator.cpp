#include "engine/anim/Animator.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "engine/math/Scalar.h"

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

}  // namespace

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == type ? p : nullptr;
}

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
  if (!p || p->floatValue == value) return;
  p->floatValue = value;
  Trace::Write("animator", {{"object", object().name()}, {"param", name}, {"value", value}});
}

float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Float);
  return p ? p->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  AnimatorParameter* p = Intern(name, AnimatorParameterType::Int);
  if (!p || p->intValue == value) return;
  p->intValue = value;
  Trace::Write("animator", {{"object", object().name()}, {"param", name}, {"value", value}});
}

int Animator::GetInteger(std::string_view name) const {
  const AnimatorParameter* p = Find(name, AnimatorParameterType::Int);
  return p ? p->intValue : 0;
}

void Animator::SetFlag(std::string_view name, AnimatorParameterType type, bool value) {
  AnimatorParameter* p = Intern(name, type);
  if (!p || p->boolValue == value) return;
  p->boolValue = value;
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
  if (!IsTriggerSet(name)) return false;
  ResetTrigger(name);
  return true;
}

int Animator::layers() const { return Clamp(layerCount, 1, kMaxLayers); }

void Animator::EnsureLayers() {
  const auto count = static_cast<std::size_t>(layers());
  if (layerWeights_.size() == count) return;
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
  const float clamped = std::isnan(weight) ? 0.0f : Clamp01(weight);
  float& current = layerWeights_[static_cast<std::size_t>(layer)];
  if (current == clamped) return;
  current = clamped;
  Trace::Write("animator", {{"object", object().name()}, {"layer", layer}, {"weight", clamped}});
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layers()) return 0.0f;
  if (static_cast<std::size_t>(layer) < layerWeights_.size()) return layerWeights_[static_cast<std::size_t>(layer)];
  return layer == 0 ? 1.0f : 0.0f;
}

}  // namespace vm

using vm::Animator;

VM_REGISTER_COMPONENT(Animator) { c.Field<&Animator::layerCount>("layerCount"); }
