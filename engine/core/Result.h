#pragma once
// A value or an error message, for operations on outside input (files, downloads, arguments) that
// can fail without it being a programming mistake.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vm {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  const std::string& error() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, Error> state_;
};

// Success or an error message, for operations that return nothing.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error.message)) {}
  static Status Ok() { return {}; }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return *error_; }

 private:
  std::optional<std::string> error_;
};

// A name in double quotes, for messages.
inline std::string Quoted(std::string_view text) {
  // Built piece by piece: "\"" + std::string(...) trips a false -Wrestrict in GCC 12's optimiser.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// Quoted, with a name longer than `longest` bytes cut short: a name read from a hostile file may be
// megabytes long, and a message stays one readable line.
inline std::string QuotedCut(std::string_view text, std::size_t longest = 160) {
  if (text.size() <= longest) return Quoted(text);
  return Quoted(std::string(text.substr(0, longest)) + "...") + " (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace vm
