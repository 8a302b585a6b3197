/*
 * Runs the web client against real HTTP servers inside the test process. LocalServer offers
 * well-formed routes, among them ones that stall, drip or redirect, and RawServer sends fixed
 * replies with odd status lines. A request goes out through client(), a worker carries out the
 * transfer and posts the result to the engine's main-thread queue, and the callback runs only when
 * the engine is stepped. Most tests therefore use Fetch or StepUntil, while those about delivery
 * and shutdown watch the queue without stepping.
 */
#include "engine/io/WebClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "tests/engine/io/ScopedEnv.h"

namespace vm {
namespace {

using namespace std::chrono_literals;

// Every wait in these tests is bounded so a fault fails instead of hanging; no figure is asserted.
constexpr auto kPatience = 10s;
// Half of kPatience, so a handler that nobody releases ends by itself before a waiting test gives
// up.
constexpr auto kHandlerBound = 5s;

// Returns 4 × 256 = 1024 bytes holding each byte value, so a body cut at a NUL or altered as text
// would not compare equal.
std::string AllByteValues() {
  std::string bytes;
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) bytes.push_back(char(b));
  return bytes;
}

// A server on 127.0.0.1 and a free port, for one test. Handlers that wait end by themselves.
class LocalServer {
 public:
  LocalServer() {
    // Routes are in place before the server starts listening. Binding comes first and on this
    // thread, so port_ is fixed before any URL is built. If it fails no thread starts and
    // running() stays false, which SetUp reports.
    AddRoutes();
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  }
  ~LocalServer() {
    // Releasing first lets a stalled /slow handler finish at once; otherwise shutdown could wait
    // for its whole bound. The join must come before the members are destroyed, since the thread
    // uses them.
    Release();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  bool running() const { return port_ > 0 && server_.is_running(); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_; }
  bool clientLeftDrip() const { return clientLeftDrip_; }
  bool dripStarted() const { return dripStarted_; }

  // Lets waiting handlers answer.
  void Release() {
    // Setting the flag under the mutex means that a handler about to wait cannot miss the wake-up.
    // It is never cleared, so later /slow requests answer at once.
    std::lock_guard lock(mutex_);
    released_ = true;
    releasedChanged_.notify_all();
  }

 private:
  void AddRoutes() {
    // Runs ahead of routing, so unknown paths and each hop of a redirect are counted too.
    // Unhandled passes the request on to its route.
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++requests_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(AllByteValues(), "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100'000, 'x'), "application/octet-stream");
    });
    // A chunked reply announces no length, so the client can find the size only by counting. 100
    // chunks of 1000 bytes bring the offset to 100,000, the size of /big.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 100'000) {
          sink.done();
          return true;
        }
        const std::string chunk(1000, 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // The number is how many redirects remain: /hop/5 goes through 4, 3, 2 and 1 to 0, five
    // redirects in all, and then answers "landed".
    server_.Get(R"(/hop/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1]);
      if (left == 0) res.set_content("landed", "text/plain");
      else res.set_redirect(Url("/hop/" + std::to_string(left - 1)));
    });
    // Leads from the web to a local file, which the client must not follow.
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The condition is checked before waiting, so a Release that came earlier still counts.
      releasedChanged_.wait_for(lock, kHandlerBound, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    // Sends a byte every few milliseconds until the client goes away or the bound passes. Not text,
    // which the server would compress and so hold back.
    server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      // The start time is captured per request, so each drip has its own bound.
      res.set_chunked_content_provider("application/octet-stream", [this, start = std::chrono::steady_clock::now()](
                                                         std::size_t, httplib::DataSink& sink) {
        dripStarted_ = true;
        if (std::chrono::steady_clock::now() - start > kHandlerBound) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(5ms);
        // A failed write is how the server learns that the client closed the connection; returning
        // false ends the reply.
        if (sink.write(".", 1)) return true;
        clientLeftDrip_ = true;
        return false;
      });
    });
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  // Server threads write these while the test thread reads them, hence atomics. released_ needs
  // none because mutex_ guards it.
  std::atomic<int> requests_{0};
  std::atomic<bool> dripStarted_{false};
  std::atomic<bool> clientLeftDrip_{false};
  std::mutex mutex_;
  std::condition_variable releasedChanged_;
  bool released_ = false;
};

