// vaultmire-tool: developer commands on the game's data.
//   vaultmire-tool check-content [DIR]   every scene and template under DIR (default: content)
//   vaultmire-tool path --scene ... --from X,Y,Z --to X,Y,Z [--mask ...]   an enemy's path search, once
//   vaultmire-tool make-sounds DIR       writes the placeholder sounds into the audio folder DIR
//   vaultmire-tool make-icons DIR        writes the placeholder HUD icons into the texture folder DIR

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/ContentChecker.h"
#include "app/IconMaker.h"
#include "app/PathProbe.h"
#include "app/SoundMaker.h"
#include "engine/io/Log.h"

namespace {

constexpr const char* kUsage =
    "usage: vaultmire-tool check-content [DIR]\n"
    "       vaultmire-tool path --scene NAME|FILE --from X,Y,Z --to X,Y,Z [--mask LAYER,...]\n"
    "       vaultmire-tool make-sounds DIR\n"
    "       vaultmire-tool make-icons DIR\n";

int CheckContent(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::cerr << "vaultmire-tool: " << dir.string() << " is not a folder\n" << kUsage;
    return 2;
  }
  // Loader messages come back as problems; the log would only repeat them.
  vm::Log::SetEchoToStderr(false);
  vaultmire::ContentChecker checker(dir);
  const std::vector<vaultmire::ContentProblem> problems = checker.CheckAll();
  for (const auto& p : problems) std::cout << p.text << "\n";
  std::cout << "checked " << checker.scenesChecked() << " scene(s) and " << checker.templatesChecked()
            << " template(s) in " << dir.string() << ": "
            << (problems.empty() ? std::string("no problems") : std::to_string(problems.size()) + " problem(s)")
            << "\n";
  return problems.empty() ? 0 : 1;
}

int WriteMade(const std::vector<vaultmire::MadeFile>& files, const std::filesystem::path& folder, const char* what) {
  if (vm::Status written = vaultmire::ContentWriter::WriteAll(folder, files); !written) {
    std::cerr << "vaultmire-tool: " << written.error() << "\n";
    return 1;
  }
  for (const auto& file : files) std::cout << (folder / file.path).generic_string() << "\n";
  std::cout << "wrote " << files.size() << " " << what << "(s) under " << folder.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "path")
    return vaultmire::PathProbe::Run({args.begin() + 1, args.end()}, std::cout, std::cerr);
  if (args.size() == 2 && args[0] == "make-sounds") return WriteMade(vaultmire::SoundMaker::MakeAll(), args[1], "sound");
  if (args.size() == 2 && args[0] == "make-icons") return WriteMade(vaultmire::IconMaker::MakeAll(), args[1], "icon");
  if (args.empty() || args[0] != "check-content" || args.size() > 2) {
    std::cerr << "vaultmire-tool: " << (args.empty() ? std::string("no command") : "bad arguments") << "\n" << kUsage;
    return 2;
  }
  return CheckContent(args.size() == 2 ? std::filesystem::path(args[1]) : std::filesystem::path("content"));
}
