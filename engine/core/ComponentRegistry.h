#pragma once
// The component registry: each component class registers, in one block beside its definition, its
// type name, its editor-set fields (for scene files) and its named methods (for calls by name,
// messages and scene bindings). Scene loading, CallLater, SendMessage and the content checker all
// read it, so each name exists once.
//
//   VM_REGISTER_COMPONENT(Spinner) {
//     c.Field<&Spinner::speed>("speed");
//     c.Method<&Spinner::Stop>("Stop");
//     c.Routine<&Spinner::Wobble>("Wobble");
//     c.LooksUp(kPivot, vm::Need::Required());  // constexpr vm::SceneLookup<> kPivot{"Pivot"}
//   }
//
// The objects a class finds by name or tag are declared with the constants its code finds them
// through (Lookup.h): c.LooksUp (a name or path in the scene), c.LooksUpTagged, c.LooksUpChild
// (below the component's own object) and c.LooksUpUnder<&Other::field> (below the object a field
// holds). The content checker reads them; play does not.
//
// A class that only some runs may know is registered when asked instead of at program start:
// VM_REGISTER_COMPONENT_ON_DEMAND(Spinner, RegisterSpinner) { ... } defines `void RegisterSpinner()`,
// which registers the class on its first call and does nothing after. Until then a scene naming it
// fails to load as naming an unknown type.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/FieldValue.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/core/TypedMethod.h"

namespace vm {

class Component;
class Routine;
class SceneObject;
class Transform;
class ObjectTemplate;

// ---- fields -------------------------------------------------------------------------------------

enum class FieldKind { Bool, Int, Float, String, Vector2, Vector3, Color, Quaternion, Enum, Object, Component, Template, Binding };

struct EnumNames {
  std::vector<std::pair<std::string, int>> entries;
  const int* ValueOf(std::string_view name) const;
  bool Contains(int value) const;
};

struct FieldType {
  FieldKind kind = FieldKind::Int;
  bool isList = false;
  const std::type_info* enumType = nullptr;   // Enum: names come from the enum registry
  const std::type_info* componentType = nullptr;  // Component: the referenced class
  // Component: the first component of the referenced class on an object, or nullptr.
  Component* (*pick)(const SceneObject&) = nullptr;
};

struct FieldInfo {
  std::string name;
  FieldType type;
  // Writes a resolved value (already checked against `type`) into the component's member.
  void (*assign)(Component&, const FieldValue&) = nullptr;
  const void* member = nullptr;  // the member's identity: &kMemberIdentity<&Class::member>
};

// One address per member pointer, the same in every translation unit.
template <auto Member>
inline constexpr char kMemberIdentity = 0;

const EnumNames* FindEnumNames(const std::type_info& type);
void RegisterEnumNames(const std::type_info& type, EnumNames names);
std::string FieldTypeName(const FieldType& type);

// ---- methods ------------------------------------------------------------------------------------

enum class ArgKind { None, Bool, Int, Float, String };

// The one optional argument of a method called by name.
struct MethodArg {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string_view s;

  static MethodArg None() { return {}; }
  static MethodArg Bool(bool v) { MethodArg a; a.kind = ArgKind::Bool; a.b = v; return a; }
  static MethodArg Int(int v) { MethodArg a; a.kind = ArgKind::Int; a.i = v; return a; }
  static MethodArg Float(float v) { MethodArg a; a.kind = ArgKind::Float; a.f = v; return a; }
  static MethodArg String(std::string_view v) { MethodArg a; a.kind = ArgKind::String; a.s = v; return a; }
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Plain method: calls it; false (nothing called) when the argument cannot become the parameter.
  bool (*invoke)(Component&, const MethodArg&) = nullptr;
  // Routine method: makes the routine (not yet started); nullptr for plain methods.
  bool (*makeRoutine)(Component&, const MethodArg&, Routine& out) = nullptr;
  const void* member = nullptr;  // MemberKey of the member pointer registered, for typed calls
};

// ---- lookups ------------------------------------------------------------------------------------

// A component class that an object is asked to carry.
struct ComponentClass {
  const std::type_info* type = nullptr;  // nullptr: none asked for
  // The object's first component of the class (a subclass counts), as GetComponent finds it.
  Component* (*pick)(const SceneObject&) = nullptr;

