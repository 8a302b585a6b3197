/*
 * Keeps the quit flag, link opener and screen size in one process-wide state. OpenURL puts a link
 * through CheckUrl first and only then hands it to the installed opener or, without one, to
 * xdg-open. ParseScreen returns a ScreenSize without storing it; applying it takes a separate
 * SetScreen.
 */
#include "engine/io/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "engine/io/Log.h"

extern char** environ;

namespace vm {
namespace {

constexpr std::size_t kMaxUrlBytes = 2048;
constexpr int kMaxScreenSize = 16384;

struct ApplicationState {
  bool quit = false;
  Application::UrlOpener opener;
  ScreenSize screen{1280, 720, 267.0f};  // a 5.5-inch 720p phone
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// The child is reaped off the game thread so a slow browser start never stalls a frame.
Status SpawnXdgOpen(std::string_view url) {
  // A string_view need not end in a NUL and argv wants writable char pointers, so the link is
  // copied. It reaches xdg-open as one argument, with no shell in between.
  std::string link(url);
  std::array<char*, 3> argv{const_cast<char*>("xdg-open"), link.data(), nullptr};
  pid_t child = 0;
  int error = ::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number instead of setting errno.
  if (error != 0) return Error{std::string("cannot start xdg-open: ") + std::strerror(error)};
  std::thread([child] {
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
  // Success means only that the launcher started; its exit status is collected and dropped.
  return Status::Ok();
}

// Lowers only `text`, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::size_t SchemeLength(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://", "market://"}) {
    if (StartsWithNoCase(url, scheme)) return scheme.size();
  }
  return 0;
}

bool IsForbiddenByte(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
  // control characters; with it, UTF-8 bytes pass.
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7f || c == '"' || c == '\'' || c == '`';
}

Status CheckUrl(std::string_view url) {
  if (url.size() > kMaxUrlBytes) return Error{"link is longer than 2048 bytes"};
  std::size_t scheme = SchemeLength(url);
  if (scheme == 0) return Error{"only http, https and market links may be opened"};
  if (scheme == url.size()) return Error{"link has nothing after the scheme"};
  for (char c : url) {
    if (IsForbiddenByte(c)) return Error{"link has a space, quote or control character"};
  }
  return Status::Ok();
}

Result<int> ParseSize(std::string_view text, const char* what) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is checked too: "1080p"
  // stops at the p and is refused, as are empty text and a number too big for int.
  if (error != std::errc() || end != text.data() + text.size()) return Error{std::string("bad screen ") + what};
  if (value <= 0 || value > kMaxScreenSize) return Error{std::string("screen ") + what + " out of range 1..16384"};
  return value;
}

Result<float> ParseDpi(std::string_view text) {
  float value = 0.0f;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return Error{"bad screen dpi"};
  // from_chars accepts "inf" and "nan", and every comparison with nan is false, so the range tests
  // alone would let nan through.
  if (!std::isfinite(value) || value <= 0.0f || value > kMaxScreenSize) return Error{"screen dpi out of range"};
  return value;
}

}  // namespace

void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
void Application::ClearQuit() { State().quit = false; }

Status Application::OpenURL(std::string_view url) {
  Status status = CheckUrl(url);
  if (status) status = State().opener ? State().opener(url) : SpawnXdgOpen(url);
  if (!status) Log::Warning("cannot open link: " + status.error());
  return status;
}

void Application::SetUrlOpener(UrlOpener opener) { State().opener = std::move(opener); }

int Application::screenWidth() { return State().screen.width; }
int Application::screenHeight() { return State().screen.height; }
float Application::screenDpi() { return State().screen.dpi; }

void Application::SetScreen(int width, int height, float dpi) { State().screen = {width, height, dpi}; }

Result<ScreenSize> Application::ParseScreen(std::string_view text) {
  // "1920x1080@401" splits at 9 into "1920x1080" and "401", then the x at 4 gives 1920 and 1080.
  // Without an @, `at` is npos and substr keeps the whole text.
  std::size_t at = text.find('@');
  std::string_view size = text.substr(0, at);
  std::size_t x = size.find_first_of("xX");
  if (x == std::string_view::npos) return Error{"screen must look like 1920x1080 or 1920x1080@401"};
  Result<int> width = ParseSize(size.substr(0, x), "width");
  if (!width) return Error{width.error()};
  Result<int> height = ParseSize(size.substr(x + 1), "height");
  if (!height) return Error{height.error()};
  if (at == std::string_view::npos) return ScreenSize{*width, *height, screenDpi()};
  Result<float> dpi = ParseDpi(text.substr(at + 1));
  if (!dpi) return Error{dpi.error()};
  return ScreenSize{*width, *height, *dpi};
}

}  // namespace vm
