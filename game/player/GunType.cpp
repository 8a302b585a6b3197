#include "game/player/GunType.h"

#include "engine/core/ComponentRegistry.h"

namespace vaultmire {

namespace {

// Indexed by GunType.
constexpr int kFormerPlayerNumbers[kGunTypeCount] = {
    7,   // none: the former "empty"
    4,   // pistol
    6,   // assaultRifle
    2,   // shotgun
    3,   // sniperRifle
    5,   // grenade
    -1,  // machineGun
    -1,  // rocketLauncher
    0,   // miniGun
    1,   // baton
};

// The gun types' names in scene files, as content has always spelled them; registered here, beside
// the type, because the player's list, the enemies' gun and the pickups all read them.
const bool kNamesRegistered = [] {
  auto name = [](const char* text, GunType g) { return std::pair<std::string, int>{text, static_cast<int>(g)}; };
  vm::RegisterEnumNames(typeid(GunType),
                        vm::EnumNames{{name("empty", GunType::none), name("pistol", GunType::pistol),
                                       name("ak47", GunType::assaultRifle), name("shotGun", GunType::shotgun),
                                       name("sniper", GunType::sniperRifle), name("grenade", GunType::grenade),
                                       name("m60", GunType::machineGun), name("rocket", GunType::rocketLauncher),
                                       name("miniGun", GunType::miniGun), name("batong", GunType::baton)}});
  return true;
}();

}  // namespace

int FormerPlayerGunNumber(GunType g) {
  const std::size_t i = IndexOf(g);
  return i < kGunTypeCount ? kFormerPlayerNumbers[i] : -1;
}

}  // namespace vaultmire
