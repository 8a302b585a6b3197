// ArgumentParser on a small program and a small program with commands: what it takes, what it
// refuses and how it says so, and the help and usage it makes from the same entries.

#include "app/ArgumentParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vaultmire::ArgumentParser;
using Kind = ArgumentParser::Outcome::Kind;

// The returned check holds tags by reference, so the vector has to outlive the parser that keeps
// the check. Each value is appended and accepted, which is how a repeatable option collects its
// values in the order given: "--tag b --loud --tag a" leaves {"b", "a"}.
ArgumentParser::Check Tags(std::vector<std::string>& tags) {
  return {"", [&tags](const std::string& text) {
            tags.push_back(text);
            return vm::Status::Ok();
          }};
}

// A program with one of each kind of entry.
struct Sample {
  // The entries write straight into this object's own members while Parse runs, which is why the
  // tests read s.name or s.count afterwards. A copied or moved Sample would hold a parser whose
  // checks still point at the first object, so each test builds its own in place.
  Sample() {
    parser.AddFlag("--loud", loud, "speaks up");
    parser.AddOption({.name = "--name", .valueName = "NAME", .description = "who", .check = ArgumentParser::Text(name)});
    // Number takes both ends of its range, here 0 and 10, and its last argument names the things
    // counted in the error and help texts. The byDefault text is what the help shows, so it has to
    // stay equal to the 3 that count starts with, which a run without --count is expected to keep.
    parser.AddOption({.name = "--count",
                      .valueName = "N",
                      .description = "how many",
                      .byDefault = "3",
                      .check = ArgumentParser::Number(count, 0, 10, "things")});
    // kOnce makes a second --id an error even when it repeats the same value, whereas --name and
    // --count leave the choice unset and let the last one win.
    parser.AddOption({.name = "--id",
                      .valueName = "ID",
                      .description = "which one",
                      .check = ArgumentParser::WholeNumber(id),
                      .times = ArgumentParser::Times::kOnce});
    // kRepeatable puts "..." after the option in the usage and the help, and group moves its help
    // line out of the common list to a heading of its own, "Labels:".
    parser.AddOption({.name = "--tag",
                      .valueName = "TAG",
                      .description = "a label",
                      .check = Tags(tags),
                      .times = ArgumentParser::Times::kRepeatable,
                      .group = "Labels"});
  }
  bool loud = false;
  std::string name;
  double count = 3;
  std::uint64_t id = 0;
  std::vector<std::string> tags;
  // Declared after the variables its entries refer to, so it is built last and destroyed first,
  // and its checks do not outlast what they write to.
  ArgumentParser parser{"sample", "a program for tests"};
};

// A program with commands: `tool go --to X [--fast]` and `tool make DIR`.
struct Tool {
  // By the time this body runs, the member initialisers have already made the parser and both
  // commands, so it only has to fill in the entries. A required entry loses its brackets in the
  // usage, "--to X" beside "[--fast]".
  Tool() {
    go.AddOption({.name = "--to", .valueName = "X", .description = "where", .check = ArgumentParser::Text(to), .required = true});
    go.AddFlag("--fast", fast, "hurries");
    make.AddPositional({.name = "DIR", .description = "the folder", .check = ArgumentParser::Text(dir), .required = true});
  }
  std::string to, dir;
  bool fast = false;
  ArgumentParser parser{"tool", "commands for tests"};
  // Both references come from calls on parser, so it has to be declared before them. The
  // constructor still uses go after make has been added, so AddCommand must leave earlier commands
  // where they are.
  ArgumentParser& go = parser.AddCommand("go", "goes somewhere");
  ArgumentParser& make = parser.AddCommand("make", "makes a folder");
};

std::string Shown(const std::vector<std::string>& args) { return testing::PrintToString(args); }