// Answers each of its connections with one canned reply, whatever was asked: for answers that no
// well-behaved server library would send.
class RawServer {
 public:
  explicit RawServer(std::string reply) : reply_(std::move(reply)) {
    // The zeroed port asks the system for a free one, and getsockname then writes the real number
    // into the same address. If any step fails, no thread is started and port_ stays 0.
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Shutting the listener down wakes an accept that is blocked in the thread; accept then fails,
  // the loop in Serve ends, and the join can return.
  ~RawServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (thread_.joinable()) thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  // One connection at a time, until accept fails. The request is read once and ignored.
  // MSG_NOSIGNAL turns a client that has already hung up into a failed send, where a SIGPIPE would
  // end the test process.
  void Serve() {
    for (int fd; (fd = ::accept(listener_, nullptr, nullptr)) >= 0;) {
      char request[4096];
      (void)::recv(fd, request, sizeof request, 0);
      (void)::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(fd);
    }
  }

  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

class WebClientTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()); }

  // Goes through the engine on each call, so it must not be used after the engine is reset.
  WebClient& client() { return engine->GetOrCreateModule<WebClient>(); }

  // Steps the engine until the condition holds or kPatience runs out. Callbacks run inside Step,
  // so sleeping alone would never deliver one; the short sleep gives the workers time. The
  // condition is evaluated once more at the end, so the result is the state on return.
  template <class Pred>
  bool StepUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine->Step(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  // One request, stepped until its answer arrives.
  WebResult Fetch(const std::string& url, WebOptions options = {}) {
    std::optional<WebResult> answer;
    client().Get(url, options, [&](WebResult r) { answer = std::move(r); });
    EXPECT_TRUE(StepUntil([&] { return answer.has_value(); })) << url;
    // After a timeout the caller still gets a result with status 0 and an error to check.
    return answer.value_or(WebResult{0, {}, "no answer"});
  }

  // No proxy from the environment may see these requests: they are for 127.0.0.1 only.
  io_test::ScopedEnv noProxy[6] = {{"http_proxy", std::nullopt},  {"HTTP_PROXY", std::nullopt},
                                   {"https_proxy", std::nullopt}, {"HTTPS_PROXY", std::nullopt},
                                   {"all_proxy", std::nullopt},   {"ALL_PROXY", std::nullopt}};
  LocalServer server;
  // Declared after server and so destroyed before it: transfers are dropped while the server is
  // still up. The proxy variables are already unset when the engine is built.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(WebClientTest, DownloadReachesTheCallbackOnTheGameThreadFromStepOnly) {
  std::optional<WebResult> answer;
  std::thread::id calledOn;
  client().Get(server.Url("/bytes"), {}, [&](WebResult r) {
    calledOn = std::this_thread::get_id();
    answer = std::move(r);
  });
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Waits without stepping, so that the finished download can be seen in the queue before it is
  // delivered.
  while (engine->mainThreadQueue().pendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(engine->mainThreadQueue().pendingCount(), 1u) << "the worker posts the finished download";
  EXPECT_FALSE(answer) << "nothing runs outside Step";
  // The request counts as pending until its callback has run, not just until the transfer ends.
  EXPECT_EQ(client().pendingCount(), 1u);

  engine->Step(1.0 / 60);
  ASSERT_TRUE(answer);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_TRUE(answer->ok()) << answer->error;
  EXPECT_EQ(answer->status, 200);
  const std::string expected = AllByteValues();
  EXPECT_EQ(std::string(answer->body.begin(), answer->body.end()), expected);
  EXPECT_EQ(client().pendingCount(), 0u);
}

TEST_F(WebClientTest, ErrorStatusesPassThroughWithTheirBodies) {
  struct Case {
    const char* path;
    int status;
    const char* body;
  };
  for (const Case& c : {Case{"/missing", 404, "nope"}, Case{"/broken", 500, "oops"}}) {
    WebResult r = Fetch(server.Url(c.path));
    // A 404 or 500 is a complete answer: status and body arrive and error stays empty, yet ok() is
    // false. Callers need both to tell a refusal by the server from a failed transfer.
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error, "") << "a response is not a transport error";
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), c.body);
  }
}

