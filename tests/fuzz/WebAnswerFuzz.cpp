// A web server's answers to one GET, handled by the web client as in play: the input is the raw bytes
// of each answer in turn (status line, headers, body), so a redirect's Location leads to the next one.
// The client's proxy is a loop on 127.0.0.1, which answers every request, whatever host it names.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/DataDir.h"
#include "engine/io/Log.h"
#include "engine/io/WebClient.h"
#include "tests/fuzz/ScratchFolder.h"
#include "tests/fuzz/ScriptedAnswerServer.h"

using vaultmire::fuzz::ScratchFolder;
using vaultmire::fuzz::ScriptedAnswerServer;
using namespace std::chrono_literals;

namespace {

// Between answers in the input; seeds write each answer as it goes on the wire.
constexpr std::string_view kNextAnswer = "\n#next-answer#\n";
constexpr std::size_t kMaxBody = 256 * 1024;
// Longer than the request's own bound: a callback not run by then is a hang.
constexpr auto kPatience = 8s;

struct Loop {
  ScriptedAnswerServer server;
  std::unique_ptr<vm::Engine> engine;
  vm::WebClient* web = nullptr;

  Loop() {
    const std::string proxy = "http://127.0.0.1:" + std::to_string(server.port());
    for (const char* name : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) setenv(name, proxy.c_str(), 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    engine = std::make_unique<vm::Engine>();
    web = &engine->GetOrCreateModule<vm::WebClient>();
  }
};

Loop& TheLoop() {
  static Loop loop;
  return loop;
}

std::vector<std::string> SplitAnswers(std::string_view input) {
  std::vector<std::string> answers;
  for (std::size_t at = 0;;) {
    const std::size_t end = input.find(kNextAnswer, at);
    answers.emplace_back(input.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return answers;
    at = end + kNextAnswer.size();
  }
}

void CheckResult(const vm::WebResult& result) {
  const bool answered = result.error.empty();
  if (answered && (result.status < 100 || result.status > 599)) std::abort();
  if (!answered && !result.body.empty()) std::abort();
  if (result.body.size() > kMaxBody) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vm::Log::SetEchoToStderr(false);
  vm::DataDir::SetRoot(ScratchFolder::Root() / "data");
  TheLoop();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Loop& loop = TheLoop();
  loop.server.Script(SplitAnswers({reinterpret_cast<const char*>(data), size}));
  vm::WebOptions options;
  options.connectTimeout = 2000ms;
  options.timeout = 3000ms;
  options.maxBodyBytes = kMaxBody;
  std::optional<vm::WebResult> result;
  loop.web->Get("http://answers.fuzz.invalid/first", options, [&result](vm::WebResult r) { result = std::move(r); });
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!result) {
    if (std::chrono::steady_clock::now() > deadline) std::abort();
    std::this_thread::sleep_for(20us);
    loop.engine->Step(1.0 / 60);
  }
  CheckResult(*result);
  return 0;
}
