/*
 * Moves jobs from a mutex-guarded queue through a libcurl multi handle to the delivery function.
 * Each pass of Run starts queued jobs while there is room, drives the transfers, delivers finished
 * ones and sleeps. Only the queue is shared under the lock; active_ belongs to the worker thread.
 */
#include "engine/io/WebWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "engine/io/WebTransfer.h"

namespace vm {
namespace {

// The longest the thread sleeps without network activity; Enqueue and Wake end a sleep at once.
constexpr int kIdlePollMs = 1000;

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

WebWorker::WebWorker(Delivery deliver) : deliver_(std::move(deliver)), multi_(curl_multi_init()) {
  if (multi_) thread_ = std::thread([this] { Run(); });
}

WebWorker::~WebWorker() {
  // Set before the wakeup so the woken loop sees it; Run uses the multi handle until the join, so
  // cleanup comes last.
  stopping_ = true;
  if (!multi_) return;
  curl_multi_wakeup(Multi(multi_));
  thread_.join();
  curl_multi_cleanup(Multi(multi_));
}

Status WebWorker::Enqueue(WebJob job) {
  if (!multi_) return Error{"downloads are unavailable: libcurl did not start"};
  {
    std::lock_guard lock(mutex_);
    if (queued_.size() >= kMaxQueued) return Error{"too many downloads waiting; try " + job.url + " later"};
    queued_.push_back(std::move(job));
  }
  Wake();
  return Status::Ok();
}

void WebWorker::Wake() {
  if (multi_) curl_multi_wakeup(Multi(multi_));
}

void WebWorker::Run() {
  while (!stopping_) {
    StartQueued();
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    FinishDone();
    // A wakeup sent before this call still ends it at once, so a job queued after StartQueued is
    // not left waiting.
    curl_multi_poll(Multi(multi_), nullptr, 0, kIdlePollMs, nullptr);
  }
  AbortAll();
}

void WebWorker::StartQueued() {
  std::vector<WebJob> starting;
  {
    std::lock_guard lock(mutex_);
    // With 3 active, one job is taken and the rest wait. Starting happens after the lock is
    // released, so libcurl setup never holds up Enqueue.
    while (!queued_.empty() && active_.size() + starting.size() < kMaxTransfers) {
      starting.push_back(std::move(queued_.front()));
      queued_.pop_front();
    }
  }
  for (WebJob& job : starting) Start(std::move(job));
}

void WebWorker::Start(WebJob job) {
  if (job.cancelled && job.cancelled->load()) return;
  auto transfer = std::make_unique<WebTransfer>(std::move(job), stopping_);
  Status prepared = transfer->Prepare();
  if (prepared && curl_multi_add_handle(Multi(multi_), transfer->handle()) != CURLM_OK)
    prepared = Error{"cannot start a transfer"};
  if (!prepared) {
    deliver_(transfer->id(), WebResult{0, {}, prepared.error()});
    return;
  }
  active_.push_back(std::move(transfer));
}

void WebWorker::FinishDone() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;  // the message dies with the handle's removal
    auto found = std::find_if(active_.begin(), active_.end(), [easy](const auto& t) { return t->handle() == easy; });
    curl_multi_remove_handle(Multi(multi_), easy);
    if (found == active_.end()) continue;
    std::unique_ptr<WebTransfer> transfer = std::move(*found);
    active_.erase(found);
    if (!transfer->cancelled()) deliver_(transfer->id(), transfer->Finish(code));
  }
}

void WebWorker::AbortAll() {
  // libcurl wants an easy handle out of the multi before it is cleaned up, which clear() does
  // through each transfer's destructor.
  for (const auto& transfer : active_) curl_multi_remove_handle(Multi(multi_), transfer->handle());
  active_.clear();
}

}  // namespace vm
