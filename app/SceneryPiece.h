#pragma once
// SceneryPiece: one scenery template being put together from the renderer's primitives: drawn
// parts, the solid boxes that go with them on the scenery layer, and the parts' distance ranges
// (detail near, a coarser stand-in far). Written as the scene files' JSON, with every number
// rounded to the millimetre so the same piece is the same bytes on every run.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ContentWriter.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace vaultmire {

// Metres from the player's camera where a part is drawn; 0 for `to` is however far.
struct SceneryRange {
  float from = 0;
  float to = 0;
};

class SceneryPiece {
 public:
  enum class Shape { kBox, kSphere, kCylinder, kCone, kCapsule };
  using Range = SceneryRange;
  static constexpr Range kNear{0, 45};  // the detailed parts
  static constexpr Range kFar{45, 0};   // their stand-ins

  explicit SceneryPiece(std::string name);

  // A drawn part; rotation is Euler degrees as scene files give it.
  void Part(const std::string& name, Shape shape, vm::Vector3 position, vm::Vector3 scale, vm::Color colour,
            vm::Vector3 rotation = {0, 0, 0}, Range range = {});
  // A drawn box that is solid where it is drawn.
  void SolidBox(const std::string& name, vm::Vector3 position, vm::Vector3 size, vm::Color colour,
                vm::Vector3 rotation = {0, 0, 0}, Range range = {});
  // A solid box that is not drawn, standing for a round part's bulk.
  void Solid(const std::string& name, vm::Vector3 centre, vm::Vector3 size, vm::Vector3 rotation = {0, 0, 0});

  int solidCount() const { return solids_; }
  MadeFile Finish(const std::string& path) const;

 private:
  static nlohmann::ordered_json Object(const std::string& name, vm::Vector3 position, vm::Vector3 scale, vm::Vector3 rotation);

  std::string name_;
  nlohmann::ordered_json children_ = nlohmann::ordered_json::array();
  int solids_ = 0;
};

// A small seeded generator of the pieces' variation; the same seed, the same numbers, everywhere.
class SceneryRandom {
 public:
  explicit SceneryRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  float Range(float lo, float hi);

 private:
  std::uint64_t state_;
};

}  // namespace vaultmire
