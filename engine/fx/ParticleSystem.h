#pragma once
// ParticleSystem: sparks, blood, smoke and muzzle flashes. While playing it emits emissionRate
// particles a second from its shape (a cone along the object's forward, or a sphere), each
// starting with the start values and moving in world space under gravity times gravityModifier,
// in scaled time, until its lifetime runs out. A non-looping system stops emitting after
// `duration` seconds; a looping one goes on until stopped. Particles live in an array of
// maxParticles made when the system starts, so emitting allocates nothing; while it is full,
// what the rate would emit is skipped.
//
// Play, Stop and Clear reach the systems on child objects too unless asked not to. Stop only
// ends emission: live particles finish their lives. A system that is disabled or deactivated
// stops and clears; with playOnAwake it plays again when enabled.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/fx/Particle.h"
#include "engine/math/Color.h"
#include "engine/math/Rotation.h"

namespace vm {

enum class ParticleShape { Cone, Sphere };

class ParticleSystem : public Component {
 public:
  static constexpr int kMaxParticlesLimit = 100000;  // a bigger maxParticles is clamped, with a warning
  static constexpr float kGravity = -9.81f;          // metres a second squared, along -Y

  float duration = 5;  // seconds of emission for a non-looping system
  bool looping = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white;
  float emissionRate = 10;  // particles a second
  int maxParticles = 1000;
  float gravityModifier = 0;
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25;  // degrees from the forward axis, used clamped to 0..89
  float radius = 1;      // the cone's base or the sphere
  bool playOnAwake = true;
  bool glows = false;  // drawn as light added to what is behind (flashes, sparks), not as flat squares

  // Without an argument these reach the children (overloads rather than defaults, so scene
  // bindings and calls by name can use them).
  void Play(bool withChildren);
  void Play() { Play(true); }
  void Stop(bool withChildren);
  void Stop() { Stop(true); }
  void Clear(bool withChildren);
  void Clear() { Clear(true); }
  // Emits at once, playing or not, as far as there is room.
  void Emit(int count);

  bool isPlaying() const { return emitting_; }   // emitting
  bool isAlive() const { return emitting_ || count_ > 0; }  // emitting, or particles still live
  int particleCount() const { return count_; }
  std::span<const Particle> particles() const { return {particles_.data(), static_cast<std::size_t>(count_)}; }
  float time() const { return time_; }  // seconds into the current cycle

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  template <class Action>
  void ForSelfAndChildren(bool withChildren, Action action);
  void PlaySelf();
  void StopSelf() { emitting_ = false; }
  void ClearSelf() { count_ = 0; }
  void EnsureCapacity();
  void Advance(float dt);
  void EmitDue(float dt);
  void Spawn(Particle& p, Vector3 origin, Quaternion rotation);
  int capacity() const { return static_cast<int>(particles_.size()); }

  std::vector<Particle> particles_;  // capacity; the first count_ are live
  int count_ = 0;
  bool emitting_ = false;
  float time_ = 0;
  float emitDebt_ = 0;  // fractional particles owed to the emission rate
  bool warnedCapacity_ = false;
  ComponentList<ParticleSystem>::Entry drawEntry_;  // in Drawables::particleSystems while live
};

}  // namespace vm