  template <class C>
  static ComponentClass Of() { return {&typeid(C), &PickOn<C>}; }
  template <class C>
  static Component* PickOn(const SceneObject& o);
};

// Whether content must hold a looked-up object. Optional ones the code skips when they are missing.
struct Need {
  bool required = false;
  // When set, required only where the component's object also carries this class: the game
  // manager's level-end objects are needed beside a level script, not in the menu.
  ComponentClass beside;

  static Need Required() { return {true, {}}; }
  static Need Optional() { return {false, {}}; }
  template <class C>
  static Need RequiredBeside() { return {true, ComponentClass::Of<C>()}; }
};

struct LookupInfo {
  LookupKind kind = LookupKind::Scene;
  std::string name;  // the object's name or path, or the tag
  Need need;
  std::vector<ComponentClass> carried;  // components the object must carry
  // Child and Descendant: where the search starts. Without an anchor class, the component's own
  // object; with one, the object a field of that class holds, read from the component itself when
  // it is one, else from the scene's first component of that class.
  ComponentClass anchorClass;
  const void* anchorMember = nullptr;                    // the field, as FieldInfo::member
  SceneObject* (*anchorOf)(const Component&) = nullptr;  // reads it from a component of that class

  // "ButtonsHandler.completeMenu": the anchor as the registry names it.
  std::string AnchorName() const;
};

// ---- classes ------------------------------------------------------------------------------------

struct ClassInfo {
  std::string name;
  const std::type_info* type = nullptr;
  const std::type_info* baseType = nullptr;  // a registered base class, or nullptr
  std::unique_ptr<Component> (*create)() = nullptr;  // nullptr for abstract classes
  std::deque<FieldInfo> fields;    // deques: entries keep their address while others are added
  std::deque<MethodInfo> methods;
  std::deque<LookupInfo> lookups;

