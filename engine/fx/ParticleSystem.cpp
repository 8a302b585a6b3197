/*
 * Simulates and emits particles on the CPU, one step a frame. Live particles stay packed in the
 * first count_ slots of particles_: a dying one is overwritten by the last, and Emit appends
 * behind them, for the rate and for direct calls alike. Play, Stop and Clear walk the child
 * hierarchy and act on each system through its PlaySelf, StopSelf or ClearSelf. Enabling lists the
 * system in Drawables, and disabling takes it out and empties it.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "engine/render-model/Drawables.h"
#include "engine/time/Time.h"

namespace vm {
namespace {

// Scene files may hold anything; negative or NaN amounts mean none.
float NonNegative(float value) { return value > 0 ? value : 0.0f; }

// Depth first, handling a child's own systems before those below it. The action is taken by
// reference, so one instance serves the whole walk.
template <class Action>
void VisitDescendants(const Transform& parent, Action& action) {
  for (Transform* child : parent.children()) {
    for (const auto& component : child->object().components())
      if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) action(*system);
    VisitDescendants(*child, action);
  }
}

}  // namespace

// Starts with this system alone: a second system on the same object is not reached, since the walk
// begins at the children.
template <class Action>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Action action) {
  action(*this);
  if (withChildren) VisitDescendants(transform(), action);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.StopSelf(); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.ClearSelf(); });
}

// Does nothing while already emitting, so repeated calls don't restart the cycle. Particles still
// live from an earlier run are kept.
void ParticleSystem::PlaySelf() {
  if (emitting_) return;
  EnsureCapacity();
  emitting_ = true;
  time_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::EnsureCapacity() {
  int wanted = std::max(0, maxParticles);
  if (wanted > kMaxParticlesLimit) {
    if (!warnedCapacity_)
      Log::Warning("object \"" + object().name() + "\": maxParticles " + std::to_string(maxParticles) +
                   " clamped to " + std::to_string(kMaxParticlesLimit));
    warnedCapacity_ = true;
    wanted = kMaxParticlesLimit;
  }
  if (capacity() == wanted) return;
  particles_.resize(static_cast<std::size_t>(wanted));
  // Shrinking cuts off the particles past the new end, so count_ must follow or particles() would
  // reach beyond the array.
  count_ = std::min(count_, wanted);
}

// Also works before the first Play, because it sizes the array itself. A zero or negative count
// emits nothing.
void ParticleSystem::Emit(int count) {
  EnsureCapacity();
  const Vector3 origin = transform().position();
  const Quaternion rotation = transform().rotation();
  for (int i = 0; i < count && count_ < capacity(); ++i) Spawn(particles_[static_cast<std::size_t>(count_++)], origin, rotation);
}

// The slot may hold a dead particle's values, so every field is written here.
void ParticleSystem::Spawn(Particle& p, Vector3 origin, Quaternion rotation) {
  const float r = NonNegative(radius);
  Vector3 localPosition, localDirection;
  if (shape == ParticleShape::Sphere) {
    const Vector3 inside = Random::InsideUnitSphere();
    localPosition = inside * r;
    // A point almost at the centre has no usable direction to normalize, so a random one is drawn.
    localDirection = SqrMagnitude(inside) > 1e-8f ? Normalized(inside) : Random::OnUnitSphere();
  } else {
    // Out through the base disc, spreading with distance from the axis up to the cone's angle.
    const Vector2 onDisc = Random::InsideUnitCircle();
    // With coneAngle 25 the spread is about 0.47: a particle at the rim leaves 25 degrees off the
    // axis, one at the centre goes straight ahead. The disc point is used unscaled for the
    // direction, so a radius of 0 still gives a full cone.
    const float spread = std::tan(Clamp(coneAngle, 0.0f, 89.0f) * kDeg2Rad);
    localPosition = Vector3(onDisc.x * r, onDisc.y * r, 0);
    localDirection = Normalized(Vector3(onDisc.x * spread, onDisc.y * spread, 1));
  }
  p.position = origin + rotation * localPosition;
  p.velocity = rotation * localDirection * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.startLifetime = p.remainingLifetime = NonNegative(startLifetime);
}

void ParticleSystem::OnFrame() {
  const float dt = Time::deltaTime();
  // Moving comes before emitting, so particles emitted here are first drawn at their birth place
  // with their full lifetime.
  Advance(dt);
  if (emitting_) EmitDue(dt);
}

void ParticleSystem::Advance(float dt) {
  const Vector3 pull(0, kGravity * gravityModifier * dt, 0);
  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) {
      p = particles_[static_cast<std::size_t>(--count_)];  // the last one takes its place; order is not kept
      // No step forward: the particle just moved into slot i has not been advanced yet.
      continue;
    }
    p.velocity += pull;
    p.position += p.velocity * dt;
    ++i;
  }
}

// Fractions carry over between frames. At 10 a second and a dt of 0.25, 2.5 are owed: 2 are
// emitted and 0.5 stays, so the next frame emits 3.
void ParticleSystem::EmitDue(float dt) {
  const float cycle = NonNegative(duration);
  // A non-looping system emits only for what is left of its duration.
  const float emitTime = looping ? dt : std::min(dt, NonNegative(cycle - time_));
  time_ += dt;
  // A zero cycle is skipped because fmod by zero gives NaN.
  if (looping && cycle > 0) time_ = std::fmod(time_, cycle);
  emitDebt_ += NonNegative(emissionRate) * emitTime;
  const float whole = std::floor(emitDebt_);
  emitDebt_ -= whole;
  // Compared as floats first, since converting a float too big for int is undefined. What doesn't
  // fit has already left the debt, so it is not made up later.
  Emit(whole >= static_cast<float>(capacity()) ? capacity() : static_cast<int>(whole));
  if (!looping && time_ >= cycle) emitting_ = false;
}

void ParticleSystem::OnEnabled() {
  // Listed before anything else it does, so the list keeps the order components became live in.
  Drawables::Of(object().scene().engine()).particleSystems.Add(*this, drawEntry_);
  // Only itself: systems on children have their own playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisabled() {
  drawEntry_.Leave();
  StopSelf();
  ClearSelf();
}

}  // namespace vm

using vm::ParticleShape;
using vm::ParticleSystem;

VM_REGISTER_COMPONENT(ParticleSystem) {
  c.Enum<ParticleShape>({{"Cone", 0}, {"Sphere", 1}});
  c.Field<&ParticleSystem::duration>("duration");
  c.Field<&ParticleSystem::looping>("looping");
  c.Field<&ParticleSystem::startLifetime>("startLifetime");
  c.Field<&ParticleSystem::startSpeed>("startSpeed");
  c.Field<&ParticleSystem::startSize>("startSize");
  c.Field<&ParticleSystem::startColor>("startColor");
  c.Field<&ParticleSystem::emissionRate>("emissionRate");
  c.Field<&ParticleSystem::maxParticles>("maxParticles");
  c.Field<&ParticleSystem::gravityModifier>("gravityModifier");
  c.Field<&ParticleSystem::shape>("shape");
  c.Field<&ParticleSystem::coneAngle>("coneAngle");
  c.Field<&ParticleSystem::radius>("radius");
  c.Field<&ParticleSystem::playOnAwake>("playOnAwake");
  c.Field<&ParticleSystem::glows>("glows");
  // Play, Stop and Clear are overloaded, so the casts pick the versions without an argument.
  c.Method<static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play)>("Play");
  c.Method<static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop)>("Stop");
  c.Method<static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear)>("Clear");
}
