#include "engine/io/WebTransfer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vm {
namespace {

constexpr const char* kAllowedSchemes = "http,https";
constexpr const char* kUserAgent = "Vaultmire";

template <class T>
bool Set(CURL* easy, CURLoption option, T value) {
  return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

}  // namespace

WebTransfer::WebTransfer(WebJob job, const std::atomic<bool>& stopping) : job_(std::move(job)), stopping_(stopping) {}

WebTransfer::~WebTransfer() {
  if (easy_) curl_easy_cleanup(easy_);
}

Status WebTransfer::Prepare() {
  easy_ = curl_easy_init();
  if (!easy_) return Error{"cannot start a transfer"};
  return SetOptions();
}

Status WebTransfer::SetOptions() {
  const WebOptions& o = job_.options;
  const bool set =
      Set(easy_, CURLOPT_URL, job_.url.c_str()) && Set(easy_, CURLOPT_HTTPGET, 1L) &&
      Set(easy_, CURLOPT_PROTOCOLS_STR, kAllowedSchemes) && Set(easy_, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes) &&
      Set(easy_, CURLOPT_FOLLOWLOCATION, 1L) && Set(easy_, CURLOPT_MAXREDIRS, long{o.maxRedirects}) &&
      Set(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectTimeout.count())) &&
      Set(easy_, CURLOPT_TIMEOUT_MS, long(o.timeout.count())) &&
      // Refuses a Content-Length over the cap before any body; OnBody catches bodies without one.
      Set(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.maxBodyBytes)) &&
      Set(easy_, CURLOPT_SSL_VERIFYPEER, 1L) && Set(easy_, CURLOPT_SSL_VERIFYHOST, 2L) &&
      // Worker threads must not take signals for DNS timeouts.
      Set(easy_, CURLOPT_NOSIGNAL, 1L) && Set(easy_, CURLOPT_ACCEPT_ENCODING, "") &&
      Set(easy_, CURLOPT_USERAGENT, kUserAgent) && Set(easy_, CURLOPT_ERRORBUFFER, errorText_) &&
      Set(easy_, CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody) && Set(easy_, CURLOPT_WRITEDATA, this) &&
      Set(easy_, CURLOPT_NOPROGRESS, 0L) && Set(easy_, CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress) &&
      Set(easy_, CURLOPT_XFERINFODATA, this);
  if (!set) return Error{"libcurl refused an option for " + job_.url};
  return Status::Ok();
}

std::size_t WebTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<WebTransfer*>(self);
  const std::size_t bytes = size * count;
  const std::size_t room = transfer.job_.options.maxBodyBytes - transfer.body_.size();
  if (bytes > room) {
    transfer.tooLarge_ = true;
    return 0;  // anything but `bytes` ends the transfer with a write error
  }
  transfer.body_.insert(transfer.body_.end(), data, data + bytes);
  return bytes;
}

// libcurl calls this often while a transfer lives, even when no data moves, so a cancelled request
// or a closing client never waits for a slow server.
int WebTransfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<const WebTransfer*>(self);
  return transfer.stopping_.load() || transfer.cancelled() ? 1 : 0;
}

WebResult WebTransfer::Finish(CURLcode code) {
  WebResult result;
  long status = 0;
  if (curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) result.status = int(status);
  // libcurl takes some malformed status lines and reports a code such as 0 or 21: not an answer.
  if (code == CURLE_OK && (result.status < 100 || result.status > 599)) {
    result.error = "GET " + job_.url + ": the server's status line is malformed (status " + std::to_string(result.status) + ")";
    return result;
  }
  if (code == CURLE_OK) {
    result.body = std::move(body_);
    return result;
  }
  result.error = "GET " + job_.url + ": " + Describe(code);
  return result;
}

std::string WebTransfer::Describe(CURLcode code) const {
  const std::string detail = errorText_[0] ? std::string(errorText_) : std::string(curl_easy_strerror(code));
  if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
    return "the body is larger than the limit of " + std::to_string(job_.options.maxBodyBytes) + " bytes";
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "timed out (" + detail + ")";
    case CURLE_TOO_MANY_REDIRECTS:
      return "more than " + std::to_string(job_.options.maxRedirects) + " redirects (" + detail + ")";
    case CURLE_UNSUPPORTED_PROTOCOL: return "refused scheme, only http and https are allowed (" + detail + ")";
    case CURLE_ABORTED_BY_CALLBACK: return "cancelled";
    default: return detail;
  }
}

}  // namespace vm
