/*
 * Builds one template as JSON in memory. Each call that adds a part appends a child object to one
 * array, in call order, and Finish wraps that array with the piece's name and layer and returns
 * the text as bytes under the given path. The ordered JSON type keeps keys as inserted, so
 * reordering assignments here changes the output bytes. The random generator shares nothing with
 * this and carries only its own state.
 */
#include "app/SceneryPiece.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vaultmire {
namespace {

constexpr int kSceneryLayer = 16;  // the game's scenery layer: sight lines and shots stop on it

using Json = nlohmann::ordered_json;

// Rounding in double lets 0.1f, which widens to about 0.1000000015, print as 0.1; -0.0004 rounds
// to negative zero and comes back as plain zero.
double Rounded(float v) {
  const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0.0"
}

Json Vector(vm::Vector3 v) { return Json::array({Rounded(v.x), Rounded(v.y), Rounded(v.z)}); }

std::string Hex(vm::Color c) {
  // Clamping first holds each channel to two hex digits, so the text always fits its eight bytes;
  // 0.5 gives 127.5, rounded to 128, or "80".
  const auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  return text;
}

const char* MeshName(SceneryPiece::Shape shape) {
  switch (shape) {
    case SceneryPiece::Shape::kBox: return "primitive:box";
    case SceneryPiece::Shape::kSphere: return "primitive:sphere";
    case SceneryPiece::Shape::kCylinder: return "primitive:cylinder";
    case SceneryPiece::Shape::kCone: return "primitive:cone";
    case SceneryPiece::Shape::kCapsule: return "primitive:capsule";
  }
  return "primitive:box";
}

Json Renderer(SceneryPiece::Shape shape, vm::Color colour, SceneryPiece::Range range) {
  Json fields{{"mesh", MeshName(shape)}, {"color", Hex(colour)}};
  // A bound of 0 is left out: kNear writes only drawTo 45, kFar only drawFrom 45.
  if (range.from > 0) fields["drawFrom"] = Rounded(range.from);
  if (range.to > 0) fields["drawTo"] = Rounded(range.to);
  return {{"type", "MeshRenderer"}, {"fields", fields}};
}

}  // namespace

float SceneryRandom::Range(float lo, float hi) {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  // 24 bits fit a float exactly, so the fraction stays below 1, though rounding in the sum can
  // still land on hi.
  const std::uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
  return lo + (hi - lo) * static_cast<float>(bits) / static_cast<float>(1u << 24);
}

SceneryPiece::SceneryPiece(std::string name) : name_(std::move(name)) {}

Json SceneryPiece::Object(const std::string& name, vm::Vector3 position, vm::Vector3 scale, vm::Vector3 rotation) {
  Json o{{"name", name}, {"position", Vector(position)}};
  if (rotation != vm::Vector3(0, 0, 0)) o["rotation"] = Vector(rotation);
  if (scale != vm::Vector3(1, 1, 1)) o["scale"] = Vector(scale);
  return o;
}

void SceneryPiece::Part(const std::string& name, Shape shape, vm::Vector3 position, vm::Vector3 scale, vm::Color colour,
                        vm::Vector3 rotation, Range range) {
  Json o = Object(name, position, scale, rotation);
  o["components"] = Json::array({Renderer(shape, colour, range)});
  children_.push_back(std::move(o));
}

// The size becomes the object's scale and the collider has no fields, so both boxes share one
// transform. The range goes to the renderer alone.
void SceneryPiece::SolidBox(const std::string& name, vm::Vector3 position, vm::Vector3 size, vm::Color colour,
                            vm::Vector3 rotation, Range range) {
  Json o = Object(name, position, size, rotation);
  o["layer"] = kSceneryLayer;
  o["components"] = Json::array({Json{{"type", "BoxCollider"}}, Renderer(Shape::kBox, colour, range)});
  children_.push_back(std::move(o));
  ++solids_;
}

void SceneryPiece::Solid(const std::string& name, vm::Vector3 centre, vm::Vector3 size, vm::Vector3 rotation) {
  Json o = Object(name, centre, size, rotation);
  o["layer"] = kSceneryLayer;
  o["components"] = Json::array({Json{{"type", "BoxCollider"}}});
  children_.push_back(std::move(o));
  ++solids_;
}

MadeFile SceneryPiece::Finish(const std::string& path) const {
  const Json file{{"template", Json{{"name", name_}, {"layer", kSceneryLayer}, {"children", children_}}}};
  const std::string text = file.dump(1) + "\n";
  return {path, std::vector<std::uint8_t>(text.begin(), text.end())};
}

}  // namespace vaultmire
