// vaultmire-tool: developer commands on the game's data (check-content, path, make-sounds,
// make-icons, make-scenery); `vaultmire-tool --help` lists them and `vaultmire-tool COMMAND --help` tells one.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/ArgumentParser.h"
#include "app/ContentChecker.h"
#include "app/Gallery.h"
#include "app/IconMaker.h"
#include "app/PathProbe.h"
#include "app/SceneryMaker.h"
#include "app/SoundMaker.h"
#include "engine/io/Log.h"

namespace {

using vaultmire::ArgumentParser;

// Makes the check that is run on an argument's text. `target` changes only when the text names an
// existing folder; otherwise it keeps the value it started with and the error quotes the text. The
// check holds `target` by reference, so the variable must outlive the parsing, as main's locals
// do.
ArgumentParser::Check Folder(std::filesystem::path& target) {
  return {"", [&target](const std::string& text) -> vm::Status {
            std::error_code ec;
            // With an error code passed, a path that cannot be looked at reads as "not a folder"
            // instead of throwing.
            if (!std::filesystem::is_directory(text, ec)) return vm::Error{text + " is not a folder"};
            target = text;
            return vm::Status::Ok();
          }};
}

// Prints one line per problem and then a summary, and returns 1 if there was any problem, so a
// script can stop on the exit status alone.
int CheckContent(const std::filesystem::path& dir) {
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

// Shared end of the make commands: the files arrive already made in memory and are written in one
// call. Paths are listed only after that call succeeds, so a failure prints just the error and
// returns 1. `what` is a singular noun, since "(s)" is added to it.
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

// Each command ties its arguments to locals declared just before it; Parse fills them and the
// lines at the end pick the work. The commands are told apart by address, so the references
// AddCommand returns must stay valid while further commands are added.
int main(int argc, char** argv) {
  ArgumentParser tool("vaultmire-tool", "developer commands on the game's data");

  // The same text as `byDefault` below; change the two together.
  std::filesystem::path contentDir = "content";
  ArgumentParser& check = tool.AddCommand(
      "check-content", "loads every scene and template under DIR and reports the objects components look up "
                       "and do not find, the path nodes no other node reaches and the textures that do not load");
  check.AddPositional({.name = "DIR", .description = "the content folder", .byDefault = "content", .check = Folder(contentDir)});

  vaultmire::PathProbe::Options pathOptions;
  ArgumentParser& path = tool.AddCommand(
      "path", "starts a scene without stepping it and prints the nodes of an enemy's path search, one a line, "
              "or none");
  vaultmire::PathProbe::Describe(path, pathOptions);

  // Taken as plain text, without the Folder check that check-content's DIR goes through.
  std::string soundDir;
  ArgumentParser& sounds = tool.AddCommand("make-sounds", "writes the placeholder sounds into the audio folder DIR");
  sounds.AddPositional({.name = "DIR", .description = "the audio folder", .check = ArgumentParser::Text(soundDir), .required = true});

  std::string iconDir;
  ArgumentParser& icons = tool.AddCommand("make-icons", "writes the placeholder HUD icons into the texture folder DIR");
  icons.AddPositional({.name = "DIR", .description = "the texture folder", .check = ArgumentParser::Text(iconDir), .required = true});

  std::string sceneryDir;
  ArgumentParser& scenery =
      tool.AddCommand("make-scenery", "writes the Forest's scenery kit into the template folder DIR (under scenery/)");
  scenery.AddPositional({.name = "DIR", .description = "the template folder", .check = ArgumentParser::Text(sceneryDir), .required = true});

  std::string galleryDir;
  std::filesystem::path galleryContent = "content";
  ArgumentParser& gallery = tool.AddCommand(
      "gallery", "draws every scenery piece, enemy, character and gun into DIR/NAME.png and DIR/contact-sheet.png, "
                 "and fails when a picture is blank or its subject runs off its edge");
  gallery.AddPositional({.name = "DIR", .description = "where the pictures go", .check = ArgumentParser::Text(galleryDir), .required = true});
  gallery.AddOption({.name = "--content", .valueName = "DIR", .description = "the content folder", .byDefault = "content",
                     .check = Folder(galleryContent)});

  const ArgumentParser::Outcome outcome = tool.Parse(std::vector<std::string>(argv + 1, argv + argc));
  // Parse can settle the run by itself; Answer then prints what is due and gives the exit status,
  // and no command runs.
  if (outcome.kind != ArgumentParser::Outcome::Kind::kGoOn) return outcome.Answer(std::cout, std::cerr);
  const ArgumentParser* command = tool.chosen();
  if (command == &path) return vaultmire::PathProbe::Run(path, pathOptions, std::cout, std::cerr);
  if (command == &sounds) return WriteMade(vaultmire::SoundMaker::MakeAll(), soundDir, "sound");
  if (command == &icons) return WriteMade(vaultmire::IconMaker::MakeAll(), iconDir, "icon");
  if (command == &gallery) return vaultmire::Gallery::Run(galleryDir, galleryContent, std::cout, std::cerr);
  if (command == &scenery) return WriteMade(vaultmire::SceneryMaker::MakeAll(), sceneryDir, "template");
  // check-content has no test of its own and is what remains. A new command needs its own line
  // above, or choosing it would run the content check.
  return CheckContent(contentDir);
}
