/*
 * Turns a program's declared flags, options, positionals and commands into a CLI11 app, then reads
 * arguments in two passes. Parse lets CLI11 split the line into raw strings and find the command;
 * TakeValues then goes from the program down to that command, running the checks that write into
 * the caller's variables. Those variables are held by reference or pointer, so they must outlive
 * the parser's use. Problems come back as an Outcome naming the parser they concern, whose usage
 * Fail prints. The Synopsis formatter, shared by a program and its commands, words both help and
 * usage.
 */
#include "app/ArgumentParser.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

namespace vaultmire {
namespace {

constexpr std::size_t kLineWidth = 100;
constexpr std::size_t kNameColumn = 30;

// Repeatable options keep every value; the others keep one, the last or (checked) the only one.
CLI::MultiOptionPolicy PolicyFor(ArgumentParser::Times times) {
  // TakeFirst is not the duplicate check: it keeps CLI11 from throwing on a second value, so
  // TakeEntries can count the raw results and word the error.
  return times == ArgumentParser::Times::kRepeatable ? CLI::MultiOptionPolicy::TakeAll
         : times == ArgumentParser::Times::kOnce     ? CLI::MultiOptionPolicy::TakeFirst
                                                     : CLI::MultiOptionPolicy::TakeLast;
}

bool IsRepeatable(const CLI::Option* option) {
  return option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll;
}

// Breaks `text` at spaces so no line is longer than `width`.
std::string Wrapped(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t lineStart = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    // The 1 is the space before the word. With width 5, "aa bb cc" keeps "aa bb" (2 + 1 + 2 = 5)
    // and breaks before "cc". The first word of a line is not measured, so one longer than the
    // width stays whole.
    if (out.size() > lineStart && out.size() - lineStart + 1 + (end - start) > width) {
      out += '\n';
      lineStart = out.size();
    } else if (out.size() > lineStart) {
      out += ' ';
    }
    out.append(text, start, end - start);
    start = end + 1;
  }
  return out;
}

// "the random seed (a whole number; default: 1)"
std::string Described(const ArgumentParser::Value& value) {
  std::string notes = value.check.takes;
  if (!value.byDefault.empty()) notes += (notes.empty() ? "default: " : "; default: ") + value.byDefault;
  return Wrapped(notes.empty() ? value.description : value.description + " (" + notes + ")", kLineWidth - kNameColumn);
}

// Flags have no type name. A positional's type name is its own name, so it is left out here to
// keep it from showing twice.
bool TakesValue(const CLI::Option* option) { return !option->get_positional() && !option->get_type_name().empty(); }

std::string SynopsisItem(const CLI::Option* option) {
  const bool positional = option->get_positional();
  std::string item = option->get_name(positional);
  if (TakesValue(option)) item += " " + option->get_type_name();
  if (!option->get_required()) item = "[" + item + "]";
  if (IsRepeatable(option)) item += "...";
  return item;
}

// `lead` and the items after it, wrapped under the first item.
std::string SynopsisLine(const std::string& lead, const CLI::App* app) {
  // With the lead "usage: vaultmire" (16 characters), later lines start 17 spaces in, under the
  // first item.
  const std::string indent(lead.size() + 1, ' ');
  std::string out, line = lead;
  bool lineHasItem = false;
  for (const CLI::Option* option : app->get_options()) {
    if (option == app->get_help_ptr()) continue;
    const std::string item = SynopsisItem(option);
    if (lineHasItem && line.size() + 1 + item.size() > kLineWidth) {
      out += line + "\n";
      line = indent + item;
    } else {
      line += " " + item;
    }
    lineHasItem = true;
  }
  return out + line + "\n";
}

// CLI11's help, led by the program's name, with a synopsis that names every option (a line for each
// command) and descriptions wrapped to the line.
class Synopsis : public CLI::Formatter {
 public:
  Synopsis() {
    column_width(kNameColumn);
    label("Usage", "usage");
    label("Positionals", "Arguments");
  }

  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
    if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
    std::string help = Wrapped(name + ": " + app->get_description(), kLineWidth) + "\n" + make_usage(app, name) +
                       make_positionals(app) + make_groups(app, mode) + make_subcommands(app, mode) + "\n";
    // CLI11 puts two blank lines between groups of options.
    for (std::size_t at; (at = help.find("\n\n\n")) != std::string::npos;) help.erase(at, 1);
    return help;
  }

