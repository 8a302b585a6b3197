#pragma once
// WebClient: HTTP(S) GET requests run on one worker thread; each answer reaches its callback on the
// game thread, from Engine::Step. Made by the engine (GetOrCreateModule<WebClient>()), which destroys
// it before anything it posts to; its destructor aborts every transfer and joins the worker.
//
// Everything a server sends is outside input: bodies are capped, redirects are limited and stay on
// http or https, TLS is verified, and every request is bounded in time.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Result.h"

namespace vm {

class Engine;
class WebWorker;

struct WebOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds timeout{30'000};  // the whole request, redirects included
  std::size_t maxBodyBytes = std::size_t{16} << 20;
  int maxRedirects = 5;  // 0..kMaxRedirects
};

struct WebResult {
  int status = 0;  // the last HTTP status received, 0 when no response came
  std::vector<std::uint8_t> body;
  std::string error;  // empty when a response arrived whole, whatever its status

  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

using WebRequestId = std::uint64_t;

class WebClient : public EngineModule {
 public:
  using Callback = std::function<void(WebResult)>;
  static constexpr int kMaxRedirects = 5;
  static constexpr std::size_t kMaxUrlBytes = 8192;

  explicit WebClient(Engine& engine);
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Game thread. The callback runs exactly once, from a later Engine::Step, unless the request is
  // cancelled or the client destroyed first; a refused URL or option reaches it as an error too.
  WebRequestId Get(std::string url, WebOptions options, Callback callback);
  // The callback will not run; a transfer in flight is aborted. Unknown or finished ids do nothing.
  // A component that captures itself in a callback cancels in OnDestroyed.
  void Cancel(WebRequestId id);
  // Requests whose callbacks have not run yet.
  std::size_t pendingCount() const;

  // An absolute http or https URL with a host, no spaces or control characters.
  static Status CheckUrl(std::string_view url);

 private:
  class Inbox;
  Status CheckOptions(const WebOptions& options) const;
  void Refuse(WebRequestId id, std::string error);

  Engine& engine_;
  std::shared_ptr<Inbox> inbox_;  // shared with results posted to the game thread
  std::unique_ptr<WebWorker> worker_;
  WebRequestId nextId_ = 1;
};

}  // namespace vm
