// Every scene file under tests/data loads and runs for a second in the real runner, which knows the
// test kit's components only because the files lie there. Templates are left out (a scene brings
// them in); the one fixture broken on purpose must fail as a broken scene does. No run may call or
// message a name that nothing has, but for the names the game calls on purpose.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/UnknownNames.h"

namespace {

namespace fs = std::filesystem;
const fs::path kData = VAULTMIRE_TEST_DATA;

struct SceneCase {
  std::string file;  // under tests/data
  fs::path content;  // where its templates come from
  int status = 0;
  std::string says;  // in the output
};

void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.file; }

// Every other scene runs with no error logged.
const SceneCase kOdd[] = {
    // The checker's fixture for a scene that cannot load.
    {"checker/broken/scenes/broken.json", VAULTMIRE_CONTENT_DIR, 2, "unknown component type \"NoSuchComponent\""},
    // A level with no level script, for pausing and resuming: the game logs that it has none as an
    // error, so the runner exits 3.
    {"app/pause_level.json", VAULTMIRE_CONTENT_DIR, 3, "No level controller or stats panel assigned!"},
};

// The loader's fixtures bring templates of their own, and so does a checker fixture whose folder
// holds templates/ beside its scenes/; every other scene uses the shipped ones.
fs::path ContentFor(const std::string& file) {
  if (file.starts_with("scenes/")) return kData / "scenes";
  const fs::path folder = (kData / file).parent_path();
  if (folder.filename() == "scenes" && fs::is_directory(folder.parent_path() / "templates")) return folder.parent_path();
  return VAULTMIRE_CONTENT_DIR;
}

bool IsTemplate(const fs::path& file) {
  const nlohmann::json j = nlohmann::json::parse(std::ifstream(file), nullptr, false);
  return j.is_object() && j.contains("template");
}

std::vector<SceneCase> SceneCases() {
  std::vector<SceneCase> cases;
  for (const auto& entry : fs::recursive_directory_iterator(kData)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json" || IsTemplate(entry.path())) continue;
    const std::string file = entry.path().lexically_relative(kData).generic_string();
    const auto odd = std::find_if(std::begin(kOdd), std::end(kOdd), [&](const SceneCase& c) { return c.file == file; });
    cases.push_back(odd != std::end(kOdd) ? *odd : SceneCase{file, ContentFor(file), 0, "errors:     0"});
  }
  std::sort(cases.begin(), cases.end(), [](const SceneCase& a, const SceneCase& b) { return a.file < b.file; });
  return cases;
}

std::string CaseName(const testing::TestParamInfo<SceneCase>& info) {
  std::string name = info.param.file.substr(0, info.param.file.size() - 5);
  std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

class TestDataScenes : public testing::TestWithParam<SceneCase> {};

TEST_P(TestDataScenes, RunInTheHeadlessRunner) {
  const SceneCase& c = GetParam();
  vm::io_test::TempFolder data;
  const apptest::RunResult run =
      apptest::Launch(VAULTMIRE_APP, "--headless --scene " + (kData / c.file).string() + " --content " + c.content.string() +
                                         " --seconds 1 --data-dir " + data.path().string());
  EXPECT_EQ(run.status, c.status) << run.output;
  EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  EXPECT_EQ(vaultmire::test::UnexpectedUnknownNames(run.output), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryFile, TestDataScenes, testing::ValuesIn(SceneCases()), CaseName);

// A listed scene that is no longer there would quietly drop its case.
TEST(TestDataScenesList, HoldsEveryListedScene) {
  const std::vector<SceneCase> cases = SceneCases();
  for (const SceneCase& odd : kOdd)
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const SceneCase& c) { return c.file == odd.file; }))
        << odd.file;
}

}  // namespace
