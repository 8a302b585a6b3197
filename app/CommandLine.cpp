/*
 * Reads the game's arguments into a CommandLine. Describe declares each option with a check that
 * writes straight into a field, and GameArguments keeps the parser beside the CommandLine it
 * fills. CommandLine::Parse runs them, then settles what depends on several options together, such
 * as the scene to open. Help and Usage build the same description and throw it away afterwards, so
 * they show the options Parse accepts. OpenStores is a separate step that puts the data folder and
 * seed into effect.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "app/ArgumentParser.h"
#include "engine/io/DataDir.h"
#include "engine/io/Settings.h"
#include "engine/math/Random.h"

namespace vaultmire {
namespace {

// This bound and the next are inclusive and appear in the help and error text, through
// ArgumentParser::Number.
constexpr double kMaxRunSeconds = 86400;
constexpr double kMaxScreenshotAt = 3600;
constexpr int kMaxScreenshotSide = 8192;

// Options given the same heading are listed together by --help.
constexpr const char* kRuns = "Window and headless runs";
constexpr const char* kHeadless = "Headless runs";
constexpr const char* kScreenshot = "Screenshot";

std::optional<ScheduledPress> ParsePress(const std::string& text) {
  const std::size_t at = text.rfind('@');
  if (at == std::string::npos || at == 0) return std::nullopt;
  ScheduledPress press;
  const std::string seconds = text.substr(at + 1);
  auto [end, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), press.seconds);
  // The whole rest must be a number, so "3s" fails. from_chars also reads "nan" and "inf", and NaN
  // is not below 0, so isfinite is needed.
  if (seconds.empty() || ec != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(press.seconds) ||
      press.seconds < 0)
    return std::nullopt;
  press.button = text.substr(0, at);
  return press;
}

ArgumentParser::Check Press(std::vector<ScheduledPress>& presses) {
  return {"a button's object name or path, then seconds from 0", [&presses](const std::string& text) -> vm::Status {
            std::optional<ScheduledPress> press = ParsePress(text);
            if (!press) return vm::Error{""};
            // Appends in the order given; nothing is sorted by time.
            presses.push_back(std::move(*press));
            return vm::Status::Ok();
          }};
}

ArgumentParser::Check Screen(std::optional<vm::ScreenSize>& screen) {
  return {"width and height in pixels, then optionally dots per inch", [&screen](const std::string& text) -> vm::Status {
            auto parsed = vm::Application::ParseScreen(text);
            // ParseScreen's message is passed on and follows the usual "--screen takes ..."
            // sentence.
            if (!parsed) return vm::Error{parsed.error()};
            screen = *parsed;
            return vm::Status::Ok();
          }};
}

ArgumentParser::Check ScreenshotSize(vm::ScreenSize& size) {
  const std::string most = std::to_string(kMaxScreenshotSide);
  return {"at most " + most + "x" + most, [&size](const std::string& text) -> vm::Status {
            auto parsed = vm::Application::ParseScreen(text);
            if (!parsed) return vm::Error{parsed.error()};
            // The limit is already in the sentence the user sees, so no further detail is given.
            // Either side alone can break it: 8193x100 is refused.
            if (parsed->width > kMaxScreenshotSide || parsed->height > kMaxScreenshotSide) return vm::Error{""};
            size = *parsed;
            return vm::Status::Ok();
          }};
}

// Every option of the vaultmire executable, each filling its field of `cl`.
void Describe(ArgumentParser& parser, CommandLine& cl) {
  // The flags and checks hold references into `cl`, so `cl` must stay where it is while the parser
  // is in use.
  parser.AddFlag("--headless", cl.headless, "runs without a window: fixed 1/60 s frames, then a summary", kHeadless);
  // byDefault is only text for --help. The real defaults are the initialisers in CommandLine and
  // the choice of scene in Parse, so a change there needs one here too.
  parser.AddOption({.name = "--scene",
                    .valueName = "NAME|FILE",
                    .description = "a scene's name under the content's scenes, or a scene file",
                    .byDefault = "MAIN (the menu) in a window, practice there with --autopilot, demo headless and for a screenshot",
                    .check = ArgumentParser::Text(cl.scene)});
  parser.AddOption({.name = "--seconds",
                    .valueName = "N",
                    .description = "how long to run, in real time",
                    .byDefault = "10 headless; a window runs until closed",
                    .check = ArgumentParser::Number(cl.seconds, 0, kMaxRunSeconds, "seconds"),
                    .group = kRuns});
  parser.AddOption({.name = "--seed",
                    .valueName = "S",
                    .description = "the random seed",
                    .byDefault = "1",
                    .check = ArgumentParser::WholeNumber(cl.seed)});
  parser.AddOption({.name = "--data-dir",
                    .valueName = "DIR",
                    .description = "the folder for settings and saved files",
                    .byDefault = "$XDG_DATA_HOME/vaultmire, else ~/.local/share/vaultmire",
                    .check = ArgumentParser::Text(cl.dataDir)});
  parser.AddOption({.name = "--trace",
                    .valueName = "FILE",
                    .description = "writes the run's events to FILE, one JSON object a line",
                    .check = ArgumentParser::Text(cl.tracePath),
                    .group = kRuns});
  parser.AddOption({.name = "--screen",
                    .valueName = "WxH[@DPI]",
                    .description = "the screen the interface lays itself out for",
                    .check = Screen(cl.screen),
                    .group = kHeadless});
  parser.AddOption({.name = "--content",
                    .valueName = "DIR",
                    .description = "the content folder",
                    .byDefault = "the one the build was made from",
                    .check = ArgumentParser::Text(cl.contentDir)});
  parser.AddOption({.name = "--press",
                    .valueName = "BUTTON@SECONDS",
                    .description = "clicks the button that many seconds of run time after the start",
                    .check = Press(cl.presses),
                    .times = ArgumentParser::Times::kRepeatable,
                    .group = kHeadless});
  parser.AddFlag("--autopilot", cl.autopilot, "a bot plays through the on-screen controls (in the window too)", kRuns);
  parser.AddFlag("--reward", cl.reward, "grants the rewarded video's prize, the air strike, at the start (in the window and before a screenshot too)", kRuns);
  parser.AddOption({.name = "--screenshot",
                    .valueName = "FILE.png",
                    .description = "draws one frame offscreen into FILE.png and exits",
                    .check = ArgumentParser::Text(cl.screenshotPath),
                    .group = kScreenshot});
  parser.AddOption({.name = "--at",
                    .valueName = "SECONDS",
                    .description = "the game time stepped before the screenshot",
                    .byDefault = "0",
                    .check = ArgumentParser::Number(cl.screenshotAt, 0, kMaxScreenshotAt, "game seconds"),
                    .group = kScreenshot});
  parser.AddOption({.name = "--size",
                    .valueName = "WxH",
                    .description = "the screenshot's size in pixels",
                    .byDefault = "1280x720",
                    .check = ScreenshotSize(cl.screenshotSize),
                    .group = kScreenshot});
}

// The vaultmire executable's parser, its options filling `cl`.
struct GameArguments {
  // Runs after both members exist, so the references handed out are good. The parser cannot be
  // copied, and so neither can this struct, which keeps them pointing at its own `cl`.
  GameArguments() { Describe(parser, cl); }
  CommandLine cl;
  ArgumentParser parser{"vaultmire", "the game in a window; --headless runs a scene without one, --screenshot draws one frame"};
};

}  // namespace

vm::Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
  GameArguments arguments;
  const ArgumentParser::Outcome outcome = arguments.parser.Parse(args);
  // Only the message goes back; Outcome::command points into the local parser, which ends with
  // this call.
  if (outcome.kind == ArgumentParser::Outcome::Kind::kError) return vm::Error{outcome.text};
  if (outcome.kind == ArgumentParser::Outcome::Kind::kHelp) {
    // A fresh CommandLine, so nothing but `help` differs from the defaults.
    CommandLine help;
    help.help = true;
    return help;
  }
  CommandLine& cl = arguments.cl;
  // The field cannot tell: `--seconds 10` stores the same 10 as the default.
  cl.secondsGiven = arguments.parser.Given("--seconds");
  // A person opening the game gets something to play; runs and captures keep to the demo.
  if (!arguments.parser.Given("--scene") && !cl.headless && cl.screenshotPath.empty())
    cl.scene = cl.autopilot ? kAutopilotWindowScene : kWindowScene;
  return cl;
}

// The temporary lives until the end of the expression, long enough for the string to be made.
std::string CommandLine::Help() { return GameArguments().parser.Help(); }

std::string CommandLine::Usage() { return GameArguments().parser.Usage(); }

void CommandLine::OpenStores() const {
  // SetRoot comes before OpenDefault so the settings open in the chosen folder; an empty dataDir
  // leaves the root as it was.
  if (!dataDir.empty()) vm::DataDir::SetRoot(dataDir);
  vm::Settings::OpenDefault();
  vm::Random::Seed(seed);
}

}  // namespace vaultmire
