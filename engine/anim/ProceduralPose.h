#pragma once
// ProceduralPose: poses a character's parts from its Animator's parameters each frame, in place of
// authored clips. Legs and arms swing at the "speed" parameter (wider and faster as it grows), an
// arm strikes while "hitHand" is set, the whole body lies low and pitched while "Crawl" is set, the
// torso and head jolt back on the trigger "hitEnemy" (consumed here), and the arms point forward
// while one of the aim flags is set, raising whatever the hands hold (`held`, a gun) with them. A
// "Moving" flag, where the animator has one, stops the legs
// when false, so an idle character with a leftover speed stands still.
//
// Rest poses are taken on the first frame the animator is live. Limbs turn about the end of their
// long axis nearest the torso (arms and head its top, legs its bottom); the torso about its bottom.
// Parts are named by path from this object and share the torso's parent.
//
// Nothing is posed while the animator is disabled or missing, nor while any part's rigid body is
// dynamic (a ragdoll), so physics and whoever restores the parts keep them. No allocation per frame.
//
// In a scene file: "body": "Body", "torso": "Body/Torso", "legL": "Body/LegL", ...

#include <string>
#include <vector>

#include "engine/anim/PosedPart.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vm {

class Animator;

class ProceduralPose : public Component {
 public:
  // ---- parts; any may be absent ----
  Ref<SceneObject> body;  // the parts' common parent: lowered and pitched for a crawl
  Ref<SceneObject> torso, head, armL, armR, legL, legR;
  // What the hands carry (a gun), a child of `body` placed as it is held when aiming: it turns
  // about the shoulders with the arms, lowered by heldLowered degrees while not aiming.
  Ref<SceneObject> held;

  // ---- gait ----
  float cadence = 0.5f;          // stride cycles per second at the slowest walk
  float cadencePerSpeed = 0.3f;  // cycles per second added for each unit of speed
  float fullSwingSpeed = 2.0f;   // speed at which the swing reaches its full width
  float legSwing = 30.0f;        // degrees either side of rest
  float armSwing = 20.0f;

  // ---- actions ----
  float strikeDegrees = 70.0f;
  float strikeTime = 0.5f;      // seconds per swing; a swing under way finishes after hitHand clears
  float crawlPitch = 70.0f;     // degrees the body leans forward about its feet
  float crawlDrop = 0.1f;       // and how far it sinks, in its parent's units
  float flinchDegrees = 15.0f;
  float flinchTime = 0.25f;
  float blendTime = 0.25f;      // seconds to lie down, get up, raise or lower the aim
  float heldLowered = 40.0f;    // degrees a held gun points down while not aiming

  // ---- parameter names ----
  std::string speedParam = "speed";
  std::string movingParam = "Moving";
  std::string strikeParam = "hitHand";
  std::string crawlParam = "Crawl";
  std::string flinchTrigger = "hitEnemy";
  std::vector<std::string> aimParams = {"m60Shoot", "pistolShoot"};

  bool restTaken() const { return restTaken_; }

 protected:
  void OnLateFrame() override;

 private:
  bool Ready();
  void TakeRest();
  bool AnyDynamic() const;
  float GaitSpeed(const Animator& animator) const;
  bool Aiming(const Animator& animator) const;
  void Advance(Animator& animator, float dt);
  void Write() const;
  void WriteLegs(float swing) const;
  void WriteArms(float swing) const;
  void WriteTrunk() const;
  void WriteArm(const PosedPart& arm, float swingDegrees) const;

  Ref<Animator> animator_;
  bool restTaken_ = false;
  PosedPart body_, torso_, head_, armL_, armR_, legL_, legR_, held_;
  float phase_ = 0;   // radians into the stride
  float gait_ = 0;    // 0..1: the swing's width
  float strike_ = 0;  // 0..1 through the swing, 0 when none
  float crawl_ = 0;   // 0..1 lying down
  float aim_ = 0;     // 0..1 arms forward
  float flinch_ = 0;  // seconds of jolt left
};

}  // namespace vm
