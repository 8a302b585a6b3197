#pragma once
// PlayerGuns: the player's guns, on "Player". It keeps the weapons carried and the one in hand,
// fires it while the fire control is held (at the gun's own rate), resolves each shot by rays from
// the camera into the enemies' body-part health, kicks the view, counts shots for the level end,
// reloads, takes pickups, throws grenades and walks the player with the movement stick.
//
// The shot, reload and grenade routines share the component's fields; several shots may be in
// flight at once (each lives 0.1 s, longer while its pellets land).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"

namespace vm {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class CapsuleMover;
class Image;
class ParticleSystem;
class RichTextLabel;
class Sprite;
class Transform;
struct RaycastHit;
}  // namespace vm

namespace vaultmire {

class ScopeSway;
class LevelController;
class SniperScope;

class PlayerGuns : public vm::Component {
 public:
  enum class Gun : std::int32_t { miniGun = 0, batong = 1, shotGun = 2, sniper = 3, pistol = 4, grenade = 5, ak47 = 6, empty = 7 };

  // ---- weapons ----
  std::vector<Gun> carriedGuns;  // switching order; entry 0 is in hand on the first frame; only grows
  int carriedGunIndex = 0;
  Gun _gun = Gun::empty;
  float fireRateShotGun = 0.8f;
  float fireRatePistol = 0.5f;
  float fireRateSniper = 0.75f;
  float fireRateAK47 = 0.13f;
  // Far in the past, so the first press fires at once even in a scene loaded at time 0.
  float fireStopped = -1e9f;
  bool pressed = false;
  float shotgunDistance = 20;
  float shotgunMultiplier = 0;
  bool shotgunHit = false;
  vm::Vector3 shotGunBlast[5]{};
  vm::Vector3 dir{0, 0, 0};
  int shotsFired = 0;
  int shotsHit = 0;
  int shotsMissed = 0;

  // ---- walking ----
  float speed = 3;
  float speedRun = 3;
  float speedAim = 1.5f;
  vm::Vector3 moveVect{0, 0, 0};
  bool moving = false;
  bool reloading = false;
  bool zoomOn = false;

  // ---- recoil (Euler degrees per step) ----
  float recoilStep = 0.012f;
  vm::Vector3 recoilRotNeg{-0.15f, 0, 0};
  vm::Vector3 recoilRotPos{0.15f, 0, 0};
  vm::Vector3 recoilRotNegZOff{-0.07f, 0, 0};
  vm::Vector3 recoilRotPosZOff{0.07f, 0, 0};
  float recoilTime = 0;
  float recoilTimeBack = 0;

  // ---- ammunition ----
  int pistolAmmo = 20, pistolClipSize = 20, pistolTotAmmo = 999;
  int shotgunAmmo = 8, shotgunClipSize = 8, shotgunTotAmmo = 8;
  int sniperAmmo = 12, sniperClipSize = 12, sniperTotAmmo = 12;
  int ak47Ammo = 50, ak47ClipSize = 50, ak47TotAmmo = 50;
  int grenadeAmmo = 0;

  // ---- grenades ----
  bool grenPressed = false;
  float gLoadTime = 0;
  float grenadeDelay = 0;
  float gForce = 10;
  vm::RoutineHandle grenTimeCR;

  // ---- editor data: effects, sounds (paths under content/audio) and weapon icons ----
  vm::Ref<vm::ParticleSystem> muzzleFireShotgun;
  vm::Ref<vm::ParticleSystem> muzzleFireSniper;
  vm::Ref<vm::ParticleSystem> muzzleFireAK47;
  std::string gunFire, sniperShot, pistolShot, ak47Shot, emptyClick, reload, reloadShotgun, getAmmo;
  // The "Weapon" icons: 0 pistol, 1 assault rifle, 2 shotgun, 3 sniper rifle, loaded on the first
  // frame from gunImageFiles (paths under content/textures/, in that order). A missing or empty
  // entry leaves the icon as it was when that gun comes out.
  std::vector<std::string> gunImageFiles;
  std::vector<std::shared_ptr<const vm::Sprite>> gunImages;

