#pragma once
// Routine: a timed routine written as a C++20 coroutine. A component starts it with StartRoutine;
// it runs at once up to its first wait, and then on later frames:
//
//   Routine Blink() {
//     while (true) {
//       light->SetEnabled(!light->enabled());
//       co_await WaitSeconds{0.5f};  // scaled game time: freezes while paused
//     }
//   }

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/time/RoutineFramePool.h"

namespace vm {

class RoutineScheduler;

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t bytes) { return RoutineFramePool::Allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) { RoutineFramePool::Free(frame, bytes); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();  // made but never started
  }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// ---- what a routine can wait for ----

// Scaled game time; at least until the next frame.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Unscaled time: runs on while the game is paused.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once a frame, after OnFrame; resumes in the frame it first holds.
template <class Predicate>
struct WaitUntil {
  Predicate predicate;
  bool await_ready() { return predicate(); }
  void await_suspend(Routine::Handle h) {
    ParkUntil(h, [](void* p) { return static_cast<bool>((*static_cast<Predicate*>(p))()); }, &predicate);
  }
  void await_resume() const noexcept {}

  static void ParkUntil(Routine::Handle h, bool (*test)(void*), void* context);
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

void ParkRoutineUntil(Routine::Handle h, bool (*test)(void*), void* context);

template <class Predicate>
void WaitUntil<Predicate>::ParkUntil(Routine::Handle h, bool (*test)(void*), void* context) {
  ParkRoutineUntil(h, test, context);
}

}  // namespace vm
