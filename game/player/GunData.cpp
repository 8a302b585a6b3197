/*
 * Holds the fixed handling values of the player's guns and looks them up by type. Fields a row
 * leaves out take the defaults in GunData, so an omission also sets a value. Named fields must
 * stay in the struct's declaration order or the rows do not compile. GunDataOf maps a type to its
 * row through kGuns and gives the empty row for an index past the table.
 */
#include "game/player/GunData.h"

namespace vaultmire {

namespace {

// ammoBoxRounds and pickupRounds are left at 0, so an ammunition box adds nothing to this gun's
// reserve.
constexpr GunData kPistol{
    .fires = true, .model = "fps_pisla", .muzzle = "PistolMuzzle", .icon = 0,
    .clipSize = 20, .reserve = 999, .showsReserve = false,
    .fireInterval = 0.5f, .damage = 2.0f, .force = 0.5f, .alertsEnemies = true,
    .lowersAtOnce = true, .reloadPause = 0.1f, .reloadLowered = 2.0f,
    .hip = {{-0.92f, 0.88f, 0.27f}, {0, 0, 0}},
    .aim = {{-1.132004f, 0.9229977f, 0.3450091f}, {359.4098f, 12.03431f, 0.02505787f}},
    .companion = {.set = true, .force = 0.5f, .fireInterval = 0.7f, .spreadX = 0.5f, .spreadY = 1},
};

// Damage 1.5 every 0.13 s comes to about 11.5 a second, and a full clip of 50 lasts about 6.4 s of
// held fire (49 intervals).
constexpr GunData kAssaultRifle{
    .fires = true, .model = "fps_ak47", .icon = 1,
    .clipSize = 50, .reserve = 50, .showsReserve = true, .ammoBoxRounds = 50, .pickupRounds = 50,
    .fireInterval = 0.13f, .damage = 1.5f, .force = 0.75f,  // its bursts do not carry to the enemies
    .kickBeforeSound = true,
    .reloadPause = 0.1f, .reloadLowered = 2.0f,
    .hip = {{0.854f, -0.464f, 0.608f}, {358.3f, 1.900009f, 0}},
    .aim = {{0.5840101f, -0.3979975f, 0.03299384f}, {358.4186f, 3.534605f, 359.9554f}},
    .companion = {.set = true, .force = 0.7f, .fireInterval = 0.2f, .spreadX = 0.6f, .spreadY = 1},
};

// No damage is set because a pellet's damage depends on distance and pelletRange. The reload times
// add up to 2.8 s: 0.1 pause, 2.5 lowered, 0.2 settling.
constexpr GunData kShotgun{
    .fires = true, .model = "fps_shotgun", .icon = 2,
    .clipSize = 8, .reserve = 8, .showsReserve = true, .ammoBoxRounds = 12, .pickupRounds = 16,
    .fireInterval = 0.8f, .scatters = true, .pelletRange = 20, .force = 1.0f,
    .ownReloadSound = true, .reloadPause = 0.1f, .reloadLowered = 2.5f, .reloadSettle = 0.2f,
    .animatorFlag = "isShotgun",
    .hip = {{2.67f, -1.4f, 0.62f}, {356.4001f, 348.82f, 1.069327e-7f}},
    .aim = {{2.31f, -1.305f, -0.07f}, {356.7f, 355.5f, -0.0009834437f}},
    .companion = {},  // no preset: a companion's template values stand
};

// The companion preset leaves fireInterval at 0, which selects the companion's own sniper interval
// rather than meaning no wait.
constexpr GunData kSniperRifle{
    .fires = true, .model = "fps_sniper", .icon = 3,
    .clipSize = 12, .reserve = 12, .fullClipAtStart = true, .showsReserve = true, .ammoBoxRounds = 12,
    .pickupRounds = 24,
    .fireInterval = 0.75f, .damage = 8.0f, .force = 1.2f, .alertsEnemies = true, .bloodOnCollider = true,
    .flashStreams = true,
    .reloadPause = 0.1f, .reloadLowered = 2.0f,
    .scoped = true,
    .hip = {{-0.3397048f, -0.1924284f, -0.1221253f}, {291.5724f, 14.50244f, 191.5417f}},
    .aim = {{-0.2589039f, -0.3950467f, -0.09328371f}, {5.348286f, 68.8821f, 114.8966f}},
    .companion = {.set = true, .force = 1.2f, .spreadX = 0.4f, .spreadY = 0.6f, .firstShotWait = 2,
                  .visibleBullet = true},
};

// The enemies' guns, the grenade slot, the mini gun and the baton have no row of their own: in the
// player's list they are dead slots.
constexpr GunData kNoGun{};

// Rows are picked by IndexOf, so their order must match GunType. One row too few would still
// compile and leave the last type with an empty row.
constexpr GunData kGuns[kGunTypeCount] = {
    kNoGun,         // none
    kPistol,        // pistol
    kAssaultRifle,  // assaultRifle
    kShotgun,       // shotgun
    kSniperRifle,   // sniperRifle
    kNoGun,         // grenade
    kNoGun,         // machineGun
    kNoGun,         // rocketLauncher
    kNoGun,         // miniGun
    kNoGun,         // baton
};

}  // namespace

// The reference is to a static row, so it stays valid for the whole run, but `model` and `muzzle`
// in it can be null.
const GunData& GunDataOf(GunType g) {
  const std::size_t i = IndexOf(g);
  return i < kGunTypeCount ? kGuns[i] : kNoGun;
}

}  // namespace vaultmire
