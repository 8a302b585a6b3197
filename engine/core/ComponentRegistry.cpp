/*
 * Keeps the process-wide tables from class names and C++ types to ClassInfo, and from enum types
 * to their names. Registration blocks fill them through Register and RegisterEnumNames, and
 * readers then look classes up by name or type. Searches within a ClassInfo start at the class and
 * climb through Base, so a derived class's entry is found ahead of its base's. The ArgTraits
 * readers at the end turn a call's argument into the method's parameter type, or refuse it.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <map>
#include <typeindex>

namespace vm {
namespace {

struct Registry {
  std::deque<ClassInfo> classes;  // stable addresses
  // std::less<> lets a string_view be looked up without building a std::string.
  std::map<std::string, ClassInfo*, std::less<>> byName;
  std::map<std::type_index, ClassInfo*> byType;
  std::map<std::type_index, EnumNames> enums;
};

Registry& GetRegistry() {
  // Built on first use, so registrars that run during static initialization find it ready whatever
  // order their files start in.
  static auto* registry = new Registry();  // filled by registrars (static or on demand), read until exit
  return *registry;
}

}  // namespace

// Returns a pointer so that an unknown name (nullptr) differs from a name whose value is 0. It
// points into entries and lasts only as long as they are left unchanged.
const int* EnumNames::ValueOf(std::string_view name) const {
  for (const auto& [n, v] : entries)
    if (n == name) return &v;
  return nullptr;
}

bool EnumNames::Contains(int value) const {
  return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.second == value; });
}

const EnumNames* FindEnumNames(const std::type_info& type) {
  auto& enums = GetRegistry().enums;
  auto it = enums.find(type);
  return it == enums.end() ? nullptr : &it->second;
}

// A second call for the same enum replaces its names as a whole; the two sets are not merged.
void RegisterEnumNames(const std::type_info& type, EnumNames names) { GetRegistry().enums[type] = std::move(names); }

std::string FieldTypeName(const FieldType& type) {
  std::string name;
  switch (type.kind) {
    case FieldKind::Bool: name = "bool"; break;
    case FieldKind::Int: name = "int"; break;
    case FieldKind::Float: name = "float"; break;
    case FieldKind::String: name = "string"; break;
    case FieldKind::Vector2: name = "vector2"; break;
    case FieldKind::Vector3: name = "vector3"; break;
    case FieldKind::Color: name = "colour"; break;
    case FieldKind::Quaternion: name = "rotation"; break;
    case FieldKind::Enum: name = "enum"; break;
    case FieldKind::Object: name = "object reference"; break;
    case FieldKind::Component: {
      // The class may not be registered, or not yet; the wording then falls back to the general
      // one.
      const ClassInfo* target = type.componentType ? ComponentRegistry::Find(*type.componentType) : nullptr;
      name = target ? "\"" + target->name + "\" reference" : "component reference";
      break;
    }
    case FieldKind::Template: name = "template"; break;
    case FieldKind::Binding: name = "method binding"; break;
  }
  // A list has its element's kind plus isList, so a std::vector<int> field reads "list of int".
  return type.isList ? "list of " + name : name;
}

// Resolved by type on each call, so a base may be registered after its derived class. An
// unregistered base ends the climb as if there were none.
const ClassInfo* ClassInfo::Base() const { return baseType ? ComponentRegistry::Find(*baseType) : nullptr; }

const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
  for (const ClassInfo* c = this; c; c = c->Base())
    for (const FieldInfo& f : c->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

// Fields set inside an array entry are registered without a member identity, so a search for a
// real identity passes over them.
const FieldInfo* ClassInfo::FindFieldOf(const void* member) const {
  for (const ClassInfo* c = this; c; c = c->Base())
    for (const FieldInfo& f : c->fields)
      if (f.member == member) return &f;
  return nullptr;
}

std::vector<const LookupInfo*> ClassInfo::AllLookups() const {
  std::vector<const LookupInfo*> out;
  for (const ClassInfo* c = this; c; c = c->Base())
    for (const LookupInfo& l : c->lookups) out.push_back(&l);
  return out;
}

std::string LookupInfo::AnchorName() const {
  const ClassInfo* owner = anchorClass.type ? ComponentRegistry::Find(*anchorClass.type) : nullptr;
  if (!owner) return "an unregistered class's field";
  const FieldInfo* field = owner->FindFieldOf(anchorMember);
  return owner->name + "." + (field ? field->name : "(an unregistered field)");
}

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName) const {
  for (const ClassInfo* c = this; c; c = c->Base())
    for (const MethodInfo& m : c->methods)
      if (m.name == methodName) return &m;
  return nullptr;
}

const MethodInfo* ClassInfo::FindMethodOf(const void* member) const {
  for (const ClassInfo* c = this; c; c = c->Base())
    for (const MethodInfo& m : c->methods)
      if (m.member == member) return &m;
  return nullptr;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->Base())
    if (c == &other) return true;
  return false;
}

// The returned reference stays valid as more classes register, so the caller can go on filling it
// in. A repeated name or type points its map entry at the newest ClassInfo, while the earlier one
// stays in classes and is still listed by All.
ClassInfo& ComponentRegistry::Register(std::string name, const std::type_info& type) {
  Registry& r = GetRegistry();
  ClassInfo& info = r.classes.emplace_back();
  info.name = std::move(name);
  info.type = &type;
  r.byName[info.name] = &info;
  r.byType[type] = &info;
  return info;
}

const ClassInfo* ComponentRegistry::Find(std::string_view name) {
  auto& byName = GetRegistry().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

const ClassInfo* ComponentRegistry::Find(const std::type_info& type) {
  auto& byType = GetRegistry().byType;
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ComponentRegistry::All() {
  std::vector<const ClassInfo*> out;
  for (const ClassInfo& c : GetRegistry().classes) out.push_back(&c);
  return out;
}

const ClassInfo* FindClassInfo(const std::type_info& type) { return ComponentRegistry::Find(type); }

// Numbers convert between the numeric kinds the way a designer would expect; text never becomes a number.
bool ArgTraits<bool>::Read(const MethodArg& a, bool& out) {
  switch (a.kind) {
    case ArgKind::Bool: out = a.b; return true;
    case ArgKind::Int: out = a.i != 0; return true;
    default: return false;
  }
}

bool ArgTraits<int>::Read(const MethodArg& a, int& out) {
  switch (a.kind) {
    case ArgKind::Int: out = a.i; return true;
    case ArgKind::Bool: out = a.b ? 1 : 0; return true;
    case ArgKind::Float:
      // Both limits are exact floats. 2147483648 is one past the largest int, hence >=, while
      // -2147483648 still fits, hence <. Casting a value outside them, or NaN, would be undefined
      // behaviour.
      if (!std::isfinite(a.f) || a.f >= 2147483648.0f || a.f < -2147483648.0f) return false;
      // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
      out = static_cast<int>(a.f);
      return true;
    default: return false;
  }
}

bool ArgTraits<float>::Read(const MethodArg& a, float& out) {
  switch (a.kind) {
    case ArgKind::Float: out = a.f; return true;
    // Past 16777216 a float cannot hold every int, so 16777217 arrives as 16777216.
    case ArgKind::Int: out = static_cast<float>(a.i); return true;
    default: return false;
  }
}

bool ArgTraits<std::string>::Read(const MethodArg& a, std::string& out) {
  if (a.kind != ArgKind::String) return false;
  out = std::string(a.s);
  return true;
}

}  // namespace vm
