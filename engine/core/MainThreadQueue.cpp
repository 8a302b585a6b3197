/*
 * Collects tasks under a mutex and runs them in batches outside it.
 */
#include "engine/core/MainThreadQueue.h"

namespace vm {

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return;
    // After the swap the mutex is released, so a running task can Post without deadlocking.
    running_.swap(pending_);
  }
  for (auto& task : running_) task();
  running_.clear();
}

std::size_t MainThreadQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace vm