TEST_F(WebClientTest, ASilentServerTimesOut) {
  WebOptions options;
  // Far below the five seconds for which /slow holds its reply, so the client's own timeout must
  // end the request.
  options.timeout = 200ms;
  WebResult r = Fetch(server.Url("/slow"), options);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty());
}

TEST_F(WebClientTest, BodiesOverTheCapAreRefusedWithOrWithoutALength) {
  WebOptions capped;
  // A tenth of the 100,000 bytes on offer. /big can be refused by its announced length,
  // /big-chunked only while the data comes in. Neither may hand over a partial body.
  capped.maxBodyBytes = 10'000;
  for (const char* path : {"/big", "/big-chunked"}) {
    WebResult r = Fetch(server.Url(path), capped);
    EXPECT_FALSE(r.ok()) << path;
    EXPECT_NE(r.error.find("larger than the limit"), std::string::npos) << path << ": " << r.error;
    EXPECT_TRUE(r.body.empty()) << path;
  }
  WebOptions exact;
  // The cap is inclusive: a body of exactly this size passes.
  exact.maxBodyBytes = 100'000;
  for (const char* path : {"/big", "/big-chunked"}) {
    WebResult r = Fetch(server.Url(path), exact);
    EXPECT_TRUE(r.ok()) << path << ": " << r.error;
    EXPECT_EQ(r.body.size(), 100'000u) << path;
  }
}

TEST_F(WebClientTest, RedirectsAreFollowedUpToTheLimitAndStayOnTheWeb) {
  struct Case {
    std::string path;
    int maxRedirects;
    bool ok;
    const char* errorFragment;
  };
  // The limit counts redirects, not requests: five pass with a limit of 5, the sixth fails, and 0
  // allows none. An empty fragment is found in any text, so the good case passes the same check.
  const Case cases[] = {
      {"/hop/5", 5, true, ""},
      {"/hop/6", 5, false, "redirects"},
      {"/hop/1", 0, false, "redirects"},
      {"/to-file", 5, false, "scheme"},
  };
  for (const Case& c : cases) {
    WebOptions options;
    options.maxRedirects = c.maxRedirects;
    WebResult r = Fetch(server.Url(c.path), options);
    EXPECT_EQ(r.ok(), c.ok) << c.path << ": " << r.error;
    EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << c.path << ": " << r.error;
    if (c.ok) {
      EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "landed");
    }
  }
}

TEST_F(WebClientTest, MalformedUrlsAndOtherSchemesAreRefusedWithoutAnyRequest) {
  // The last URL exceeds the limit by the 17 characters that stand before the run of a's.
  const std::string refused[] = {
      "",
      "ftp://127.0.0.1/file",
      "file:///etc/passwd",
      "gopher://127.0.0.1/",
      "127.0.0.1/no-scheme",
      "http://",
      "http:///path-only",
      // One slash or none after the scheme, with a "://" later on that a text search would find.
      "http:/127.0.0.1/a://b",
      "http:127.0.0.1/a://b",
      "http:/127.0.0.1/",
      "ftp:http://127.0.0.1/",
      "http://127.0.0.1/a b",
      "http://127.0.0.1/line\nbreak",
      "http://127.0.0.1/" + std::string(WebClient::kMaxUrlBytes, 'a'),
  };
  for (const std::string& url : refused) {
    // The check is tried by itself and then through Get, where a refused URL must still reach the
    // callback, with status 0 and an error.
    EXPECT_FALSE(WebClient::CheckUrl(url)) << url;
    WebResult r = Fetch(url);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty()) << url;
  }
  EXPECT_EQ(server.requests(), 0);
  // These are checked but not fetched: a port with a query, an upper-case scheme and an IPv6
  // address in brackets.
  for (const char* url : {"http://127.0.0.1:8080/x?y=1", "HTTPS://example.org/", "https://[::1]/a"})
    EXPECT_TRUE(WebClient::CheckUrl(url)) << url << ": " << WebClient::CheckUrl(url).error();
}

