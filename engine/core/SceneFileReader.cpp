// Scene and template files (JSON) into checked SceneDescription / ObjectDescription values: SceneLoader's
// ParseSceneText and ParseTemplateText. Every reader checks its keys and types and fails with one
// message that names the file, the object path and the field.

#include "engine/core/SceneFileReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

namespace vm {

// ---- stored reference paths ----------------------------------------------------------------------

std::string StoreSceneReference(std::string_view written) { return "/" + std::string(written); }

// With ups = 2, "Arm/Hand" is stored as "../../Arm/Hand", and ReadStoredReference splits it again
// into 2 and "Arm/Hand". The count can be read back because StorePath refuses ".." in a written
// path.
std::string StoreTemplateReference(std::string_view written, int ups) {
  std::string stored;
  for (int i = 0; i < ups; ++i) stored += "../";
  return stored + std::string(written);
}

// The reverse of the two functions above. A leading "/" marks a path from the scene's roots and
// rules out climbing; otherwise each leading "../" counts as one parent. "/Gate/Lock" gives
// fromScene and the names "Gate/Lock".
StoredReference ReadStoredReference(std::string_view stored) {
  StoredReference out;
  if (stored.starts_with('/')) {
    out.fromScene = true;
    stored.remove_prefix(1);
  }
  while (!out.fromScene && stored.starts_with("../")) {
    ++out.ups;
    stored.remove_prefix(3);
  }
  out.names = stored;
  return out;
}

// Empty names and "." are dropped, so "A//./B/" gives A and B, while ".." is kept for StorePath to
// find and refuse. The views point into the text behind `path`, which must outlive them.
std::vector<std::string_view> PathNames(std::string_view path) {
  std::vector<std::string_view> names;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!name.empty() && name != ".") names.push_back(name);
    // Without a slash, substr above has already taken the whole remainder as the last name.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return names;
}

