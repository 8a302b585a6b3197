/*
 * Turns a scene's fields into the layer matrix and gravity of the engine's shared world, which
 * keeps both until something sets them again.
 */
#include "engine/physics/PhysicsSettings.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace vm {

VM_REGISTER_COMPONENT(PhysicsSettings) {
  c.Field<&PhysicsSettings::ignoredLayerPairs>("ignoredLayerPairs");
  c.Field<&PhysicsSettings::gravity>("gravity");
}

namespace {
// A whole number 0..31, or -1.
int LayerFrom(float value) {
  // Negated so that NaN fails too; the range check must precede the cast.
  if (!(value >= 0 && value < Layers::kCount)) return -1;
  const int layer = static_cast<int>(value);
  // 2.5 truncates to 2, no longer matches, and gives -1.
  return static_cast<float>(layer) == value ? layer : -1;
}
}  // namespace

void PhysicsSettings::OnCreated() {
  PhysicsWorld& world = PhysicsWorld::Of(object().scene().engine());
  LayerMatrix matrix;
  // Starting from every pair colliding keeps an earlier scene's exclusions from carrying over.
  matrix.SetAllCollide();
  for (const Vector2& pair : ignoredLayerPairs) {
    const int a = LayerFrom(pair.x);
    const int b = LayerFrom(pair.y);
    if (a < 0 || b < 0) {
      Log::Warning("PhysicsSettings on \"" + object().name() + "\": ignoredLayerPairs entry [" + std::to_string(pair.x) +
                   ", " + std::to_string(pair.y) + "] is not two layers 0..31; skipped");
      continue;
    }
    matrix.Set(a, b, false);
  }
  // Set once, after the loop, because a changed matrix refreshes the pairs of every object in the
  // world.
  world.SetLayerMatrix(matrix);
  world.SetGravity(gravity);
}

}  // namespace vm
