#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "engine/math/Random.h"

namespace vaultmire {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: vaultmire [--headless] [--scene NAME|FILE] [--seconds N] [--seed S] [--data-dir DIR]\n"
         "                 [--trace FILE] [--screen WxH[@DPI]] [--content DIR]\n"
         "                 [--press BUTTON@SECONDS]... [--autopilot]\n"
         "       vaultmire --screenshot FILE.png [--scene NAME|FILE] [--at SECONDS] [--size WxH]\n";
}

vm::Result<ScheduledPress> CommandLine::ParsePress(const std::string& text) {
  const std::size_t at = text.rfind('@');
  ScheduledPress press;
  if (at == std::string::npos || at == 0 || !ParseNumber(text.substr(at + 1), press.seconds) ||
      !std::isfinite(press.seconds) || press.seconds < 0)
    return vm::Error{"--press takes BUTTON@SECONDS (a button's object name or path, then seconds from 0), not \"" +
                     text + "\""};
  press.button = text.substr(0, at);
  return press;
}

vm::Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  bool sceneGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") { cl.headless = true; continue; }
    if (arg == "--autopilot") { cl.autopilot = true; continue; }
    if (arg == "--help" || arg == "-h") { cl.help = true; continue; }
    if (i + 1 >= args.size()) return vm::Error{"missing value after " + arg};
    const std::string& value = args[++i];
    if (arg == "--scene") {
      cl.scene = value;
      sceneGiven = true;
    } else if (arg == "--seconds") {
      cl.secondsGiven = true;
      if (!ParseNumber(value, cl.seconds) || !std::isfinite(cl.seconds) || cl.seconds < 0 || cl.seconds > 86400)
        return vm::Error{"--seconds takes a number of seconds from 0 to 86400, not \"" + value + "\""};
    } else if (arg == "--seed") {
      if (!ParseNumber(value, cl.seed)) return vm::Error{"--seed takes a whole number, not \"" + value + "\""};
    } else if (arg == "--data-dir") {
      cl.dataDir = value;
    } else if (arg == "--trace") {
      cl.tracePath = value;
    } else if (arg == "--content") {
      cl.contentDir = value;
    } else if (arg == "--press") {
      auto press = ParsePress(value);
      if (!press) return vm::Error{press.error()};
      cl.presses.push_back(std::move(*press));
    } else if (arg == "--screen") {
      auto screen = vm::Application::ParseScreen(value);
      if (!screen) return vm::Error{"--screen: " + screen.error()};
      cl.screen = *screen;
    } else if (arg == "--screenshot") {
      cl.screenshotPath = value;
    } else if (arg == "--at") {
      if (!ParseNumber(value, cl.screenshotAt) || !std::isfinite(cl.screenshotAt) || cl.screenshotAt < 0 ||
          cl.screenshotAt > 3600)
        return vm::Error{"--at takes a number of game seconds from 0 to 3600, not \"" + value + "\""};
    } else if (arg == "--size") {
      auto size = vm::Application::ParseScreen(value);
      if (!size || size->width > 8192 || size->height > 8192)
        return vm::Error{"--size takes WxH of at most 8192x8192, not \"" + value + "\""};
      cl.screenshotSize = *size;
    } else {
      return vm::Error{"unknown argument " + arg};
    }
  }
  // A person opening the game gets something to play; runs and captures keep to the demo.
  if (!sceneGiven && !cl.headless && cl.screenshotPath.empty()) cl.scene = kWindowScene;
  return cl;
}

void CommandLine::OpenStores() const {
  if (!dataDir.empty()) vm::DataDir::SetRoot(dataDir);
  vm::Settings::OpenDefault();
  vm::Random::Seed(seed);
}

}  // namespace vaultmire