TEST_F(WebClientTest, AStatusOutside100To599IsAnErrorWithAMessage) {
  for (const char* statusLine : {"HTTP/1.1 000 Zero", "HTTP/1.1 021 Odd", "HTTP/1.1 099 Low", "HTTP/1.1 600 High",
                                 "HTTP/1.1 999 High", "HTTP/1.0 001 X"}) {
    // Length and body agree, so the status number is the odd part of the reply.
    RawServer raw(std::string(statusLine) + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nhi");
    const WebResult r = Fetch(raw.Url());
    EXPECT_FALSE(r.ok()) << statusLine;
    EXPECT_FALSE(r.error.empty()) << statusLine << " gave status " << r.status << " and no error";
  }
}

TEST_F(WebClientTest, NonsenseOptionsAreRefused) {
  // Starts from the default options and applies one change, so each case has a single bad value.
  const auto with = [](auto change) {
    WebOptions o;
    change(o);
    return o;
  };
  const WebOptions refused[] = {
      with([](WebOptions& o) { o.timeout = 0ms; }),
      with([](WebOptions& o) { o.connectTimeout = -1ms; }),
      with([](WebOptions& o) { o.maxBodyBytes = 0; }),
      with([](WebOptions& o) { o.maxRedirects = WebClient::kMaxRedirects + 1; }),
      with([](WebOptions& o) { o.maxRedirects = -1; }),
  };
  // The URL is good, so the error must come from the options. The count below shows that they were
  // refused before anything was sent.
  for (const WebOptions& options : refused) EXPECT_FALSE(Fetch(server.Url("/bytes"), options).error.empty());
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(WebClientTest, ASlowRequestDoesNotHoldUpAFastOne) {
  std::optional<WebResult> slow, fast;
  client().Get(server.Url("/slow"), {}, [&](WebResult r) { slow = std::move(r); });
  client().Get(server.Url("/bytes"), {}, [&](WebResult r) { fast = std::move(r); });
  ASSERT_TRUE(StepUntil([&] { return fast.has_value(); }));
  // Must be checked before Release, after which the slow answer may arrive at any step.
  EXPECT_FALSE(slow) << "the slow one is still held by the server";
  server.Release();
  ASSERT_TRUE(StepUntil([&] { return slow.has_value(); }));
  EXPECT_TRUE(slow->ok()) << slow->error;
}

TEST_F(WebClientTest, CancelAbortsTheTransferAndSilencesTheCallback) {
  bool called = false;
  WebRequestId id = client().Get(server.Url("/drip"), {}, [&](WebResult) { called = true; });
  // Waits until the body is flowing, so that Cancel meets a running transfer and not one still
  // queued.
  ASSERT_TRUE(StepUntil([&] { return server.dripStarted(); }));
  client().Cancel(id);
  client().Cancel(id);  // twice is harmless
  EXPECT_EQ(client().pendingCount(), 0u);
  // Stepping on while the server notices the hang-up also gives a stray callback the chance to
  // run, which the next check would catch.
  EXPECT_TRUE(StepUntil([&] { return server.clientLeftDrip(); })) << "the client hung up";
  EXPECT_FALSE(called);

  // A callback may start the next request.
  std::optional<WebResult> second;
  // The inner Get runs while the client is delivering the outer answer, so the client must accept
  // a new request at that moment.
  client().Get(server.Url("/missing"), {}, [&](WebResult) {
    client().Get(server.Url("/bytes"), {}, [&](WebResult r) { second = std::move(r); });
  });
  ASSERT_TRUE(StepUntil([&] { return second.has_value(); }));
  EXPECT_TRUE(second->ok()) << second->error;
}

TEST_F(WebClientTest, DestroyingTheEngineMidTransferHangsUpAndCallsNothing) {
  bool called = false;
  for (const char* path : {"/drip", "/slow"}) client().Get(server.Url(path), {}, [&](WebResult) { called = true; });
  ASSERT_TRUE(StepUntil([&] { return server.dripStarted(); }));
  // And one finished but not yet handed to the game thread.
  client().Get(server.Url("/bytes"), {}, [&](WebResult) { called = true; });
  // No Step here, since that would deliver the finished download. The same deadline also bounds
  // the wait for the hang-up below.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (engine->mainThreadQueue().pendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(engine->mainThreadQueue().pendingCount(), 1u);

  // At this point one result is queued and two requests are unfinished; destroying the engine must
  // drop all three without calling back.
  engine.reset();
  EXPECT_FALSE(called);
  while (!server.clientLeftDrip() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(server.clientLeftDrip());
}

}  // namespace
}  // namespace vm
