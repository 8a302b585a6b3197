#pragma once
// GunData: how each gun handles in the player's hands, one row per GunType (the table is in
// GunData.cpp). The rounds, clip sizes, fire intervals and pellet range are what a player starts
// with; a scene may set its own per gun, into PlayerGuns::guns.

#include "engine/math/Vector.h"
#include "game/player/GunType.h"

namespace vaultmire {

// A local pose of a gun's model under "Gun_Animator".
struct GunPose {
  vm::Vector3 position{0, 0, 0};
  vm::Vector3 angles{0, 0, 0};  // Euler degrees
};

// How a companion handles a gun: taken on its first frame, where the gun has a preset at all.
struct CompanionGunPreset {
  bool set = false;           // no preset: the companion's template values stand
  float force = 0;            // the push of a hit on the part it strikes
  float fireInterval = 0;     // seconds between shots; 0: the companion's own sniper interval
  float spreadX = 0;          // the spread's bounds: -spreadX..spreadX across, -spreadY..spreadY up
  float spreadY = 0;
  float firstShotWait = 0.9f; // seconds from engaging to the first shot
  bool visibleBullet = false; // each shot leaves a bullet and, missing, an impact; else a tracer
};

struct GunData {
  bool fires = false;            // one of the player's guns; the others are dead slots in the list
  const char* model = nullptr;   // its model under "Gun_Animator", shown while in hand
  const char* muzzle = nullptr;  // a muzzle flash found by this name, where the scene sets none
  int icon = -1;                 // its entry in PlayerGuns::gunImageFiles

  // ---- rounds ----
  int clipSize = 0;               // also the clip a player starts with
  int reserve = 0;                // rounds carried beside the clip at the start
  bool fullClipAtStart = false;   // the clip is filled on the first frame, whatever the scene set
  bool showsReserve = false;      // the label reads "clip/reserve", not the clip alone
  int ammoBoxRounds = 0;          // what an ammunition box adds to the reserve
  int pickupRounds = 0;           // a pickup of this gun sets the reserve to these plus its extra

  // ---- the shot ----
  float fireInterval = 0;         // seconds between shots while the fire control is held
  bool scatters = false;          // five pellets in a cross, damage falling with distance; else one ray
  float pelletRange = 0;          // scattering: a pellet this far away does 1 damage, nearer up to 4
  float damage = 0;               // of a ray that strikes an enemy's body part
  float force = 0;                // the push on the part a ray or a pellet strikes
  bool alertsEnemies = false;     // enemies near a ray's impact react to the shot
  bool bloodOnCollider = false;   // a ray's blood sticks to the collider struck, not to its body
  bool flashStreams = false;      // the muzzle flash plays, and only unscoped; else one burst a shot
  bool kickBeforeSound = false;   // the model's "Shoot" kick comes before the shot's sound

  // ---- reload ----
  bool ownReloadSound = false;    // plays its own reload sound, not the common one
  bool lowersAtOnce = false;      // the sound (before aim mode is left) and the lowering come before
                                  // the pause, not after it
  float reloadPause = 0;          // seconds of a short pause at the start of the reload
  float reloadLowered = 0;        // seconds the gun stays lowered
  float reloadSettle = 0;         // seconds from its coming back up to the full clip

  // ---- sights ----
  bool scoped = false;            // the scope slider and the left fire control instead of aim mode
  const char* animatorFlag = nullptr;  // an animator flag that is on while the gun is in hand
  GunPose hip, aim;

  CompanionGunPreset companion;
};

// The row of a gun; the empty row for a value outside the type.
const GunData& GunDataOf(GunType g);

}  // namespace vaultmire
