/*
 * Registers the atmosphere's fields by name and keeps each enabled atmosphere listed in the
 * Drawables of its own scene's engine, entering on enable and leaving on disable through the same
 * entry_.
 */
#include "engine/render-model/Atmosphere.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"
#include "engine/render-model/Drawables.h"

namespace vm {

VM_REGISTER_COMPONENT(Atmosphere) {
  c.Field<&Atmosphere::towardSun>("towardSun");
  c.Field<&Atmosphere::sun>("sun");
  c.Field<&Atmosphere::skyLight>("skyLight");
  c.Field<&Atmosphere::groundLight>("groundLight");
  c.Field<&Atmosphere::zenith>("zenith");
  c.Field<&Atmosphere::horizon>("horizon");
  c.Field<&Atmosphere::sunDiscDegrees>("sunDiscDegrees");
  c.Field<&Atmosphere::fogStart>("fogStart");
  c.Field<&Atmosphere::fogEnd>("fogEnd");
  c.Field<&Atmosphere::castShadows>("castShadows");
  c.Field<&Atmosphere::shadowRange>("shadowRange");
  c.Field<&Atmosphere::shadowStrength>("shadowStrength");
}

// Either side can turn shadows off and neither can force them on; with castShadows false the
// setting isn't even read.
bool Atmosphere::ShadowsWanted() const { return castShadows && Settings::GetInt(kShadowsSetting, 1) != 0; }

void Atmosphere::OnEnabled() { Drawables::Of(object().scene().engine()).atmospheres.Add(*this, entry_); }

void Atmosphere::OnDisabled() { entry_.Leave(); }

}  // namespace vm
