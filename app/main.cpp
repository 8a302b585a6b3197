// vaultmire: the game, in a window, or headless with --headless or where there is no display.

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ScreenshotRunner.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto options = vaultmire::CommandLine::Parse(args);
  if (!options) {
    std::cerr << "vaultmire: " << options.error() << "\n" << vaultmire::CommandLine::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << vaultmire::CommandLine::Help();
    return 0;
  }
  if (!options->screenshotPath.empty()) return vaultmire::ScreenshotRunner::Run(*options, std::cout);
  if (options->headless) return vaultmire::HeadlessRunner::Run(*options, std::cout);
  return vaultmire::WindowRunner::RunOrFallBack(*options, std::cout);
}