namespace {

// Ordered, so fields are written in file order.
using Json = nlohmann::ordered_json;
using Keys = std::span<const std::string_view>;

// The readers recurse once per level of children.
constexpr int kMaxNesting = 64;
// Deep enough for any scene (each level of children is two), shallow enough for every recursion.
constexpr std::size_t kMaxJsonNesting = 256;
// Set by the parse on an object that gave a key twice; JSON text cannot hold this key unescaped.
const std::string kDuplicateMarker = "\x01 duplicate key";

// Each key list is both the check and the "known:" part of KeyProblem's message, so a new key has
// to be added to its list before a file can use it.
constexpr std::array<std::string_view, 2> kSceneKeys{"scene", "objects"};
constexpr std::array<std::string_view, 1> kTemplateFileKeys{"template"};
constexpr std::array<std::string_view, 9> kObjectKeys{"name",     "tag",   "layer",      "active",  "position",
                                                      "rotation", "scale", "components", "children"};
// An instance takes its tag, layer and children from the template, so those keys are refused here.
constexpr std::array<std::string_view, 8> kInstanceKeys{"template", "name", "position", "rotation", "components",
                                                        "scale",    "active", "overrides"};
constexpr std::array<std::string_view, 3> kComponentKeys{"type", "enabled", "fields"};
constexpr std::array<std::string_view, 4> kBindingKeys{"target", "component", "method", "arg"};

// ---- messages ------------------------------------------------------------------------------------


// Writes `value` compactly until `text` holds more than `limit` characters; a container is walked
// only as far as the limit, so a huge or deep value costs no more than a short one.
void DescribeInto(const Json& value, std::string& text, std::size_t limit) {
  // The `replace` handler keeps dump from throwing on a string that is not valid UTF-8, which
  // would turn writing a message into a failure of its own.
  if (!value.is_structured()) {
    text += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  const bool isObject = value.is_object();
  text += isObject ? '{' : '[';
  bool first = true;
  // The size is tested before each item and again before its value, which also stops the
  // recursion. If the walk ends early the text is already over the limit, so Describe cuts off the
  // closing bracket added below.
  for (auto item = value.begin(); item != value.end() && text.size() <= limit; ++item) {
    if (!first) text += ',';
    first = false;
    // Dumping the key as a JSON value gives it quotes and escapes.
    if (isObject) text += Json(item.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
    if (text.size() <= limit) DescribeInto(*item, text, limit);
  }
  text += isObject ? '}' : ']';
}

std::string Describe(const Json& value) {
  constexpr std::size_t kLongest = 48;
  std::string text;
  DescribeInto(value, text, kLongest);
  // A text of 48 bytes stays whole; one of 49 or more keeps its first 45 and gets "...", which
  // makes 48 again.
  if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
  return text;
}

std::string Listed(Keys keys) {
  std::string text;
  for (std::string_view key : keys) text += (text.empty() ? "" : ", ") + std::string(key);
  return text;
}

std::string JoinPath(std::string_view parent, std::string_view name) {
  // A root has an empty parent path and gets its bare name, without a "/" in front.
  return parent.empty() ? std::string(name) : std::string(parent) + "/" + std::string(name);
}

// The place a message is about: `file: object "A/B", component "Spinner", field "speed"`.
class Where {
 public:
  explicit Where(std::string_view file) : text_(file) {}

  // Returns a longer copy and leaves this place as it was, so a caller can use the same one for
  // the next key. The first part follows ": " and later ones follow ", ", which is what hasParts_
  // keeps track of.
  Where With(std::string_view label, std::string_view name) const {
    Where inner = *this;
    inner.text_ += (hasParts_ ? ", " : ": ") + std::string(label) + " " + QuotedCut(name);
    inner.hasParts_ = true;
    return inner;
  }
  Error Fail(std::string_view what) const { return Error{text_ + ": " + std::string(what)}; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool hasParts_ = false;
};

// ---- parsing -------------------------------------------------------------------------------------

// Builds the value while it is read, which keeps loading linear in the file's size: the library's
// callback parser rescans the parent container after every value. Two things are checked on the way:
// nesting (the readers, destructors and messages must not run out of stack on a file of brackets),
// and keys given twice (the library keeps the last without a word; a pasted line that was not renamed
// must not pass, so the object is marked for the readers to report in place).
class CheckedBuilder {
 public:
  // The caller's value is filled in place through a reference, so it must outlive the builder.
  explicit CheckedBuilder(Json& root) : root_(root) {}

  // Returning true from these calls lets the parse go on; a false from Open stops it.
  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)); }
  bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Put(Json(Json::binary_t(std::move(value)))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(Json::string_t& key) {
    Level& level = open_.back();
    level.key = std::move(key);
    // The insert fails for a key seen before. In {"a": 1, "b": 2, "a": 3} the second "a" sets
    // skipValue, Place puts the 3 aside, and the object keeps 1.
    level.skipValue = !level.keys.insert(level.key).second;
    // The first repeated key is the one named in the message; later ones do not replace it.
    if (level.skipValue && level.repeated.empty()) level.repeated = level.key;
    return true;
  }
  bool end_object() {
    if (!open_.back().repeated.empty()) {
      Json& object = *open_.back().value;
      // Added when the object closes, as one more member after those from the text, for
      // DuplicateProblem to find.
      Items(object).emplace_back(kDuplicateMarker, open_.back().repeated);
    }
    open_.pop_back();
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  // Thrown so that ParseJson's catch receives the library's own text, with line and column,
  // instead of a bare false.
  bool parse_error(std::size_t, const std::string&, const Json::exception& error) { throw error; }

  const std::string& problem() const { return problem_; }

 private:
  struct Level {
    // Points into the parent's container. Place adds to the innermost open level alone, so the
    // parent cannot grow and move this value while the level is open.
    Json* value;
    // The names seen so far in this object; it stays empty for an array.
    std::set<std::string> keys;
    std::string key;
    std::string repeated;
    bool skipValue = false;
  };

  // The keys are known to be new, so the ordered map's own look-up per insert is skipped.
  static Json::object_t::Container& Items(Json& object) { return object.get_ref<Json::object_t&>(); }

  Json* Place(Json&& value) {
    // Nothing is open yet, so this is the document's outermost value.
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& level = open_.back();
    Json& parent = *level.value;
    if (parent.is_array()) {
      parent.get_ref<Json::array_t&>().push_back(std::move(value));
      return &parent.get_ref<Json::array_t&>().back();
    }
    // The flag covers just the one value after the repeated key. That value still needs a place to
    // live, since if it is a container, its contents are built into it before it is dropped.
    if (level.skipValue) {
      level.skipValue = false;
      return &discarded_.emplace_back(std::move(value));
    }
    // The key is moved out, which is fine because `keys` holds its own copy and the next key()
    // call fills it anew.
    Items(parent).emplace_back(std::move(level.key), std::move(value));
    return &Items(parent).back().second;
  }
  bool Put(Json&& value) {
    Place(std::move(value));
    return true;
  }
  bool Open(Json&& container) {
    // With 256 containers open the next one is refused, so the limit holds before any reader
    // recurses into the value.
    if (open_.size() >= kMaxJsonNesting) {
      problem_ = "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels of [ ] and { }";
      return false;
    }
    // Placed before it is opened, because the new level needs the address the container has inside
    // its parent.
    Json* placed = Place(std::move(container));
    open_.push_back(Level{.value = placed, .keys = {}, .key = {}, .repeated = {}});
    return true;
  }

  Json& root_;
  // A deque, because a set-aside container that is still open must keep its address when a
  // repeated key deeper inside it adds another value.
  std::deque<Json> discarded_;  // values of repeated keys; the object is reported anyway
  std::vector<Level> open_;
  std::string problem_;
};

// "[json.exception.parse_error.101] parse error at line 3, column 7: ..." -> "line 3, column 7: ...".
std::string JsonProblem(const Json::exception& error) {
  std::string_view what = error.what();
  // The bracketed part is removed when both its start and its closing "] " are there; a text of
  // another form passes through unchanged.
  if (const std::size_t close = what.find("] "); what.starts_with("[json.exception.") && close != what.npos)
    what.remove_prefix(close + 2);
  // At most one prefix is taken off. The first leaves the position in front; the second is for
  // errors that give none.
  for (std::string_view prefix : {"parse error at ", "parse error: "}) {
    if (what.starts_with(prefix)) {
      what.remove_prefix(prefix.size());
      break;
    }
  }
  return std::string(what);
}

Result<Json> ParseJson(std::string_view text, std::string_view file) {
  Json root;
  CheckedBuilder builder(root);
  // There are two ways to fail. A false return means Open stopped at the nesting limit and left
  // its text in problem(); bad syntax arrives as the exception thrown by parse_error.
  try {
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) return Where(file).Fail(builder.problem());
  } catch (const Json::exception& error) {
    return Where(file).Fail(JsonProblem(error));
  }
  return root;
}

// "" when no key of the object was given twice.
std::string DuplicateProblem(const Json& object) {
  // The marker's value is the name of the repeated key, so the message can quote it.
  const auto marked = object.find(kDuplicateMarker);
  return marked == object.end() ? "" : "key " + QuotedCut(marked->get<std::string>()) + " given twice";
}

// "" when every key of the object is in `allowed`, once.
std::string KeyProblem(const Json& object, Keys allowed, std::string_view what) {
  // Tested first, or the marker itself would be reported below as an unknown key.
  if (std::string problem = DuplicateProblem(object); !problem.empty()) return problem;
  for (const auto& item : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
      return "unknown key " + QuotedCut(item.key()) + " in " + std::string(what) + " (known: " + Listed(allowed) + ")";
  }
  return "";
}

// For objects whose keys are not a fixed list, such as fields and overrides. It has to run before
// their keys are walked, or the marker would be taken for a field or path.
Status CheckDuplicates(const Json& object, const Where& where) {
  const std::string problem = DuplicateProblem(object);
  return problem.empty() ? Status{} : where.Fail(problem);
}

Status CheckKeys(const Json& object, Keys allowed, const Where& where, std::string_view what) {
  const std::string problem = KeyProblem(object, allowed, what);
  return problem.empty() ? Status{} : where.Fail(problem);
}

// ---- plain values: each gives the bare problem, the caller adds the place -------------------------

Result<bool> ReadBool(const Json& j) {
  if (!j.is_boolean()) return Error{"expected true or false, got " + Describe(j)};
  return j.get<bool>();
}

Result<int> ReadInt(const Json& j) {
  // A number written with a decimal point, such as 2.0, is a float to the library and is refused
  // here.
  if (!j.is_number_integer()) return Error{"expected an integer, got " + Describe(j)};
  // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit number
  // would become -1 and pass the range test.
  const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= INT_MAX
                                           : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
  if (!fits) return Error{"integer " + Describe(j) + " is out of range"};
  return static_cast<int>(j.get<std::int64_t>());
}

Result<float> ReadFloat(const Json& j) {
  if (!j.is_number()) return Error{"expected a number, got " + Describe(j)};
  // Tested after narrowing to float: 1e39 is a finite double but infinite as a float, so it is
  // refused. Whole numbers are accepted as well.
  const float value = static_cast<float>(j.get<double>());
  if (!std::isfinite(value)) return Error{"number " + Describe(j) + " is out of range"};
  return value;
}

Result<std::string> ReadString(const Json& j) {
  if (!j.is_string()) return Error{"expected a string, got " + Describe(j)};
  return j.get<std::string>();
}

// Names of objects and scenes: paths are made of them, so an empty one could never be found.
Result<std::string> ReadName(const Json& j) {
  if (!j.is_string() || j.get_ref<const std::string&>().empty())
    return Error{"expected a non-empty string, got " + Describe(j)};
  return j.get<std::string>();
}

Result<int> ReadLayer(const Json& j) {
  Result<int> layer = ReadInt(j);
  // A value of the wrong type and one outside the range share this message, so ReadInt's own text
  // is not passed on.
  if (!layer || *layer < 0 || *layer > 31) return Error{"expected a layer 0..31, got " + Describe(j)};
  return layer;
}

// Takes exactly N numbers: for N = 3, both [1, 2] and [1, "2", 3] fail with `shape` in the
// message.
template <std::size_t N>
Result<std::array<float, N>> ReadNumbers(const Json& j, std::string_view shape) {
  const auto isNumber = [](const Json& e) { return e.is_number(); };
  if (!j.is_array() || j.size() != N || !std::all_of(j.begin(), j.end(), isNumber))
    return Error{"expected " + std::string(shape) + ", got " + Describe(j)};
  std::array<float, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    Result<float> number = ReadFloat(j[i]);
    // The elements are known to be numbers by now, so what can fail here is the range.
    if (!number) return Error{number.error()};
    numbers[i] = *number;
  }
  return numbers;
}

Result<Vector2> ReadVector2(const Json& j) {
  auto n = ReadNumbers<2>(j, "[x, y]");
  if (!n) return Error{n.error()};
  return Vector2((*n)[0], (*n)[1]);
}

Result<Vector3> ReadVector3(const Json& j) {
  auto n = ReadNumbers<3>(j, "[x, y, z]");
  if (!n) return Error{n.error()};
  return Vector3((*n)[0], (*n)[1], (*n)[2]);
}

Result<Quaternion> ReadEuler(const Json& j) {
  auto n = ReadNumbers<3>(j, "Euler angles [x, y, z] in degrees");
  if (!n) return Error{n.error()};
  // Converted on reading, so the description holds a quaternion and nothing after this deals with
  // the angles.
  return Euler((*n)[0], (*n)[1], (*n)[2]);
}

Result<Color> ReadHexColor(std::string_view text) {
  const Error bad{"expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + QuotedCut(text)};
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return bad;
  // Alpha starts at 1, which is what a colour without a fourth channel keeps.
  std::array<float, 4> channels{0, 0, 0, 1};
  // Two digits per turn, at offsets 1, 3, 5 and, with alpha, 7. "#FF8000" gives 255, 128 and 0, so
  // the channels are 1, about 0.5 and 0.
  for (std::size_t i = 0; 1 + i * 2 < text.size(); ++i) {
    const char* first = text.data() + 1 + i * 2;
    unsigned value = 0;
    const auto [end, failure] = std::from_chars(first, first + 2, value, 16);
    // from_chars stops at the first character that is not a hex digit: for "1G" it succeeds with 1
    // but ends one character early, so the end is checked too.
    if (failure != std::errc{} || end != first + 2) return bad;
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

Result<Color> ReadColor(const Json& j) {
  if (j.is_string()) return ReadHexColor(j.get_ref<const std::string&>());
  const auto isNumber = [](const Json& e) { return e.is_number(); };
  if (!j.is_array() || (j.size() != 3 && j.size() != 4) || !std::all_of(j.begin(), j.end(), isNumber))
    return Error{"expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + Describe(j)};
  std::array<float, 4> channels{0, 0, 0, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    const double value = j[i].get<double>();
    // Array channels are fractions, so [255, 0, 0] is refused instead of being clamped or scaled.
    if (!(value >= 0 && value <= 1)) return Error{"colour channels are 0..1, got " + Describe(j[i])};
    channels[i] = static_cast<float>(value);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string EnumChoices(const EnumNames& names) {
  std::string text;
  for (const auto& entry : names.entries) text += (text.empty() ? "" : ", ") + entry.first;
  return text;
}

Result<int> ReadEnum(const Json& j, const FieldType& type) {
  // Without registered names neither a name nor a number could be checked, so the field is refused
  // whatever its value.
  const EnumNames* names = type.enumType ? FindEnumNames(*type.enumType) : nullptr;
  if (!names) return Error{"the field's enumeration has no registered names"};
  if (j.is_string()) {
    if (const int* value = names->ValueOf(j.get_ref<const std::string&>())) return *value;
    return Error{"unknown value " + Describe(j) + ", expected one of " + EnumChoices(*names)};
  }
  // A number is accepted if it belongs to one of the enumeration's entries; any other integer gets
  // the same message as a value of the wrong type.
  if (Result<int> value = ReadInt(j); value && names->Contains(*value)) return value;
  return Error{"expected one of " + EnumChoices(*names) + ", got " + Describe(j)};
}

// The fixed argument of a method binding: whichever of bool, int, float or string the JSON value is.
Status ReadBindingArg(const Json& j, BindingValue& out) {
  // The order of the tests matters: is_number is also true for integers, so those are taken first.
  // An "arg" of 2 becomes an Int and 2.0 a Float, and argKind records which member holds the
  // value.
  if (j.is_boolean()) {
    out.argKind = static_cast<int>(ArgKind::Bool);
    out.boolArg = j.get<bool>();
  } else if (j.is_number_integer()) {
    Result<int> value = ReadInt(j);
    if (!value) return Error{"\"arg\": " + value.error()};
    out.argKind = static_cast<int>(ArgKind::Int);
    out.intArg = *value;
  } else if (j.is_number()) {
    Result<float> value = ReadFloat(j);
    if (!value) return Error{"\"arg\": " + value.error()};
    out.argKind = static_cast<int>(ArgKind::Float);
    out.floatArg = *value;
  } else if (j.is_string()) {
    out.argKind = static_cast<int>(ArgKind::String);
    out.stringArg = j.get<std::string>();
  } else {
    return Error{"\"arg\": expected true, false, a number or a string, got " + Describe(j)};
  }
  return {};
}

// The component class a binding names, if it names one, must have the method.
Status ReadBindingMethod(const Json& j, BindingValue& out) {
  const auto method = j.find("method");
  if (method == j.end() || !method->is_string() || method->get_ref<const std::string&>().empty())
    return Error{"expected \"method\": the name of a registered method"};
  out.method = method->get<std::string>();
  const auto component = j.find("component");
  // With no component named there is no class to look the method up in, so its name is stored
  // unchecked.
  if (component == j.end()) return {};
  if (!component->is_string())
    return Error{"\"component\": expected a component type name, got " + Describe(*component)};
  out.component = component->get<std::string>();
  const ClassInfo* type = ComponentRegistry::Find(out.component);
  if (!type) return Error{"unknown component type " + QuotedCut(out.component)};
  // Found out while the file is read, so a misspelt method fails the load and not the later call.
  if (!type->FindMethod(out.method)) return Error{QuotedCut(out.component) + " has no method " + QuotedCut(out.method)};
  return {};
}

template <class T>
FieldValue Holding(T value) {
  FieldValue field;
  // Naming T picks the alternative outright, so no conversion can choose another one, such as bool
  // for a pointer.
  field.data.template emplace<T>(std::move(value));
  return field;
}

template <class T>
Result<FieldValue> AsField(Result<T> value) {
  // Carries the error text over unchanged; the caller that knows the place adds it.
  if (!value) return Error{value.error()};
  return Holding<T>(std::move(value.value()));
}

// Reads `key` of `object`, when given, into `out`.
template <class T, class Read>
Status ReadMember(const Json& object, std::string_view key, const Where& where, T& out, Read read) {
  const auto found = object.find(std::string(key));
  // A missing key is no error: `out` keeps what it held, so its default stands. A caller that
  // requires the key has to test for it.
  if (found == object.end()) return {};
  auto value = read(*found);
  if (!value) return where.With("key", key).Fail(value.error());
  out = std::move(value.value());
  return {};
}

void SetField(ComponentDescription& component, const FieldInfo& field, FieldValue value) {
  // A field has one entry at most. An override of a field the template already sets replaces that
  // value in its old position; without this the list would hold both.
  for (auto& [info, existing] : component.fields) {
    if (info == &field) {
      existing = std::move(value);
      return;
    }
  }
  component.fields.emplace_back(&field, std::move(value));
}

// Accepts what IsA accepts and not just an exact match. When several components of the object
// match, the first in the list is taken.
ComponentDescription* FindComponent(ObjectDescription& object, const ClassInfo& type) {
  for (ComponentDescription& component : object.components)
    if (component.type && component.type->IsA(type)) return &component;
  return nullptr;
}

// An object of a template copy by its path from the copy's root, with the depth of the innermost
// copy root on the way (nested templates have their own).
struct OverrideTarget {
  ObjectDescription* object = nullptr;
  int scopeDepth = 0;
};

OverrideTarget FindOverrideTarget(ObjectDescription& root, std::string_view path) {
  // An empty path has no names, so the loop does not run and the copy's root itself is the target.
  OverrideTarget target{&root, 0};
  int depth = 0;
  for (std::string_view name : PathNames(path)) {
    auto& children = target.object->children;
    auto child = std::find_if(children.begin(), children.end(), [&](const ObjectDescription& c) { return c.name == name; });
    // A null object tells ReadOverrides that the path leads nowhere. Among siblings of the same
    // name the first one is followed.
    if (child == children.end()) return {};
    target.object = &*child;
    ++depth;
    // For "Turret/Barrel", where Turret is itself a template copy and Barrel is not, scopeDepth
    // ends at 1: paths in Barrel's fields are counted from Turret.
    if (child->templateRoot) target.scopeDepth = depth;
  }
  return target;
}

// Types accepted here have a `create` and are not the transform, so whatever builds the
// description can rely on both.
Result<const ClassInfo*> FindAddableType(std::string_view name) {
  const ClassInfo* type = ComponentRegistry::Find(name);
  if (!type) return Error{"unknown component type " + QuotedCut(name)};
  if (type->type && *type->type == typeid(Transform))
    return Error{"every object has a transform already: give its position, rotation and scale instead"};
  if (!type->create) return Error{"component type " + QuotedCut(name) + " is abstract"};
  return type;
}

// ---- the file reader -----------------------------------------------------------------------------

class Reader {
 public:
  // The library is kept by reference and must outlive the reader. Templates named in the file are
  // loaded through it during the read.
  Reader(std::string_view file, bool inTemplate, TemplateLibrary& templates)
      : file_(file), inTemplate_(inTemplate), templates_(templates) {}

  Result<SceneDescription> ReadScene(const Json& j) const;
  Result<ObjectDescription> ReadTemplateFile(const Json& j) const;

 private:
  struct Place {
    std::string parentPath;
    std::size_t index = 0;  // among its siblings, to name an object that has no name
    // Used for the nesting limit and, for an instance, as the number of parents between it and the
    // file's root.
    int depth = 0;          // 0 for the file's roots
  };

  Status ReadObjects(const Json& list, const Where& where, const Place& parent, std::vector<ObjectDescription>& out) const;
  Status ReadObject(const Json& j, const Place& place, ObjectDescription& out) const;
  Status ReadPlainObject(const Json& j, const Place& place, ObjectDescription& out) const;
  Status ReadInstance(const Json& j, const Place& place, ObjectDescription& out) const;
  Status ReadPose(const Json& j, const Where& where, ObjectDescription& out) const;
  Status ReadComponents(const Json& j, const Where& where, ObjectDescription& out) const;
  Status ReadComponent(const Json& j, const Where& objectWhere, std::size_t index, ComponentDescription& out,
                       int ups = 0) const;
  Status ReadAddedComponents(const Json& j, const Where& where, int ups, ObjectDescription& copy) const;
  Status ReadFields(const Json& j, const Where& where, int ups, ComponentDescription& out) const;
  Status ReadOverrides(const Json& j, const Where& where, int instanceDepth, ObjectDescription& copy) const;
  Status ReadOverride(const Json& j, const Where& where, int ups, ObjectDescription& target) const;
  Result<FieldValue> ReadField(const Json& j, const FieldType& type, int ups) const;
  Result<FieldValue> ReadSingle(const Json& j, const FieldType& type, int ups) const;
  Result<FieldValue> ReadReference(const Json& j, const FieldType& type, int ups) const;
  Result<FieldValue> ReadTemplate(const Json& j) const;
  Result<FieldValue> ReadBinding(const Json& j, int ups) const;
  Result<std::string> StorePath(const std::string& written, int ups) const;
  Where ObjectWhere(const Json& j, const Place& place) const;
  void Relabel(ObjectDescription& copy, const std::string& path, std::string_view templatePath) const;

  std::string file_;
  bool inTemplate_;  // references start at the template's root, not at the scene's roots
  TemplateLibrary& templates_;
};

Result<SceneDescription> Reader::ReadScene(const Json& j) const {
  const Where where(file_);
  if (!j.is_object()) return where.Fail("expected a scene {\"objects\": [...]}, got " + Describe(j));
  SceneDescription spec;
  spec.file = file_;
  // The file name without its extension serves unless "scene" gives another: "levels/Intro.json"
  // becomes "Intro".
  spec.name = std::filesystem::path(file_).stem().string();
  Status s = CheckKeys(j, kSceneKeys, where, "a scene");
  // Each step runs only if the ones before it succeeded, so the first problem found is the one
  // reported. Without "objects" the scene is valid and empty.
  if (s) s = ReadMember(j, "scene", where, spec.name, ReadName);
  if (s && j.contains("objects")) s = ReadObjects(j["objects"], where.With("key", "objects"), Place{}, spec.roots);
  if (!s) return Error{s.error()};
  return spec;
}

Result<ObjectDescription> Reader::ReadTemplateFile(const Json& j) const {
  const Where where(file_);
  if (!j.is_object() || !j.contains("template"))
    return where.Fail("expected a template {\"template\": {\"name\": ...}}, got " + Describe(j));
  ObjectDescription root;
  Status s = CheckKeys(j, kTemplateFileKeys, where, "a template file");
  if (s) s = ReadObject(j["template"], Place{}, root);
  if (!s) return Error{s.error()};
  // ReadPlainObject leaves this false. Setting it makes the root a copy root, the object from
  // which paths in the template are counted, also after the template is nested in another.
  root.templateRoot = true;
  return root;
}

Status Reader::ReadObjects(const Json& list, const Where& where, const Place& parent,
                           std::vector<ObjectDescription>& out) const {
  if (!list.is_array()) return where.Fail("expected a list of objects [...], got " + Describe(list));
  // Sized once before reading, so each element keeps its address while its own children are read
  // into it.
  out.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (Status s = ReadObject(list[i], Place{parent.parentPath, i, parent.depth}, out[i]); !s) return s;
  }
  return {};
}

Status Reader::ReadObject(const Json& j, const Place& place, ObjectDescription& out) const {
  if (!j.is_object()) return ObjectWhere(j, place).Fail("expected an object {\"name\": ...}, got " + Describe(j));
  // Depths 0 to 63 pass, which is 64 levels. The test comes before the split below, so it holds
  // for plain objects and instances alike.
  if (place.depth >= kMaxNesting)
    return ObjectWhere(j, place).Fail("objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
  return j.contains("template") ? ReadInstance(j, place, out) : ReadPlainObject(j, place, out);
}

Where Reader::ObjectWhere(const Json& j, const Place& place) const {
  // Must cope with bad input, since it is called before anything is checked. end() stands for "no
  // name", also when j is not an object, and the place is then shown by position, such as
  // "Yard/[2]".
  const auto name = j.is_object() ? j.find("name") : j.end();
  const bool named = name != j.end() && name->is_string() && !name->get_ref<const std::string&>().empty();
  const std::string label = named ? name->get<std::string>() : "[" + std::to_string(place.index) + "]";
  return Where(file_).With("object", JoinPath(place.parentPath, label));
}

Status Reader::ReadPlainObject(const Json& j, const Place& place, ObjectDescription& out) const {
  Where where = ObjectWhere(j, place);
  Status s = CheckKeys(j, kObjectKeys, where, "an object");
  if (!s) return s;
  // Tested here because ReadMember accepts a missing key without a word.
  if (!j.contains("name")) return where.Fail("missing \"name\": every object needs one");
  s = ReadMember(j, "name", where, out.name, ReadName);
  if (!s) return s;
  // Children need this path for their own messages; it is built from the name just read.
  const std::string path = JoinPath(place.parentPath, out.name);
  out.source = where.text();
  s = ReadMember(j, "tag", where, out.tag, ReadName);
  if (s) s = ReadMember(j, "layer", where, out.layer, ReadLayer);
  if (s) s = ReadPose(j, where, out);
  if (s) s = ReadComponents(j, where, out);
  if (s && j.contains("children"))
    s = ReadObjects(j["children"], where.With("key", "children"), Place{path, 0, place.depth + 1}, out.children);
  return s;
}

Status Reader::ReadPose(const Json& j, const Where& where, ObjectDescription& out) const {
  // For an instance `out` already holds the template's pose, so a key that is left out keeps the
  // template's value.
  Status s = ReadMember(j, "position", where, out.position, ReadVector3);
  if (s) s = ReadMember(j, "rotation", where, out.rotation, ReadEuler);
  if (s) s = ReadMember(j, "scale", where, out.scale, ReadVector3);
  if (s) s = ReadMember(j, "active", where, out.active, ReadBool);
  return s;
}

Status Reader::ReadComponents(const Json& j, const Where& where, ObjectDescription& out) const {
  const auto list = j.find("components");
  if (list == j.end()) return {};
  if (!list->is_array())
    return where.With("key", "components").Fail("expected a list of components [...], got " + Describe(*list));
  out.components.resize(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    // ups stays at its default of 0: a path in an object's own fields needs no climb from its copy
    // root.
    if (Status s = ReadComponent((*list)[i], where, i, out.components[i]); !s) return s;
  }
  return {};
}

Status Reader::ReadComponent(const Json& j, const Where& objectWhere, std::size_t index, ComponentDescription& out,
                             int ups) const {
  const auto type = j.is_object() ? j.find("type") : j.end();
  // Without a usable type name the component is shown by its index, such as "[1]".
  const bool named = type != j.end() && type->is_string();
  const std::string label = named ? type->get<std::string>() : "[" + std::to_string(index) + "]";
  const Where where = objectWhere.With("component", label);
  if (!j.is_object()) return where.Fail("expected a component {\"type\": ...}, got " + Describe(j));
  // Checked before the missing type is reported, so a misspelt "type" shows up as an unknown key,
  // with the known ones listed.
  if (Status s = CheckKeys(j, kComponentKeys, where, "a component"); !s) return s;
  if (!named) return where.Fail("expected \"type\": the component's type name");
  Result<const ClassInfo*> info = FindAddableType(type->get_ref<const std::string&>());
  if (!info) return objectWhere.Fail(info.error());
  // Has to be set before ReadFields, which looks each field up in out.type.
  out.type = *info;
  Status s = ReadMember(j, "enabled", where, out.enabled, ReadBool);
  if (s && j.contains("fields")) s = ReadFields(j["fields"], where, ups, out);
  return s;
}

// Components a template instance adds to its copy's root (a level script on the game manager).
// Their references are written in this file, so they climb from the copy root like overrides do.
Status Reader::ReadAddedComponents(const Json& j, const Where& where, int ups, ObjectDescription& copy) const {
  if (!j.is_array()) return where.With("key", "components").Fail("expected a list of components [...], got " + Describe(j));
  for (std::size_t i = 0; i < j.size(); ++i) {
    ComponentDescription added;
    // The index is the place the component will take behind those already there: if the template
    // brings three, the first added one is "[3]". Reading into a local keeps a failed one out of
    // the copy.
    if (Status s = ReadComponent(j[i], where, copy.components.size(), added, ups); !s) return s;
    copy.components.push_back(std::move(added));
  }
  return {};
}

// `ups`: how a reference written here climbs from the holder's innermost copy root (overrides only).
Status Reader::ReadFields(const Json& j, const Where& where, int ups, ComponentDescription& out) const {
  if (!j.is_object()) return where.Fail("expected fields {\"<field>\": value, ...}, got " + Describe(j));
  if (Status s = CheckDuplicates(j, where); !s) return s;
  for (const auto& item : j.items()) {
    // Looked up by the component's class, whose field entry then decides how the value is read.
    const FieldInfo* field = out.type->FindField(item.key());
    if (!field) return where.Fail("unknown field " + QuotedCut(item.key()) + " of " + QuotedCut(out.type->name));
    Result<FieldValue> value = ReadField(item.value(), field->type, ups);
    if (!value) return where.With("field", item.key()).Fail(value.error());
    SetField(out, *field, std::move(value.value()));
  }
  return {};
}

Result<FieldValue> Reader::ReadField(const Json& j, const FieldType& type, int ups) const {
  if (!type.isList) return ReadSingle(j, type, ups);
  // The same type with isList off describes one element, for both ReadSingle and the message. A
  // list inside a list therefore fails.
  FieldType element = type;
  element.isList = false;
  if (!j.is_array()) return Error{"expected a list [...] of " + FieldTypeName(element) + ", got " + Describe(j)};
  FieldValue::List list;
  list.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    Result<FieldValue> value = ReadSingle(j[i], element, ups);
    // Adds the position to the bare problem, and ReadFields puts file, object and field in front
    // of it.
    if (!value) return Error{"at index " + std::to_string(i) + ": " + value.error()};
    list.push_back(std::move(value.value()));
  }
  return Holding(std::move(list));
}

Result<FieldValue> Reader::ReadSingle(const Json& j, const FieldType& type, int ups) const {
  switch (type.kind) {
    case FieldKind::Bool:
      return AsField(ReadBool(j));
    case FieldKind::Int:
      return AsField(ReadInt(j));
    case FieldKind::Float:
      return AsField(ReadFloat(j));
    case FieldKind::String:
      return AsField(ReadString(j));
    case FieldKind::Vector2:
      return AsField(ReadVector2(j));
    case FieldKind::Vector3:
      return AsField(ReadVector3(j));
    case FieldKind::Color:
      return AsField(ReadColor(j));
    case FieldKind::Quaternion:
      // Quaternion fields are written as three Euler angles, like an object's "rotation".
      return AsField(ReadEuler(j));
    case FieldKind::Enum:
      return AsField(ReadEnum(j, type));
    case FieldKind::Object:
    case FieldKind::Component:
      return ReadReference(j, type, ups);
    case FieldKind::Template:
      return ReadTemplate(j);
    case FieldKind::Binding:
      return ReadBinding(j, ups);
  }
  // Reached by a kind that has no case above, so a new kind fails with a message until it gets
  // one.
  return Error{"this kind of field cannot be read from a file"};
}

Result<FieldValue> Reader::ReadReference(const Json& j, const FieldType& type, int ups) const {
  // The two nulls have different pointer types, so the field keeps its kind even when it refers to
  // nothing.
  if (j.is_null())
    return type.kind == FieldKind::Object ? Holding(static_cast<SceneObject*>(nullptr))
                                          : Holding(static_cast<Component*>(nullptr));
  if (!j.is_string()) return Error{"expected an object path or null, got " + Describe(j)};
  Result<std::string> stored = StorePath(j.get_ref<const std::string&>(), ups);
  if (!stored) return Error{stored.error()};
  // The path is stored and not looked up, since the objects do not exist yet; whether the target
  // is there shows when the description is built.
  return Holding(ObjectPath{std::move(stored.value())});
}

// A reference path as written here, in the form Build reads (see SceneFileReader.h).
Result<std::string> Reader::StorePath(const std::string& written, int ups) const {
  // "/" is the stored form's own mark. Written in a template with ups = 0, "/Door" would be stored
  // unchanged and read back as a path from the scene's roots.
  if (written.starts_with('/'))
    return Error{"path " + QuotedCut(written) + " starts with \"/\"; paths start at " +
                 (inTemplate_ ? "the template's root" : "a root object's name")};
  // A written ".." would mix with the climbs added in front: with ups = 1, "../Door" would be read
  // back as two climbs.
  const std::vector<std::string_view> names = PathNames(written);
  if (std::find(names.begin(), names.end(), "..") != names.end())
    return Error{"path " + QuotedCut(written) + " climbs with \"..\", which references cannot do"};
  // In a scene file ups has no effect, because paths start at the scene's roots wherever they are
  // written.
  return inTemplate_ ? StoreTemplateReference(written, ups) : StoreSceneReference(written);
}

// {"target": "Game Manager", "component": "ButtonsHandler", "method": "NextLevel", "arg": 2}
Result<FieldValue> Reader::ReadBinding(const Json& j, int ups) const {
  if (!j.is_object()) return Error{"expected a method binding {\"target\": ..., \"method\": ...}, got " + Describe(j)};
  // KeyProblem and not CheckKeys, because the value readers do not know their place; ReadFields
  // adds it to the bare text.
  if (std::string problem = KeyProblem(j, kBindingKeys, "a method binding"); !problem.empty()) return Error{problem};
  const auto target = j.find("target");
  if (target == j.end() || !target->is_string()) return Error{"expected \"target\": the path of an object"};
  BindingValue binding;
  Result<std::string> stored = StorePath(target->get_ref<const std::string&>(), ups);
  if (!stored) return Error{"\"target\": " + stored.error()};
  binding.targetPath = std::move(stored.value());
  if (Status s = ReadBindingMethod(j, binding); !s) return Error{s.error()};
  // Optional; without it argKind keeps the value a new BindingValue has.
  if (j.contains("arg")) {
    if (Status s = ReadBindingArg(j["arg"], binding); !s) return Error{s.error()};
  }
  return Holding(std::move(binding));
}

Result<FieldValue> Reader::ReadTemplate(const Json& j) const {
  if (j.is_null()) return Holding(static_cast<const ObjectTemplate*>(nullptr));
  if (!j.is_string()) return Error{"expected a template path or null, got " + Describe(j)};
  // The template is loaded while this file is read, so an error in it fails this file as well. The
  // field then holds the library's pointer, not a copy.
  Result<const ObjectTemplate*> loaded = templates_.Load(j.get_ref<const std::string&>());
  if (!loaded) return Error{loaded.error()};
  return Holding(*loaded);
}

Status Reader::ReadInstance(const Json& j, const Place& place, ObjectDescription& out) const {
  Where where = ObjectWhere(j, place);
  if (Status s = CheckKeys(j, kInstanceKeys, where, "a template instance"); !s) return s;
  // The key must exist for this access on a constant object; ReadObject sends only objects with a
  // "template" here.
  const Json& path = j["template"];
  if (!path.is_string()) return where.With("key", "template").Fail("expected a template path, got " + Describe(path));
  Result<const ObjectTemplate*> source = templates_.Load(path.get_ref<const std::string&>());
  if (!source) return where.Fail(source.error());
  // A deep copy with components and children, so the changes below stay in this instance and leave
  // the shared template as it is.
  out = (*source)->root();
  out.templateRoot = true;
  if (Status s = ReadMember(j, "name", where, out.name, ReadName); !s) return s;
  // Worked out again, since without a "name" of its own the instance keeps the template's, which
  // the first `where` could not know.
  const std::string objectPath = JoinPath(place.parentPath, out.name);
  where = Where(file_).With("object", objectPath);
  Relabel(out, objectPath, (*source)->path());
  Status s = ReadPose(j, where, out);
  // An instance at depth 2 lies two parents below its file's root, so references written here
  // climb 2 from the copy's root.
  if (s && j.contains("components")) s = ReadAddedComponents(j["components"], where, place.depth, out);
  // After the added components, so an override with an empty path can find those on the copy's
  // root too.
  if (s && j.contains("overrides")) s = ReadOverrides(j["overrides"], where, place.depth, out);
  return s;
}

// Messages about a copy's objects name the file and path they were placed at, and the template.
void Reader::Relabel(ObjectDescription& copy, const std::string& path, std::string_view templatePath) const {
  // Replaces the place noted when the template file was read. Nested copies are included and name
  // the outer template, the one this instance asked for.
  copy.source = Where(file_).With("object", path).With("template", templatePath).text();
  for (ObjectDescription& child : copy.children) Relabel(child, path + "/" + child.name, templatePath);
}

Status Reader::ReadOverrides(const Json& j, const Where& where, int instanceDepth, ObjectDescription& copy) const {
  if (!j.is_object())
    return where.With("key", "overrides")
        .Fail("expected {\"<child path>\": {\"<component>\": {\"<field>\": value}}}, got " + Describe(j));
  if (Status s = CheckDuplicates(j, where); !s) return s;
  for (const auto& item : j.items()) {
    const Where targetWhere = where.With("override", item.key());
    // Say the instance lies at depth 1 and the target belongs to a nested copy one level below it:
    // scopeDepth is 1, and the references in the override get ups = 2.
    const OverrideTarget target = FindOverrideTarget(copy, item.key());
    if (!target.object) return targetWhere.Fail("the template has no object at that path");
    // A template's override values start at its own root: from the target's copy root, that is
    // as many parents up as the copy root lies deep in this file.
    if (Status s = ReadOverride(item.value(), targetWhere, instanceDepth + target.scopeDepth, *target.object); !s)
      return s;
  }
  return {};
}

Status Reader::ReadOverride(const Json& j, const Where& where, int ups, ObjectDescription& target) const {
  if (!j.is_object()) return where.Fail("expected {\"<component>\": {\"<field>\": value}}, got " + Describe(j));
  if (Status s = CheckDuplicates(j, where); !s) return s;
  for (const auto& item : j.items()) {
    const ClassInfo* type = ComponentRegistry::Find(item.key());
    if (!type) return where.Fail("unknown component type " + QuotedCut(item.key()));
    // An override changes components the object already has and does not add any; for the copy's
    // root, "components" does that.
    ComponentDescription* component = FindComponent(target, *type);
    if (!component) return where.Fail("the template's object has no " + QuotedCut(item.key()) + " component");
    // Values go into the copy's component through SetField, so fields that are not named keep the
    // template's values.
    if (Status s = ReadFields(item.value(), where.With("component", item.key()), ups, *component); !s) return s;
  }
  return {};
}

}  // namespace

Result<SceneDescription> SceneLoader::ParseSceneText(std::string_view json, std::string_view fileName,
                                              TemplateLibrary& templates) {
  Result<Json> parsed = ParseJson(json, fileName);
  if (!parsed) return Error{parsed.error()};
  // The false makes stored paths start at the scene's roots. It is the reader's inTemplate flag,
  // which also chooses the wording of the message about a leading "/".
  return Reader(fileName, false, templates).ReadScene(*parsed);
}

Result<ObjectDescription> SceneLoader::ParseTemplateText(std::string_view json, std::string_view fileName,
                                                  TemplateLibrary& templates) {
  Result<Json> parsed = ParseJson(json, fileName);
  if (!parsed) return Error{parsed.error()};
  // With the flag true, paths are stored relative to the template's root, so they stay right
  // wherever a copy is placed.
  return Reader(fileName, true, templates).ReadTemplateFile(*parsed);
}

}  // namespace vm