  // format_help indents what follows each newline to the description column, so the text needs
  // only wrapping to the width left there.
  std::string make_subcommand(const CLI::App* command) const override {
    std::stringstream out;
    CLI::detail::format_help(out, command->get_name(), Wrapped(command->get_description(), kLineWidth - kNameColumn),
                             column_width_);
    return out.str();
  }

  std::string make_usage(const CLI::App* app, std::string name) const override {
    // CLI11 keeps option groups as subcommands without a name; they are not commands to list.
    const std::vector<const CLI::App*> commands =
        app->get_subcommands([](const CLI::App* command) { return !command->get_name().empty(); });
    if (commands.empty()) return SynopsisLine(get_label("Usage") + ": " + name, app);
    std::string out;
    // Only the first line says "usage: "; the others begin with 7 spaces, so the program's name
    // lines up.
    for (const CLI::App* command : commands)
      out += SynopsisLine((out.empty() ? get_label("Usage") + ": " : std::string(get_label("Usage").size() + 2, ' ')) +
                              name + " " + command->get_name(),
                          command);
    return out;
  }

  std::string make_option_opts(const CLI::Option* option) const override {
    std::string opts;
    if (TakesValue(option)) opts += " " + option->get_type_name();
    if (IsRepeatable(option)) opts += " ...";
    if (option->get_required()) opts += " (required)";
    return opts;
  }
};

// from_chars skips no leading space and stops at the first character that does not fit, so ptr ==
// end turns down "1.5s". By then `out` may already hold 1.5, which is why callers parse into a
// local.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// to_chars gives the fewest digits that read back as the same number, so 86400.0 shows as "86400";
// no double needs more than 24 characters.
std::string Shortest(double number) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, end);
}

std::string Rejected(const ArgumentParser::Value& value, const std::string& text, const std::string& detail) {
  if (value.check.takes.empty()) return detail;
  std::string message = value.name + " takes " + value.valueName + " (" + value.check.takes + "), not " + vm::Quoted(text);
  return detail.empty() ? message : message + ": " + detail;
}

}  // namespace

struct ArgumentParser::Impl {
  // Kept whole after the option is declared, since TakeEntries needs the check and the names;
  // `option` belongs to the CLI11 app.
  struct Entry {
    Value value;
    CLI::Option* option;
  };
  std::unique_ptr<CLI::App> owned;  // the program's; a command's app belongs to its program's
  CLI::App* app = nullptr;
  std::string fullName;
  std::shared_ptr<Synopsis> synopsis;
  std::vector<Entry> values;  // options and arguments by position, in the order added
  std::vector<std::pair<bool*, CLI::Option*>> flags;
  // Held by pointer, so the reference AddCommand returned stays valid when the vector grows.
  std::vector<std::unique_ptr<ArgumentParser>> commands;

  // Each returns what is wrong, or nothing.
  std::string LeftOverProblem(bool commandGiven) const;
  std::string TakeEntries() const;
  std::string TakeFlags() const;
};

std::string ArgumentParser::Impl::LeftOverProblem(bool commandGiven) const {
  const std::vector<std::string> extra = app->remaining();
  // CLI11 is told to accept a missing command (the minimum is 0), so it is reported here.
  if (extra.empty()) return commands.empty() || commandGiven ? "" : "no command given";
  const std::string& first = extra.front();
  if (first.size() > 1 && first[0] == '-') return "unknown argument " + first;
  return (commands.empty() || commandGiven ? "unexpected argument " : "unknown command ") + first;
}

