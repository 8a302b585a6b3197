#pragma once
// Delegate: a call of one method on one target, comparable by the pair, so the same handler can be
// unsubscribed later. Makes no allocation.
//
//   auto d = Delegate<void(int)>::Bind<&Counter::Add>(counter);
//   d(3);

#include <utility>

namespace vm {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
 public:
  Delegate() = default;

  template <auto Method, class Target>
  static Delegate Bind(Target& target) {
    Delegate d;
    d.target_ = &target;
    d.thunk_ = [](void* t, Args... args) { (static_cast<Target*>(t)->*Method)(std::forward<Args>(args)...); };
    return d;
  }

  // A plain function (no target).
  template <void (*Function)(Args...)>
  static Delegate Bind() {
    Delegate d;
    d.thunk_ = [](void*, Args... args) { Function(std::forward<Args>(args)...); };
    return d;
  }

  void operator()(Args... args) const { thunk_(target_, std::forward<Args>(args)...); }
  explicit operator bool() const { return thunk_ != nullptr; }
  // Each bound method has its own thunk, so target plus thunk names the handler.
  bool operator==(const Delegate& other) const { return target_ == other.target_ && thunk_ == other.thunk_; }
  const void* target() const { return target_; }

 private:
  void* target_ = nullptr;
  void (*thunk_)(void*, Args...) = nullptr;
};

}  // namespace vm
