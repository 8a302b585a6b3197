/*
 * Checks web requests, hands them to a WebWorker and brings results back to their callbacks
 * through the engine's main thread queue. Get files the callback in the Inbox under a new id, then
 * checks the request. A refusal and a worker result are both posted to the queue and end in
 * Inbox::Deliver, which looks the id up. Taking an entry out of the Inbox is therefore enough to
 * silence a request, and Cancel and the destructor rely on that.
 */
#include "engine/io/WebClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/io/WebWorker.h"

namespace vm {
namespace {

void InitCurlOnce() {
  // A function-local static is initialised once, and concurrent first calls wait for it. A failure
  // is logged that one time and not tried again.
  static const CURLcode init = [] {
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) Log::Error(std::string("libcurl did not start: ") + curl_easy_strerror(code));
    return code;
  }();
  (void)init;
}

bool IsSpaceOrControl(char c) {
  // Without the cast, a char of 0x80 or above could be negative and count as a control character.
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7f;
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

CurlText UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
  return CurlText(text);
}

}  // namespace

// Callbacks waiting for their results. Game thread only; results posted to the game thread hold it
// by a shared pointer, so one arriving after the client is gone finds nothing and does nothing.
class WebClient::Inbox {
 public:
  struct Entry {
    Callback callback;
    // Shared with the WebJob, so the flag outlives this entry when Cancel erases it.
    std::shared_ptr<std::atomic<bool>> cancelled;
  };

  void Deliver(WebRequestId id, WebResult result) {
    auto found = entries.find(id);
    if (found == entries.end()) return;
    Callback callback = std::move(found->second.callback);
    entries.erase(found);  // first, so the callback may start new requests
    if (callback) callback(std::move(result));
  }

  std::unordered_map<WebRequestId, Entry> entries;
};

WebClient::WebClient(Engine& engine) : engine_(engine), inbox_(std::make_shared<Inbox>()) {
  InitCurlOnce();
  // The lambda captures the queue and the inbox, not this, so it does not depend on the client's
  // address. The queue is held by reference and must outlive the worker.
  worker_ = std::make_unique<WebWorker>([&queue = engine.mainThreadQueue(), inbox = inbox_](WebRequestId id,
                                                                                          WebResult result) {
    queue.Post([inbox, id, result = std::move(result)]() mutable { inbox->Deliver(id, std::move(result)); });
  });
}

WebClient::~WebClient() {
  // The flags are raised before the worker is destroyed, so its remaining jobs are already marked
  // cancelled by then. Clearing the entries makes results still in the queue find nothing, so
  // their callbacks do not run.
  for (auto& [id, entry] : inbox_->entries) entry.cancelled->store(true);
  worker_.reset();
  inbox_->entries.clear();
}

WebRequestId WebClient::Get(std::string url, WebOptions options, Callback callback) {
  const WebRequestId id = nextId_++;
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  // Filed before the checks, because a refusal is delivered through this same entry. The caller
  // gets an id either way and learns of the refusal in the callback.
  inbox_->entries.emplace(id, Inbox::Entry{std::move(callback), cancelled});
  Status accepted = CheckUrl(url);
  if (accepted) accepted = CheckOptions(options);
  if (accepted) accepted = worker_->Enqueue(WebJob{id, std::move(url), options, std::move(cancelled)});
  if (!accepted) Refuse(id, accepted.error());
  return id;
}

void WebClient::Cancel(WebRequestId id) {
  auto found = inbox_->entries.find(id);
  if (found == inbox_->entries.end()) return;
  // Set before the worker is woken, so that the cancellation is already in place when it looks.
  found->second.cancelled->store(true);
  inbox_->entries.erase(found);
  worker_->Wake();
}

std::size_t WebClient::pendingCount() const { return inbox_->entries.size(); }

void WebClient::Refuse(WebRequestId id, std::string error) {
  engine_.mainThreadQueue().Post([inbox = inbox_, id, result = WebResult{0, {}, std::move(error)}]() mutable {
    inbox->Deliver(id, std::move(result));
  });
}

Status WebClient::CheckOptions(const WebOptions& options) const {
  if (options.connectTimeout.count() <= 0 || options.timeout.count() <= 0)
    return Error{"web request timeouts must be positive"};
  if (options.maxBodyBytes == 0) return Error{"web request body limit must be positive"};
  if (options.maxRedirects < 0 || options.maxRedirects > kMaxRedirects)
    return Error{"web requests follow 0 to " + std::to_string(kMaxRedirects) + " redirects, not " +
                 std::to_string(options.maxRedirects)};
  return Status::Ok();
}

Status WebClient::CheckUrl(std::string_view url) {
  if (url.empty()) return Error{"URL is empty"};
  if (url.size() > kMaxUrlBytes) return Error{"URL is longer than " + std::to_string(kMaxUrlBytes) + " bytes"};
  for (char c : url)
    if (IsSpaceOrControl(c)) return Error{"URL has a space or control character"};
  // The scheme is followed by exactly "//" and a host: the parser below is lenient and reads
  // "http:/x" and "http:///x" as the host "x".
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || url.substr(colon, 3) != "://" || url.substr(colon + 3, 1) == "/" ||
      colon + 3 == url.size())
    return Error{"URL " + std::string(url) + " has no host"};
  const std::string text(url);
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return Error{"cannot check URL " + text};
  // No default scheme: "example.com/x" is a mistake, not a web address.
  if (CURLUcode code = curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0); code != CURLUE_OK)
    return Error{"malformed URL " + text + ": " + curl_url_strerror(code)};
  CurlText scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  const std::string_view name = scheme ? std::string_view(scheme.get()) : std::string_view();
  std::string written(url.substr(0, colon));
  for (char& c : written) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if ((name != "http" && name != "https") || written != name)
    return Error{"URL " + text + " is not http or https"};
  CurlText host = UrlPart(parsed.get(), CURLUPART_HOST);
  if (!host || !host.get()[0]) return Error{"URL " + text + " has no host"};
  return Status::Ok();
}

}  // namespace vm