std::string ArgumentParser::Impl::TakeEntries() const {
  for (const Entry& entry : values) {
    // results() holds every string given, before the policy picks one, so duplicates can be
    // counted and an overridden value still gets checked.
    const std::vector<std::string>& given = entry.option->results();
    if (entry.value.times == Times::kOnce && given.size() > 1) return entry.value.name + " is given twice";
    for (const std::string& text : given) {
      // AddOption lets an option stand without a value, which arrives here as an empty string;
      // `--scene ""` gets the same answer. A positional may be empty and goes on to its check.
      if (text.empty() && !entry.option->get_positional())
        return "missing value after " + entry.value.name + " (" + entry.value.valueName + ")";
      // Taking writes the target at once, so after an error the values before the bad one are
      // already stored.
      if (vm::Status taken = entry.value.check.take(text); !taken) return Rejected(entry.value, text, taken.error());
    }
  }
  return "";
}

std::string ArgumentParser::Impl::TakeFlags() const {
  for (const auto& [target, option] : flags) {
    // CLI11 reads "--headless=0" as a flag turned off; a flag here is given or not.
    for (const std::string& text : option->results())
      if (text != "true") return option->get_name() + " takes no value";
    // Only ever set to true: a flag not given leaves the caller's value alone.
    if (option->count() > 0) *target = true;
  }
  return "";
}

ArgumentParser::ArgumentParser(const std::string& program, const std::string& description)
    : impl_(std::make_unique<Impl>()) {
  impl_->owned = std::make_unique<CLI::App>(description, program);
  impl_->app = impl_->owned.get();
  impl_->fullName = program;
  impl_->synopsis = std::make_shared<Synopsis>();
  CLI::App& app = *impl_->app;
  // CLI11 copies the formatter and the help flag to a subcommand as it creates it, so both are set
  // before any AddCommand.
  app.formatter(impl_->synopsis);
  app.set_help_flag("-h,--help", "print this help and exit");
  // Left-over arguments are named in TakeValues, in the program's own words; commands inherit this.
  app.allow_extras();
  // At most one command, so a value such as `--scene path` is never read as a second command.
  app.require_subcommand(0, 1);
}

