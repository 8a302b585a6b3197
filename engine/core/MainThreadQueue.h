#pragma once
// MainThreadQueue: work finished on a worker thread (a download, a remote call) hands its result
// to the game thread here; the engine runs what was queued at the start of each frame.

#include <functional>
#include <mutex>
#include <vector>

namespace vm {

class MainThreadQueue {
 public:
  // Safe from any thread.
  void Post(std::function<void()> task);
  // Game thread only: runs everything posted so far, in order. Tasks posted meanwhile wait a frame.
  void Drain();
  std::size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

}  // namespace vm
