// Every scene the game ships (content/scenes) plays for half a minute in the real runner with the
// autopilot: it loads, logs no error, and calls or messages nothing by a name that nothing has (but
// for the names the game calls on purpose before any component has them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/UnknownNames.h"

namespace {

namespace fs = std::filesystem;
const fs::path kScenes = fs::path(VAULTMIRE_CONTENT_DIR) / "scenes";

std::vector<std::string> SceneFiles() {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(kScenes))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path().lexically_relative(kScenes).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string CaseName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.substr(0, info.param.size() - 5);
  std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

class ContentScenes : public testing::TestWithParam<std::string> {};

TEST_P(ContentScenes, PlayWithoutErrorsOrUnknownNames) {
  vm::io_test::TempFolder data;
  const apptest::RunResult run =
      apptest::Launch(VAULTMIRE_APP, "--headless --autopilot --seed 1 --seconds 30 --scene " + (kScenes / GetParam()).string() +
                                         " --data-dir " + data.path().string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("errors:     0"), std::string::npos) << run.output;
  EXPECT_EQ(vaultmire::test::UnexpectedUnknownNames(run.output), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentScenes, testing::ValuesIn(SceneFiles()), CaseName);

}  // namespace
