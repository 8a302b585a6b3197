#pragma once
// ArgumentParser: the command lines of vaultmire and vaultmire-tool, on CLI11. Each program says
// once what it takes (flags, options with their checks, arguments by position, commands), and the
// same words make --help, the usage shown with an error, and the errors themselves. CLI11 is heavy to
// compile, so it stays inside ArgumentParser.cpp.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace vaultmire {

class ArgumentParser {
 public:
  // Reads one value. An error's message, if any, says more after the usual "--x takes ...".
  using Take = std::function<vm::Status(const std::string& value)>;

  // What a good value is, and what keeps it.
  struct Check {
    std::string takes = {};  // "a number of seconds from 0 to 86400"; empty: the take's error says it all
    Take take = {};
  };

  enum class Times {
    kLastWins,    // may be given again; every value is checked, the last one kept
    kOnce,        // given twice is an error
    kRepeatable,  // each value is taken, in order
  };

  struct Value {
    std::string name = {};         // "--seconds", or "DIR" for an argument by position
    std::string valueName = {};    // "N"; an argument by position shows its name
    std::string description = {};  // for --help; `check.takes` and `byDefault` are added to it
    std::string byDefault = {};    // what holds without the option, for --help: "1"
    Check check = {};
    bool required = false;
    Times times = Times::kLastWins;
    std::string group = {};        // the heading --help lists it under; empty: "Options"
  };

  struct Outcome {
    enum class Kind { kGoOn, kHelp, kError };
    Kind kind = Kind::kGoOn;
    std::string text;                         // the help, or the error message
    const ArgumentParser* command = nullptr;  // the program or command it is about
    // A help goes to `out` with status 0; an error goes to `err` with the command's usage, status 2.
    int Answer(std::ostream& out, std::ostream& err) const;
  };

  ArgumentParser(const std::string& program, const std::string& description);
  ~ArgumentParser();
  ArgumentParser(const ArgumentParser&) = delete;
  ArgumentParser& operator=(const ArgumentParser&) = delete;

  // A flag sets `target` when given.
  void AddFlag(const std::string& name, bool& target, const std::string& description, const std::string& group = {});
  void AddOption(Value value);
  void AddPositional(Value value);
  // A command with its own options, e.g. `vaultmire-tool path`. A program with commands needs one.
  ArgumentParser& AddCommand(const std::string& name, const std::string& description);

  // Every option's value is checked and taken only once the whole line has parsed, so --help wins.
  Outcome Parse(const std::vector<std::string>& args);
  // After Parse: the command given (null for none), and whether an option or flag was given.
  const ArgumentParser* chosen() const;
  bool Given(const std::string& name) const;

  const std::string& fullName() const;  // "vaultmire-tool path"
  std::string Help() const;
  std::string Usage() const;  // the synopsis, one line a form, and where the help is
  // A failure found after parsing: the message on `err` with this command's usage; status 2.
  int Fail(const std::string& message, std::ostream& err) const;

  // Checks for the usual kinds of value. Numbers are written whole: "1.5", not "1.5s", "nan" or "inf".
  static Check Number(double& target, double low, double high, const std::string& unit);
  static Check WholeNumber(std::uint64_t& target);
  static Check Text(std::string& target);

 private:
  struct Impl;
  ArgumentParser(std::unique_ptr<Impl> impl);
  Outcome TakeValues();
  const ArgumentParser* Deepest() const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace vaultmire