  // ---- found on the first frame ----
  vm::Ref<vm::SceneObject> crossHair;
  vm::Ref<vm::Image> weapImage;
  vm::Ref<vm::CapsuleMover> cc;
  vm::Ref<SniperScope> zoomScrpt;
  vm::Ref<vm::SceneObject> fps_pistol, fps_shotgun, fps_ak47, fps_sniper;
  vm::Ref<vm::ParticleSystem> muzzleFirePistol;
  vm::Ref<vm::SceneObject> zoomi;
  vm::Ref<vm::AudioSource> _playerASource;
  vm::Ref<vm::RichTextLabel> ammoText;
  vm::Ref<vm::RichTextLabel> grenText;
  vm::Ref<vm::Button> grenBtn;
  vm::Ref<vm::Image> grenImage;
  vm::Ref<vm::Transform> _camTrans;
  vm::Ref<LevelController> lvlController;
  vm::Ref<vm::SceneObject> akZoom;
  vm::Ref<vm::Animator> gunAnimator;
  vm::Ref<vm::SceneObject> fireLeft, fireRight;
  vm::Ref<vm::Image> fireImg;
  vm::Ref<ScopeSway> scopeSway;
  vm::Ref<vm::Button> switchGunsImg;
  vm::Ref<vm::SceneObject> ammorecText;
  vm::Ref<vm::RichTextLabel> ammorecTM;
  vm::Ref<vm::Transform> recoilLayer;
  vm::Ref<vm::AudioSource> footSteps;
  vm::Ref<vm::SceneObject> grenTimerObj;
  vm::Ref<vm::Image> grenTimer;

  // ---- controls ----
  void SetButton(bool down);
  void SwitchGuns();
  void Deactivate();
  void SetPistol();
  void SetShotgun();
  void SetSniper();
  void SetAk();
  void ClosePistol();
  void CloseShotgun();
  void CloseSniper();
  void CloseAk();
  void ZoomGun();
  void DesetZoom();
  void StartReload();
  void AmmoReceived(int t, int ammo);
  void SetGrens();
  void OnTouchBegan();
  void OnTouchEnded();

  // ---- each frame ----
  void CheckIfFire();
  void MoveStep();

  // ---- routines ----
  vm::Routine Fire();
  vm::Routine Recoil();
  vm::Routine Reload();
  vm::Routine IncreaseTimer();

  // The clip, clip size and reserve of a gun; null for the members that are no gun.
  struct Ammo {
    int* clip;
    int* size;
    int* reserve;
  };
  Ammo AmmoOf(Gun g);
  static bool IsGun(Gun g) { return g == Gun::shotGun || g == Gun::sniper || g == Gun::pistol || g == Gun::ak47; }
  float RateOf(Gun g) const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void FindHud();
  void FindGuns();
  void LoadClips();
  void LoadIcons();
  void OpenGun(Gun g);
  void CloseGun(Gun g);
  void ShowAmmo(Gun g);
  void ReloadIfEmpty(Gun g);
  void SetIcon(int index);
  void Play(const std::shared_ptr<const vm::AudioClip>& clip);
  void Trigger(const char* name);
  float SliderValue() const;
  void SpendRound(Gun g);
  void ResolveRay(Gun g);
  bool ResolvePellet(vm::Vector3 direction);
  void Bleed(const vm::RaycastHit& hit, vm::Transform* part);
  void Puff(const vm::RaycastHit& hit);
  void Refill(Gun g);
  void LeaveAimForReload();
  void AddWeapon(Gun g, int reserve);
  void Notice(const char* text);
  vm::Transform& Camera() const;
  void SetPose(Gun g, bool aim);

  struct Clips {
    std::shared_ptr<const vm::AudioClip> gunFire, sniperShot, pistolShot, ak47Shot, emptyClick, reload, reloadShotgun,
        getAmmo;
  } clips_;
  bool reloadRunning_ = false;  // a Reload routine is alive, from its start (not only its sequence)
};

}  // namespace vaultmire