  const ClassInfo* Base() const;
  // Own entries first, then the base class's.
  const FieldInfo* FindField(std::string_view fieldName) const;
  const FieldInfo* FindFieldOf(const void* member) const;  // by FieldInfo::member
  const MethodInfo* FindMethod(std::string_view methodName) const;
  // The first entry registered for a member pointer (its MemberKey), in the same order.
  const MethodInfo* FindMethodOf(const void* member) const;
  std::vector<const LookupInfo*> AllLookups() const;
  bool IsA(const ClassInfo& other) const;
};

class ComponentRegistry {
 public:
  static ClassInfo& Register(std::string name, const std::type_info& type);
  static const ClassInfo* Find(std::string_view name);
  static const ClassInfo* Find(const std::type_info& type);
  static std::vector<const ClassInfo*> All();
};

// ---- how member types map to field kinds ---------------------------------------------------------

template <class T>
struct FieldTraits;

template <class T>
concept RegisteredFieldType = requires { FieldTraits<T>::Type(); };

template <> struct FieldTraits<bool> {
  static FieldType Type() { return {FieldKind::Bool}; }
  static void Write(bool& m, const FieldValue& v) { m = std::get<bool>(v.data); }
};
template <> struct FieldTraits<int> {
  static FieldType Type() { return {FieldKind::Int}; }
  static void Write(int& m, const FieldValue& v) { m = std::get<int>(v.data); }
};
template <> struct FieldTraits<float> {
  static FieldType Type() { return {FieldKind::Float}; }
  static void Write(float& m, const FieldValue& v) { m = std::get<float>(v.data); }
};
template <> struct FieldTraits<std::string> {
  static FieldType Type() { return {FieldKind::String}; }
  static void Write(std::string& m, const FieldValue& v) { m = std::get<std::string>(v.data); }
};
template <> struct FieldTraits<Vector2> {
  static FieldType Type() { return {FieldKind::Vector2}; }
  static void Write(Vector2& m, const FieldValue& v) { m = std::get<Vector2>(v.data); }
};
template <> struct FieldTraits<Vector3> {
  static FieldType Type() { return {FieldKind::Vector3}; }
  static void Write(Vector3& m, const FieldValue& v) { m = std::get<Vector3>(v.data); }
};
template <> struct FieldTraits<Color> {
  static FieldType Type() { return {FieldKind::Color}; }
  static void Write(Color& m, const FieldValue& v) { m = std::get<Color>(v.data); }
};
template <> struct FieldTraits<Quaternion> {
  static FieldType Type() { return {FieldKind::Quaternion}; }
  static void Write(Quaternion& m, const FieldValue& v) { m = std::get<Quaternion>(v.data); }
};
template <class E>
  requires std::is_enum_v<E>
struct FieldTraits<E> {
  static FieldType Type() { FieldType t{FieldKind::Enum}; t.enumType = &typeid(E); return t; }
  static void Write(E& m, const FieldValue& v) { m = static_cast<E>(std::get<int>(v.data)); }
};
template <> struct FieldTraits<Ref<SceneObject>> {
  static FieldType Type() { return {FieldKind::Object}; }
  static void Write(Ref<SceneObject>& m, const FieldValue& v) { m = Ref<SceneObject>(std::get<SceneObject*>(v.data)); }
};
template <class C>
  requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
  static Component* Pick(const SceneObject& o);
  static FieldType Type() {
    FieldType t{FieldKind::Component};
    t.componentType = &typeid(C);
    t.pick = &Pick;
    return t;
  }
  static void Write(Ref<C>& m, const FieldValue& v) { m = Ref<C>(dynamic_cast<C*>(std::get<Component*>(v.data))); }
};
template <> struct FieldTraits<const ObjectTemplate*> {
  static FieldType Type() { return {FieldKind::Template}; }
  static void Write(const ObjectTemplate*& m, const FieldValue& v) { m = std::get<const ObjectTemplate*>(v.data); }
};
template <class T>
struct FieldTraits<std::vector<T>> {
  static FieldType Type() { FieldType t = FieldTraits<T>::Type(); t.isList = true; return t; }
  static void Write(std::vector<T>& m, const FieldValue& v) {
    const auto& list = std::get<FieldValue::List>(v.data);
    m.clear();
    m.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) FieldTraits<T>::Write(m[i], list[i]);
  }
};

// ---- how method parameters map to arguments -----------------------------------------------------

template <class P>
struct ArgTraits;
template <> struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool Read(const MethodArg& a, bool& out);
};
template <> struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static bool Read(const MethodArg& a, int& out);
};
template <> struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static bool Read(const MethodArg& a, float& out);
};
template <> struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static bool Read(const MethodArg& a, std::string& out);
};

template <class M>
struct MemberFunction;
template <class C, class R>
struct MemberFunction<R (C::*)()> {
  using Class = C;
  using Result = R;
  using Param = void;
};
template <class C, class R, class P>
struct MemberFunction<R (C::*)(P)> {
  using Class = C;
  using Result = R;
  using Param = std::remove_cvref_t<P>;
};

template <class M>
struct MemberField;
template <class C, class T>
struct MemberField<T C::*> {
  using Class = C;
  using Type = T;
};