ArgumentParser::ArgumentParser(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ArgumentParser::~ArgumentParser() = default;

void ArgumentParser::AddFlag(const std::string& name, bool& target, const std::string& description,
                             const std::string& group) {
  CLI::Option* option = impl_->app->add_flag(name)->description(Wrapped(description, kLineWidth - kNameColumn));
  if (!group.empty()) option->group(group);
  impl_->flags.emplace_back(&target, option);
}

void ArgumentParser::AddOption(Value value) {
  // Described reads `value`, so it must come before the move into the entry below.
  CLI::Option* option = impl_->app->add_option(value.name)->description(Described(value));
  // Zero or one value each time: an option followed by another option (or by nothing) is left
  // without a value and reported as such, instead of taking the next option as its value.
  option->expected(0, 1)->type_name(value.valueName)->multi_option_policy(PolicyFor(value.times));
  if (value.required) option->required();
  if (!value.group.empty()) option->group(value.group);
  impl_->values.push_back({std::move(value), option});
}

void ArgumentParser::AddPositional(Value value) {
  CLI::Option* option = impl_->app->add_option(value.name)->description(Described(value));
  option->type_name(value.name)->multi_option_policy(PolicyFor(value.times));
  if (value.required) option->required();
  if (value.valueName.empty()) value.valueName = value.name;
  impl_->values.push_back({std::move(value), option});
}

ArgumentParser& ArgumentParser::AddCommand(const std::string& name, const std::string& description) {
  auto impl = std::make_unique<Impl>();
  // The parent's CLI11 app owns this one, so `owned` stays null for a command.
  impl->app = impl_->app->add_subcommand(name, description);
  impl->app->group("Commands");
  impl->fullName = impl_->fullName + " " + name;
  impl->synopsis = impl_->synopsis;
  impl_->commands.push_back(std::unique_ptr<ArgumentParser>(new ArgumentParser(std::move(impl))));
  return *impl_->commands.back();
}

ArgumentParser::Outcome ArgumentParser::Parse(const std::vector<std::string>& args) {
  // CLI11 takes arguments from the back: {"--seed", "7"} goes in as {"7", "--seed"}.
  std::vector<std::string> lastFirst(args.rbegin(), args.rend());  // as CLI11 reads them
  try {
    impl_->app->parse(lastFirst);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first. `vaultmire-tool path
    // --help` shows the help of path, the deepest command reached.
    const ArgumentParser* about = Deepest();
    return {Outcome::Kind::kHelp, about->Help(), about};
  } catch (const CLI::ParseError& error) {
    return {Outcome::Kind::kError, error.what(), Deepest()};
  }
  return TakeValues();
}

ArgumentParser::Outcome ArgumentParser::TakeValues() {
  ArgumentParser* command = nullptr;
  for (const auto& c : impl_->commands)
    if (c->impl_->app->parsed()) command = c.get();
  // Stray arguments come before values, and this parser's problems before its command's, so the
  // first error shown is the outermost.
  std::string problem = impl_->LeftOverProblem(command != nullptr);
  if (problem.empty()) problem = impl_->TakeEntries();
  if (problem.empty()) problem = impl_->TakeFlags();
  if (!problem.empty()) return {Outcome::Kind::kError, problem, this};
  return command ? command->TakeValues() : Outcome{};
}

const ArgumentParser* ArgumentParser::chosen() const {
  for (const auto& command : impl_->commands)
    if (command->impl_->app->parsed()) return command.get();
  return nullptr;
}

const ArgumentParser* ArgumentParser::Deepest() const {
  const ArgumentParser* command = chosen();
  return command ? command->Deepest() : this;
}

// count() throws for a name that was never added, so ask only for declared options.
bool ArgumentParser::Given(const std::string& name) const { return impl_->app->count(name) > 0; }

const std::string& ArgumentParser::fullName() const { return impl_->fullName; }

std::string ArgumentParser::Help() const {
  return impl_->synopsis->make_help(impl_->app, impl_->fullName, CLI::AppFormatMode::Normal);
}

std::string ArgumentParser::Usage() const {
  return impl_->synopsis->make_usage(impl_->app, impl_->fullName) + "run '" + impl_->fullName +
         " --help' for what each option does\n";
}

int ArgumentParser::Fail(const std::string& message, std::ostream& err) const {
  err << impl_->fullName << ": " << message << "\n" << Usage();
  return 2;
}

int ArgumentParser::Outcome::Answer(std::ostream& out, std::ostream& err) const {
  // Each error Outcome made here has its command set. A kGoOn one would print nothing and return
  // 0, so look at `kind` before calling this.
  if (kind == Kind::kError) return command->Fail(text, err);
  out << text;
  return 0;
}

ArgumentParser::Check ArgumentParser::Number(double& target, double low, double high, const std::string& unit) {
  return {"a number of " + unit + " from " + Shortest(low) + " to " + Shortest(high),
          [&target, low, high](const std::string& text) -> vm::Status {
            double number = 0;
            // from_chars accepts "nan" and "inf". NaN passes both range tests, since an ordering
            // comparison with it is false, so isfinite has to stop it. Both bounds are allowed
            // values.
            if (!ParseWhole(text, number) || !std::isfinite(number) || number < low || number > high)
              return vm::Error{""};
            target = number;
            return vm::Status::Ok();
          }};
}

ArgumentParser::Check ArgumentParser::WholeNumber(std::uint64_t& target) {
  return {"a whole number", [&target](const std::string& text) -> vm::Status {
            std::uint64_t number = 0;
            // With an unsigned type from_chars takes no minus sign, so "-1" fails, as does a
            // number past 64 bits.
            if (!ParseWhole(text, number)) return vm::Error{""};
            target = number;
            return vm::Status::Ok();
          }};
}

ArgumentParser::Check ArgumentParser::Text(std::string& target) {
  return {"", [&target](const std::string& text) {
            target = text;
            return vm::Status::Ok();
          }};
}

}  // namespace vaultmire