TEST(ArgumentParser, TakesEachKindOfEntry) {
  // A row states the expected value of every variable, not only of the options it names, so it
  // also shows that the others keep their starting values.
  struct Case {
    std::vector<std::string> args;
    bool loud;
    std::string name;
    double count;
    std::uint64_t id;
    std::vector<std::string> tags;
  };
  // 0 and 10 are the ends of the range for --count. 18446744073709551615 is 2^64 - 1, the largest
  // 64-bit value; going through a double would round it to 2^64, so this row holds only if the id
  // is read as a whole number throughout.
  const Case cases[] = {
      {{}, false, "", 3, 0, {}},
      {{"--loud", "--name", "Ann", "--count", "0", "--id", "7"}, true, "Ann", 0, 7, {}},
      {{"--count", "10"}, false, "", 10, 0, {}},
      {{"--count", "2.5"}, false, "", 2.5, 0, {}},
      {{"--name", "Ann", "--name", "Bo"}, false, "Bo", 3, 0, {}},  // the last one wins
      {{"--tag", "b", "--loud", "--tag", "a"}, true, "", 3, 0, {"b", "a"}},
      {{"--name=Cy"}, false, "Cy", 3, 0, {}},
      {{"--name=--count"}, false, "--count", 3, 0, {}},  // written with '=', a value may look like an option
      {{"--id", "18446744073709551615"}, false, "", 3, 18446744073709551615u, {}},
  };
  for (const Case& c : cases) {
    // A fresh Sample for each row keeps the values and the given options of one row out of the
    // next.
    Sample s;
    const ArgumentParser::Outcome outcome = s.parser.Parse(c.args);
    // An ASSERT here ends the test at the first refused row, since the values compared below would
    // say nothing after a failed parse.
    ASSERT_EQ(outcome.kind, Kind::kGoOn) << Shown(c.args) << ": " << outcome.text;
    EXPECT_EQ(s.loud, c.loud) << Shown(c.args);
    EXPECT_EQ(s.name, c.name) << Shown(c.args);
    EXPECT_EQ(s.count, c.count) << Shown(c.args);
    EXPECT_EQ(s.id, c.id) << Shown(c.args);
    EXPECT_EQ(s.tags, c.tags) << Shown(c.args);
    // An empty expected name stands for "not given". That works because no row passes an empty
    // name, which the parser refuses anyway.
    EXPECT_EQ(s.parser.Given("--name"), !c.name.empty()) << Shown(c.args);
  }
}

TEST(ArgumentParser, RefusesWhatItDoesNotTakeAndSaysWhat) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // After an option that wants a value, a word with a dash can end three ways: a known option
  // ("--count") means the value is missing, an unknown one ("-x") is reported itself, and a
  // negative number ("-1") reaches the check and is refused for its range. The pairs 5, 11 and 11,
  // 5 show that every occurrence is checked, not only the one that would win. 18446744073709551616
  // is 2^64, one past the largest id.
  const Case cases[] = {
      {{"--frob"}, "unknown argument --frob"},
      {{"--name", "Ann", "--frob", "1"}, "unknown argument --frob"},
      {{"-x"}, "unknown argument -x"},
      {{"stray"}, "unexpected argument stray"},
      {{"--name"}, "missing value after --name (NAME)"},
      {{"--name", "--count", "2"}, "missing value after --name (NAME)"},  // not a name "--count"
      {{"--name", "-x"}, "unknown argument -x"},  // not a name "-x"
      {{"--name", ""}, "missing value after --name (NAME)"},
      {{"--count", "-1"}, "--count takes N (a number of things from 0 to 10), not \"-1\""},
      {{"--count", "10.5"}, "--count takes N (a number of things from 0 to 10), not \"10.5\""},
      {{"--count", "nan"}, "--count takes N (a number of things from 0 to 10), not \"nan\""},
      {{"--count", "inf"}, "--count takes N (a number of things from 0 to 10), not \"inf\""},
      {{"--count", "5x"}, "--count takes N (a number of things from 0 to 10), not \"5x\""},
      {{"--count", "+5"}, "--count takes N (a number of things from 0 to 10), not \"+5\""},
      {{"--count", "5", "--count", "11"}, "--count takes N (a number of things from 0 to 10), not \"11\""},
      {{"--count", "11", "--count", "5"}, "--count takes N (a number of things from 0 to 10), not \"11\""},
      {{"--id", "-1"}, "--id takes ID (a whole number), not \"-1\""},
      {{"--id", "1.5"}, "--id takes ID (a whole number), not \"1.5\""},
      {{"--id", "18446744073709551616"}, "--id takes ID (a whole number), not \"18446744073709551616\""},
      {{"--id", "1", "--id", "1"}, "--id is given twice"},
      {{"--loud=1"}, "--loud takes no value"},
      {{"--loud=false"}, "--loud takes no value"},
      {{"--tag"}, "missing value after --tag (TAG)"},
  };
  for (const Case& c : cases) {
    Sample s;
    const ArgumentParser::Outcome outcome = s.parser.Parse(c.args);
    EXPECT_EQ(outcome.kind, Kind::kError) << Shown(c.args);
    EXPECT_EQ(outcome.text, c.message) << Shown(c.args);
    // The outcome points at the parser it is about, which lives inside s, so the pointer is only
    // good within this pass of the loop.
    EXPECT_EQ(outcome.command, &s.parser) << Shown(c.args);
  }
}