// ---- the registration block ----------------------------------------------------------------------

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <auto Member>
  ClassBuilder& Field(std::string name) {
    using T = typename MemberField<decltype(Member)>::Type;
    static_assert(RegisteredFieldType<T>, "this member type cannot be set from a scene file");
    info_.fields.push_back({std::move(name), FieldTraits<T>::Type(), &AssignField<Member>, &kMemberIdentity<Member>});
    return *this;
  }

  // A member of one entry of an array member, for what a class keeps per kind of thing (per gun, per
  // slot) while scene files set each entry under its own name:
  //   c.Field<&Player::guns, Gun::pistol, &Player::GunState::clip>("pistolAmmo");
  template <auto Array, auto Index, auto Member>
  ClassBuilder& Field(std::string name) {
    using A = typename MemberField<decltype(Array)>::Type;
    using T = typename MemberField<decltype(Member)>::Type;
    static_assert(static_cast<std::size_t>(Index) < std::tuple_size_v<A>, "the entry is past the array's end");
    static_assert(RegisteredFieldType<T>, "this member type cannot be set from a scene file");
    info_.fields.push_back({std::move(name), FieldTraits<T>::Type(), &AssignEntryField<Array, Index, Member>});
    return *this;
  }

  // Names for an enumeration used by fields (in this class or any other).
  template <class E>
  ClassBuilder& Enum(std::vector<std::pair<std::string, int>> names) {
    RegisterEnumNames(typeid(E), EnumNames{std::move(names)});
    return *this;
  }

  template <class Base>
  ClassBuilder& BaseClass() {
    static_assert(std::is_base_of_v<Base, C>);
    info_.baseType = &typeid(Base);
    return *this;
  }

  template <auto M>
  ClassBuilder& Method(std::string name) {
    using F = MemberFunction<decltype(M)>;
    MethodInfo m{std::move(name)};
    if constexpr (!std::is_void_v<typename F::Param>) m.arg = ArgTraits<typename F::Param>::kind;
    m.invoke = &InvokeMethod<M>;
    m.member = MemberKey<M>();
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <auto M>
  ClassBuilder& Routine(std::string name) {
    using F = MemberFunction<decltype(M)>;
    MethodInfo m{std::move(name)};
    if constexpr (!std::is_void_v<typename F::Param>) m.arg = ArgTraits<typename F::Param>::kind;
    m.makeRoutine = &MakeRoutine<M>;
    m.member = MemberKey<M>();
    info_.methods.push_back(std::move(m));
    return *this;
  }

  // ---- lookups: see Lookup.h ----
  template <class... Carried>
  ClassBuilder& LooksUp(const SceneLookup<Carried...>& lookup, Need need) {
    AddLookup(lookup, need);
    return *this;
  }

  template <class... Carried>
  ClassBuilder& LooksUpTagged(const TagLookup<Carried...>& lookup, Need need) {
    AddLookup(lookup, need);
    return *this;
  }

  // Below the component's own object.
  template <LookupKind Kind, class... Carried>
    requires(Kind == LookupKind::Child || Kind == LookupKind::Descendant)
  ClassBuilder& LooksUpChild(const Lookup<Kind, Carried...>& lookup, Need need) {
    AddLookup(lookup, need);
    return *this;
  }

  // Below the object a registered Ref<SceneObject> field holds, of this class or another.
  template <auto AnchorField, LookupKind Kind, class... Carried>
    requires(Kind == LookupKind::Child || Kind == LookupKind::Descendant)
  ClassBuilder& LooksUpUnder(const Lookup<Kind, Carried...>& lookup, Need need) {
    using F = MemberField<decltype(AnchorField)>;
    static_assert(std::is_same_v<typename F::Type, Ref<SceneObject>>, "a lookup starts below an object field");
    LookupInfo& info = AddLookup(lookup, need);
    info.anchorClass = ComponentClass::Of<typename F::Class>();
    info.anchorMember = &kMemberIdentity<AnchorField>;
    info.anchorOf = &ReadAnchor<AnchorField>;
    return *this;
  }

 private:
  template <LookupKind Kind, class... Carried>
  LookupInfo& AddLookup(const Lookup<Kind, Carried...>& lookup, Need need) {
    LookupInfo& info = info_.lookups.emplace_back();
    info.kind = Kind;
    info.name = std::string(lookup.name());
    info.need = need;
    info.carried = {ComponentClass::Of<Carried>()...};
    return info;
  }

  template <auto AnchorField>
  static SceneObject* ReadAnchor(const Component& c) {
    using F = MemberField<decltype(AnchorField)>;
    return (static_cast<const typename F::Class&>(c).*AnchorField).Get();
  }

  template <auto Member>
  static void AssignField(Component& c, const FieldValue& v) {
    using T = typename MemberField<decltype(Member)>::Type;
    FieldTraits<T>::Write(static_cast<C&>(c).*Member, v);
  }

  template <auto Array, auto Index, auto Member>
  static void AssignEntryField(Component& c, const FieldValue& v) {
    using T = typename MemberField<decltype(Member)>::Type;
    FieldTraits<T>::Write((static_cast<C&>(c).*Array)[static_cast<std::size_t>(Index)].*Member, v);
  }

  template <auto M>
  static bool InvokeMethod(Component& c, const MethodArg& a) {
    using P = typename MemberFunction<decltype(M)>::Param;
    if constexpr (std::is_void_v<P>) {
      (static_cast<C&>(c).*M)();
    } else {
      P value{};
      if (!ArgTraits<P>::Read(a, value)) return false;
      (static_cast<C&>(c).*M)(value);
    }
    return true;
  }

  template <auto M>
  static bool MakeRoutine(Component& c, const MethodArg& a, vm::Routine& out);

  ClassInfo& info_;
};

