#pragma once
// TypedMethod: what a typed call such as CallLater<&Door::Close>(2) knows of the method it names.
// The registry's entry for a method carries its member pointer's key (MemberKey), and a typed call
// finds that entry through the calling component's class on first use and keeps it for that class.
// Each member pointer used by a typed call has one TypedMethod, made before main, so a test can check
// that every typed call in the program names a registered method without running the call.

#include <string_view>
#include <type_traits>
#include <vector>

namespace vm {

struct ClassInfo;
struct MethodInfo;

// One address per member pointer: the key that ties a registry entry to the typed calls of it.
template <auto M>
inline constexpr char kMemberKey = 0;

template <auto M>
constexpr const void* MemberKey() {
  return &kMemberKey<M>;
}

// The class a member pointer belongs to: Door for &Door::Close.
template <class C, class T>
C* MemberOwnerOf(T C::*);
template <auto M>
using MemberOwner = std::remove_pointer_t<decltype(MemberOwnerOf(M))>;

// "&Door::Close", as the compiler spells the template argument, for error messages.
template <auto M>
std::string_view MemberSpelling() {
  const std::string_view pretty = __PRETTY_FUNCTION__;
  const std::size_t from = pretty.find("M = ");
  if (from == std::string_view::npos) return pretty;
  const std::size_t to = pretty.find_first_of(";]", from + 4);
  return pretty.substr(from + 4, to == std::string_view::npos ? std::string_view::npos : to - from - 4);
}

class TypedMethod {
 public:
  TypedMethod(const void* key, std::string_view spelling);
  TypedMethod(const TypedMethod&) = delete;
  TypedMethod& operator=(const TypedMethod&) = delete;

  const void* key() const { return key_; }
  std::string_view spelling() const { return spelling_; }

  // Every member pointer named by a typed call in the program.
  static const std::vector<const TypedMethod*>& All();

  // The entry found for the class last asked about, kept so later calls skip the search.
  const ClassInfo* cachedClass = nullptr;
  const MethodInfo* cachedMethod = nullptr;
  bool reported = false;  // its "not registered" error was written

 private:
  const void* key_;
  std::string_view spelling_;
};

template <auto M>
inline TypedMethod typedMethod{MemberKey<M>(), MemberSpelling<M>()};

}  // namespace vm