TEST(ArgumentParser, HelpWinsOverEverythingElseOnTheLine) {
  // Apart from the two plain rows, each line holds something that would be refused alone: 99 is
  // past the limit of 10, --frob is unknown and --name has no value. The last row also shows that
  // --help right after --name is not taken as the name.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--count", "99", "--help"}, {"--frob", "-h"}, {"--name", "--help"}}) {
    Sample s;
    const ArgumentParser::Outcome outcome = s.parser.Parse(args);
    EXPECT_EQ(outcome.kind, Kind::kHelp) << Shown(args) << ": " << outcome.text;
    EXPECT_EQ(outcome.text, s.parser.Help()) << Shown(args);
  }
}

TEST(ArgumentParser, HelpAndUsageComeFromTheEntries) {
  Sample s;
  EXPECT_EQ(s.parser.Usage(),
            "usage: sample [--loud] [--name NAME] [--count N] [--id ID] [--tag TAG]...\n"
            "run 'sample --help' for what each option does\n");
  const std::string help = s.parser.Help();
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the help begins with this text.
  EXPECT_EQ(help.rfind("sample: a program for tests\nusage: sample [--loud]", 0), 0u) << help;
  // Descriptions start in column 30: "  --count N" is 11 characters and 19 spaces follow. What the
  // check takes and the default come after the description in one pair of brackets, joined by a
  // semicolon.
  for (const char* line : {"  -h,--help                   print this help and exit\n",
                           "  --count N                   how many (a number of things from 0 to 10; default: 3)\n",
                           "  --id ID                     which one (a whole number)\n",
                           "\nLabels:\n  --tag TAG ...               a label\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
  EXPECT_EQ(help.find("\n\n\n"), std::string::npos) << help;
}

TEST(ArgumentParser, LongSynopsesAndDescriptionsWrapAtAHundredColumns) {
  bool flag = false;
  std::string value;
  ArgumentParser parser("wide", "a program with many options");
  // Each description is 92 characters long (three runs of 30 and two spaces), so behind a
  // 30-column indent it must wrap. Twelve synopses of at least 18 characters make the usage pass
  // 100 columns as well.
  for (int i = 0; i < 12; ++i)
    parser.AddOption({.name = "--option-" + std::to_string(i),
                      .valueName = "VALUE",
                      .description = std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c'),
                      .check = ArgumentParser::Text(value)});
  parser.AddFlag("--last", flag, "the last one");
  const std::string usage = parser.Usage();
  std::istringstream lines(usage + parser.Help());
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
  // "usage: wide " is 12 characters long, hence the 12 spaces before an option that continues on a
  // new line.
  EXPECT_NE(usage.find("\n            [--option-"), std::string::npos) << "continued under the first item\n" << usage;
  EXPECT_NE(usage.find("[--last]"), std::string::npos) << usage;
}

TEST(ArgumentParser, ACommandTakesItsOwnOptionsAndAnswersForItsErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // empty: parses
    const char* command;  // the command the outcome is about, or the program ("")
  };
  // Words before a command are judged by the program's own entries, so "--fast" alone is unknown
  // there although go takes it. Once a command is chosen, its errors are about that command, down
  // to a required entry that is absent.
  const Case cases[] = {
      {{"go", "--to", "x", "--fast"}, "", "go"},
      {{"go", "--to", "make"}, "", "go"},  // a value, though it names a command
      {{"make", "out"}, "", "make"},
      {{}, "no command given", ""},
      {{"--fast"}, "unknown argument --fast", ""},
      {{"goes"}, "unknown command goes", ""},
      {{"go"}, "--to is required", "go"},
      {{"go", "--to", "--fast"}, "missing value after --to (X)", "go"},
      {{"go", "--to", "x", "--slow"}, "unknown argument --slow", "go"},
      {{"make"}, "DIR is required", "make"},
      {{"make", "a", "b"}, "unexpected argument b", "make"},
  };
  for (const Case& c : cases) {
    Tool t;
    const ArgumentParser::Outcome outcome = t.parser.Parse(c.args);
    // Null stands for the program itself. Rows that parse compare this with chosen(), and rows
    // that fail turn null into the program's parser before comparing it with outcome.command.
    const ArgumentParser* about = std::string(c.command) == "go" ? &t.go : std::string(c.command) == "make" ? &t.make : nullptr;
    if (c.message.empty()) {
      EXPECT_EQ(outcome.kind, Kind::kGoOn) << Shown(c.args) << ": " << outcome.text;
      EXPECT_EQ(t.parser.chosen(), about) << Shown(c.args);
    } else {
      EXPECT_EQ(outcome.kind, Kind::kError) << Shown(c.args);
      EXPECT_EQ(outcome.text, c.message) << Shown(c.args);
      EXPECT_EQ(outcome.command, about ? about : &t.parser) << Shown(c.args);
    }
  }
  // The rows above check outcomes only; this parse checks that the values land in the variables
  // bound to go's entries.
  Tool t;
  ASSERT_EQ(t.parser.Parse({"go", "--to", "make", "--fast"}).kind, Kind::kGoOn);
  EXPECT_EQ(t.to, "make");
  EXPECT_TRUE(t.fast);
}

TEST(ArgumentParser, TheProgramsHelpListsEachCommandAndACommandsHelpIsItsOwn) {
  Tool t;
  const ArgumentParser::Outcome all = t.parser.Parse({"--help"});
  ASSERT_EQ(all.kind, Kind::kHelp);
  // The second usage line is indented by 7 spaces, the length of "usage: ", so that the commands
  // line up.
  EXPECT_EQ(all.text.rfind("tool: commands for tests\n"
                           "usage: tool go --to X [--fast]\n"
                           "       tool make DIR\n",
                           0),
            0u)
      << all.text;
  EXPECT_NE(all.text.find("\nCommands:\n  go                          goes somewhere\n"), std::string::npos) << all.text;

  Tool u;
  const ArgumentParser::Outcome one = u.parser.Parse({"go", "--help"});
  ASSERT_EQ(one.kind, Kind::kHelp);
  EXPECT_EQ(one.command, &u.go);
  EXPECT_EQ(one.text.rfind("tool go: goes somewhere\nusage: tool go --to X [--fast]\n", 0), 0u) << one.text;
  EXPECT_NE(one.text.find("  --to X (required)           where\n"), std::string::npos) << one.text;
  // The other command's name must be absent altogether, so wording in go's own help that contained
  // "make" would fail this too.
  EXPECT_EQ(one.text.find("make"), std::string::npos) << one.text;
}

TEST(ArgumentParser, AnAnswerIsTheHelpWithZeroOrTheErrorAndUsageWithTwo) {
  Tool t;
  const ArgumentParser::Outcome error = t.parser.Parse({"go", "--to"});
  std::ostringstream out, err;
  // Status 2 goes with an error on the error stream and an untouched output stream; help is the
  // reverse, with status 0. The error text itself carries no name: Answer puts the command's full
  // name, "tool go", in front of it.
  EXPECT_EQ(error.Answer(out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "tool go: missing value after --to (X)\n"
            "usage: tool go --to X [--fast]\n"
            "run 'tool go --help' for what each option does\n");

  Tool u;
  const ArgumentParser::Outcome help = u.parser.Parse({"make", "-h"});
  std::ostringstream helpOut, helpErr;
  EXPECT_EQ(help.Answer(helpOut, helpErr), 0);
  EXPECT_EQ(helpOut.str(), u.make.Help());
  EXPECT_EQ(helpErr.str(), "");
}

}  // namespace
