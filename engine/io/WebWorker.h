#pragma once
// WebWorker: the thread behind WebClient. It runs a few transfers at once on one libcurl multi
// handle and hands each finished one to a delivery function, on its own thread.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/WebClient.h"

namespace vm {

class WebTransfer;

struct WebJob {
  WebRequestId id = 0;
  std::string url;
  WebOptions options;
  std::shared_ptr<const std::atomic<bool>> cancelled;
};

class WebWorker {
 public:
  using Delivery = std::function<void(WebRequestId, WebResult)>;
  static constexpr std::size_t kMaxTransfers = 4;
  static constexpr std::size_t kMaxQueued = 64;

  explicit WebWorker(Delivery deliver);
  // Aborts what is in flight, drops what is queued, joins the thread.
  ~WebWorker();
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  // Any thread. Refused when the queue is full or libcurl could not start.
  Status Enqueue(WebJob job);
  // Lets the thread notice a cancellation without waiting for network activity.
  void Wake();

 private:
  void Run();
  void StartQueued();
  void Start(WebJob job);
  void FinishDone();
  void AbortAll();

  Delivery deliver_;
  void* multi_ = nullptr;  // CURLM, kept out of this header
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::deque<WebJob> queued_;
  std::vector<std::unique_ptr<WebTransfer>> active_;  // worker thread only
  std::thread thread_;
};

}  // namespace vm