template <class C>
std::unique_ptr<Component> CreateComponent() {
  if constexpr (std::is_abstract_v<C> || !std::is_default_constructible_v<C>) {
    return nullptr;
  } else {
    return std::make_unique<C>();
  }
}

template <class C>
struct ClassRegistrar {
  ClassRegistrar(const char* name, void (*body)(ClassBuilder<C>&)) {
    ClassInfo& info = ComponentRegistry::Register(name, typeid(C));
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) info.create = &CreateComponent<C>;
    ClassBuilder<C> builder(info);
    body(builder);
  }
};

#define VM_REGISTER_COMPONENT(Class)                                                         \
  static void VmRegister_##Class(::vm::ClassBuilder<Class>& c);                              \
  static const ::vm::ClassRegistrar<Class> vmRegistrar_##Class(#Class, &VmRegister_##Class); \
  static void VmRegister_##Class([[maybe_unused]] ::vm::ClassBuilder<Class>& c)

#define VM_REGISTER_COMPONENT_ON_DEMAND(Class, Function)                                         \
  static void VmRegister_##Class(::vm::ClassBuilder<Class>& c);                                  \
  void Function() { static const ::vm::ClassRegistrar<Class> vmRegistrar(#Class, &VmRegister_##Class); } \
  static void VmRegister_##Class([[maybe_unused]] ::vm::ClassBuilder<Class>& c)

}  // namespace vm

#include "engine/core/SceneObject.h"
#include "engine/time/Routine.h"

template <class C>
  requires std::is_base_of_v<vm::Component, C>
vm::Component* vm::FieldTraits<vm::Ref<C>>::Pick(const SceneObject& o) {
  return o.GetComponent<C>();
}

template <class C>
vm::Component* vm::ComponentClass::PickOn(const SceneObject& o) {
  return o.GetComponent<C>();
}

template <class C>
template <auto M>
bool vm::ClassBuilder<C>::MakeRoutine(Component& c, const MethodArg& a, vm::Routine& out) {
  using P = typename MemberFunction<decltype(M)>::Param;
  if constexpr (std::is_void_v<P>) {
    out = (static_cast<C&>(c).*M)();
  } else {
    P value{};
    if (!ArgTraits<P>::Read(a, value)) return false;
    out = (static_cast<C&>(c).*M)(value);
  }
  return true;
}
