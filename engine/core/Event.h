#pragma once
// Event: a multicast list of handlers. A raise calls the handlers in the order they subscribed and
// works on the list as it was when the raise began: handlers added or removed by a handler take
// effect from the next raise. The same handler subscribed twice is called twice; unsubscribing one
// that is not there does nothing. Raising allocates nothing once the list has been raised before.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Delegate.h"

namespace vm {

template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  void Subscribe(Handler handler) { handlers_.push_back(handler); }

  void Unsubscribe(Handler handler) {
    // The latest subscription goes first, so nested subscribe/unsubscribe pairs unwind in order.
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
  }

  void Raise(Args... args) {
    if (handlers_.empty()) return;
    // One snapshot buffer per nesting depth: a handler may raise this event again.
    const std::size_t depth = depth_++;
    if (snapshots_.size() <= depth) snapshots_.emplace_back();
    snapshots_[depth].assign(handlers_.begin(), handlers_.end());
    for (const Handler& h : snapshots_[depth]) h(args...);
    --depth_;
  }

  std::size_t handlerCount() const { return handlers_.size(); }
  bool IsSubscribed(Handler handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
  }

 private:
  std::vector<Handler> handlers_;
  std::vector<std::vector<Handler>> snapshots_;
  std::size_t depth_ = 0;
};

}  // namespace vm
