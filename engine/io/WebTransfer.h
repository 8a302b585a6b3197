#pragma once
// WebTransfer: one GET on a libcurl easy handle, with the client's limits set on it, collecting the
// body and turning libcurl's outcome into a WebResult. Used by WebWorker on its thread only.

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/WebWorker.h"

namespace vm {

class WebTransfer {
 public:
  // stopping outlives the transfer: it belongs to the worker.
  WebTransfer(WebJob job, const std::atomic<bool>& stopping);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Makes the handle and sets every option; an error when libcurl refuses one.
  Status Prepare();
  CURL* handle() const { return easy_; }
  WebRequestId id() const { return job_.id; }
  bool cancelled() const { return job_.cancelled && job_.cancelled->load(); }
  // After libcurl reports the transfer done with code.
  WebResult Finish(CURLcode code);

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  Status SetOptions();
  std::string Describe(CURLcode code) const;

  WebJob job_;
  const std::atomic<bool>& stopping_;
  CURL* easy_ = nullptr;
  std::vector<std::uint8_t> body_;
  bool tooLarge_ = false;
  char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace vm
