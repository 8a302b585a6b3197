// The vaultmire executable fed bad command lines and bad scene files, as a careless person or a hostile
// file would: each is refused with exit status 2 and a message naming the input, in bounded time,
// and nothing is written outside the data folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/RunProgram.h"
#include "tests/engine/io/TempFolder.h"

namespace {

using apptest::RunResult;
using vm::io_test::TempFolder;

// Every path and name below is made by the test itself; none has a character the shell would read.
std::vector<std::string> FilesUnder(const std::filesystem::path& root) {
  std::vector<std::string> names;
  // Folders and pipes are listed as well as regular files, so a stray empty folder shows up too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    names.push_back(entry.path().lexically_relative(root).string());
  // Directory iteration has no promised order; without sorting, two equal listings could compare
  // as different.
  std::sort(names.begin(), names.end());
  return names;
}

// Wraps one object in the smallest scene around it, so that each bad scene differs from a plain
// one only in the object given.
std::string ObjectsWith(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

// Each test gets its own work folder holding the bad inputs, with the data folder inside it. Run
// starts the program from there, which lets cases name their files by short relative paths.
class HostileInputRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(work / "data");
    // A folder with a file's name, used both as a scene to read and as a trace to write.
    std::filesystem::create_directories(work / "folder.json");
    // Opening a pipe for writing normally blocks until someone reads it, and nobody does here. A
    // program that simply opened its trace would hang.
    ASSERT_EQ(::mkfifo((work / "pipe.jsonl").c_str(), 0600), 0);
    // The scenes cover broken syntax, unknown names, templates that loop or leave their folder,
    // sheer size, and numbers no double can hold: 1e999 is far beyond the largest, about 1.8e308.
    // NaN is not a JSON token at all. The 300-letter template name exceeds the usual limit of 255
    // bytes for a file name.
    const std::pair<std::string, std::string> scenes[] = {
        {"empty.json", ""},
        {"truncated.json", R"({"objects": [{"name": "A", "position": [0, 1)"},
        {"unknown-type.json", ObjectsWith(R"({"name": "A", "components": [{"type": "NoSuchThing"}]})")},
        {"unknown-field.json", ObjectsWith(R"({"name": "A", "components": [{"type": "Image", "fields": {"colr": 1}}]})")},
        {"self.json", ObjectsWith(R"({"template": "templates/Self.json", "name": "S"})")},
        {"loop.json", ObjectsWith(R"({"template": "templates/LoopA.json", "name": "L"})")},
        {"climbing-template.json", ObjectsWith(R"({"template": "../templates/Crate.json", "name": "C"})")},
        {"absolute-template.json", ObjectsWith(R"({"template": "/etc/passwd", "name": "C"})")},
        {"long-template.json", ObjectsWith(R"({"template": "templates/)" + std::string(300, 'x') + R"(.json", "name": "C"})")},
        {"huge-array.json", ObjectsWith(R"({"name": "A", "position": [)" + Repeated("0,", 2'000'000) + "0]}")},
        {"huge-type.json", ObjectsWith(R"({"name": "A", "components": [{"type": ")" + std::string(4'000'000, 'T') + R"("}]})")},
        {"deep.json", ObjectsWith(R"({"name": "A", "position": )" + std::string(75'000, '[') + std::string(75'000, ']') + "}")},
        {"infinite-position.json", ObjectsWith(R"({"name": "A", "position": [1e999, 0, 0]})")},
        {"infinite-rotation.json", ObjectsWith(R"({"name": "A", "rotation": [0, -1e400, 0]})")},
        {"nan-position.json", ObjectsWith(R"({"name": "A", "position": [NaN, 0, 0]})")},
    };
    for (const auto& [name, text] : scenes) TempFolder::WriteBytes(work / name, text);
  }

  static std::string Repeated(const std::string& text, int times) {
    std::string out;
    // For the huge array this is 2 x 2,000,000 = 4,000,000 bytes, taken in one allocation.
    out.reserve(text.size() * times);
    for (int i = 0; i < times; ++i) out += text;
    return out;
  }

  // In the work folder, with the data folder inside it, bounded in time.
  RunResult Run(const std::string& args) const {
    // The cd makes relative names resolve in the work folder, and also makes any stray relative
    // output land where the listing will find it. When time runs out, timeout itself exits with
    // 124, so a hang fails the check for status 2.
    return apptest::Launch("cd " + work.path().string() + " && timeout 60 " + std::string(VAULTMIRE_APP),
                           "--data-dir " + (work / "data").string() + " " + args);
  }

  TempFolder work;
};

TEST_F(HostileInputRun, EachBadInputIsRefusedWithExitTwoAndOneLineNamingIt) {
  struct Case {
    std::string args;
    std::string says;  // on the line that names the input
  };
  const std::string at = work.path().string() + "/";
  // The self and loop scenes name templates by relative path, so their cases point --content at
  // the test data that holds those templates.
  const std::string testContent = std::string(VAULTMIRE_TEST_DATA) + "/scenes";
  // Most expected texts are fragments of the message rather than the whole, so rewording around
  // them does not break the test. Where the parser's own wording may vary, only the file's name is
  // expected.
  const Case cases[] = {
      {"--headless --scene empty.json", "empty.json"},
      {"--headless --scene truncated.json", "truncated.json"},
      {"--headless --scene unknown-type.json", "unknown component type \"NoSuchThing\""},
      {"--headless --scene unknown-field.json", "unknown field \"colr\""},
      {"--headless --content " + testContent + " --scene " + at + "self.json", "includes itself"},
      {"--headless --content " + testContent + " --scene " + at + "loop.json", "includes itself"},
      {"--headless --scene climbing-template.json", "climbs out"},
      {"--headless --scene absolute-template.json", "is absolute"},
      {"--headless --scene long-template.json", "not found"},
      {"--headless --scene huge-array.json", "huge-array.json"},
      {"--headless --scene huge-type.json", "unknown component type"},
      {"--headless --scene deep.json", "nested deeper than"},
      {"--headless --scene infinite-position.json", "number overflow"},
      {"--headless --scene infinite-rotation.json", "number overflow"},
      {"--headless --scene nan-position.json", "nan-position.json"},
      {"--headless --scene folder.json", "folder.json"},
      {"--headless --scene " + at + "absent/missing.json", "missing.json"},
      {"--headless --scene ../demo", "no scene named \"../demo\""},
      {"--headless --scene scenes/demo", "no scene named \"scenes/demo\""},
      {"--headless --scene demo --trace pipe.jsonl", "pipe.jsonl"},
      {"--headless --scene demo --trace folder.json", "folder.json"},
      {"--headless --scene " + at + "empty.json --trace " + at + "empty.json", "is the scene file"},
      {"--headless --scene demo --data-dir " + at + "empty.json", "--data-dir takes DIR (a folder), not"},
      {"--headless --scene demo --content " + at + "empty.json", "--content takes DIR (a folder), not"},
      {"--headless --scene demo --content " + at + "absent", "no scene named \"demo\" under"},
      {"--headless --frobnicate", "unknown argument --frobnicate"},
      {"--headless --scene demo --scene practice", "--scene is given twice"},
      {"--headless --seed 1 --seed 2", "--seed is given twice"},
      {"--headless --trace a.jsonl --trace b.jsonl", "--trace is given twice"},
      {"--headless --seconds 1e9", "--seconds takes N"},
      {"--headless --seconds -5", "--seconds takes N"},
      {"--headless --seed 99999999999999999999999", "--seed takes S"},
      {"--headless --press Go@1e300", "--press takes BUTTON@SECONDS"},
      {"--headless --press Go@inf", "--press takes BUTTON@SECONDS"},
      {"--screenshot shot.png --size 100000x2", "--size takes WxH"},
      {"--screenshot shot.png --at 1e308", "--at takes SECONDS"},
  };
  const auto outsideData = [this] {
    std::vector<std::string> names = FilesUnder(work.path());
    // Drops the data folder and everything under it by prefix. Don't give a new input file in the
    // work folder a name starting with data, or it will leave the comparison too.
    std::erase_if(names, [](const std::string& name) { return name.starts_with("data"); });
    return names;
  };
  // Taken after SetUp has written the inputs and before the first run, so the inputs themselves do
  // not count as output.
  const std::vector<std::string> before = outsideData();
  for (const Case& c : cases) {
    const RunResult run = Run(c.args);
    // Output is cut to 2000 characters because some inputs run to millions, and a failure that
    // echoed one would swamp the log.
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output.substr(0, 2000);
    const std::size_t found = run.output.find(c.says);
    // Stops the test when the text is absent, as the line bounds below are worked out from its
    // position.
    ASSERT_NE(found, std::string::npos) << c.args << "\n" << run.output.substr(0, 2000);
    // On the first line rfind finds no newline and returns npos; adding 1 wraps it to 0, the start
    // of the output.
    const std::size_t lineStart = run.output.rfind('\n', found) + 1;
    // The message must end with a newline. Without one this is npos, and the length below becomes
    // huge and fails.
    const std::size_t lineEnd = run.output.find('\n', found);
    // The scene with a 4,000,000-letter type name passes only if the message shortens that name.
    EXPECT_LT(lineEnd - lineStart, 400u) << c.args << ": the message is not one short line";
    // Checked after every case, so a failure points to the run that left or removed a file.
    EXPECT_EQ(outsideData(), before) << c.args << ": wrote outside the data folder";
  }
}

}  // namespace
