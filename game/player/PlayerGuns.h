#pragma once
// PlayerGuns: the player's guns, on "Player". It keeps the weapons carried and the one in hand,
// fires it while the fire control is held (at the gun's own rate), resolves each shot by rays from
// the camera into the enemies' body-part health, kicks the view, counts shots for the level end,
// reloads, takes pickups, throws grenades and walks the player with the movement stick.
//
// The shot, reload and grenade routines share the component's fields; several shots may be in
// flight at once (each lives 0.1 s, longer while its pellets land).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "game/player/GunData.h"
#include "game/player/GunType.h"
#include "game/pools/PickupKind.h"

namespace vm {
class Animator;
struct AudioClip;
class AudioSource;
class Button;
class CapsuleMover;
class Image;
class ParticleSystem;
class RichTextLabel;
struct Sprite;
class Transform;
}  // namespace vm

namespace vaultmire {

class ScopeSway;
class LevelController;
class SniperScope;

class PlayerGuns : public vm::Component {
 public:
  // What the player has of each gun: its rounds, the settings a scene may give it (under the field
  // names of PlayerGuns's registration), and what the first frame finds and loads for it. Starts
  // from the gun's GunData row.
  struct GunState {
    int clip = 0;               // rounds in the clip
    int clipSize = 0;
    int reserve = 0;            // rounds carried beside the clip
    float fireInterval = 0;     // seconds between shots while the fire control is held
    float pelletRange = 0;      // scattering guns: a pellet this far away does 1 damage
    std::string shotSound;      // path under content/audio
    std::string reloadSound;    // for a gun with a reload sound of its own; the others play `reload`
    vm::Ref<vm::ParticleSystem> muzzle;
    vm::Ref<vm::SceneObject> model;  // found on the first frame
    std::shared_ptr<const vm::AudioClip> shotClip, reloadClip;  // loaded on the first frame
  };

  // ---- weapons ----
  std::vector<GunType> carriedGuns;  // switching order; entry 0 is in hand on the first frame; only grows
  int carriedGunIndex = 0;
  GunType _gun = GunType::none;
  std::array<GunState, kGunTypeCount> guns = StartingGuns();  // by GunType
  // Far in the past, so the first press fires at once even in a scene loaded at time 0.
  float fireStopped = -1e9f;
  bool pressed = false;
  float shotgunMultiplier = 0;  // the damage of the scattering shot's last pellet to strike
  bool shotgunHit = false;      // a pellet of the scattering shot in flight struck an enemy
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
  static constexpr const char* kReloadingFlag = "reloading";  // the gun animator's bool while reloading
  bool zoomOn = false;

  // ---- recoil (Euler degrees per step) ----
  float recoilStep = 0.012f;
  vm::Vector3 recoilRotNeg{-0.15f, 0, 0};
  vm::Vector3 recoilRotPos{0.15f, 0, 0};
  vm::Vector3 recoilRotNegZOff{-0.07f, 0, 0};
  vm::Vector3 recoilRotPosZOff{0.07f, 0, 0};
  float recoilTime = 0;
  float recoilTimeBack = 0;

  // ---- grenades ----
  int grenadeAmmo = 0;
  bool grenPressed = false;
  float gLoadTime = 0;
  float grenadeDelay = 0;
  float gForce = 10;
  vm::RoutineHandle grenTimeCR;

  // ---- editor data: sounds (paths under content/audio) and weapon icons ----
  std::string emptyClick, reload, getAmmo;  // `reload`: of every gun without a reload sound of its own
  // The "Weapon" icons: 0 pistol, 1 assault rifle, 2 shotgun, 3 sniper rifle, loaded on the first
  // frame from gunImageFiles (paths under content/textures/, in that order). A missing or empty
  // entry leaves the icon as it was when that gun comes out.
  std::vector<std::string> gunImageFiles;
  std::vector<std::shared_ptr<const vm::Sprite>> gunImages;

  // ---- found on the first frame ----
  vm::Ref<vm::SceneObject> crossHair;
  vm::Ref<vm::Image> gunIcon;
  vm::Ref<vm::CapsuleMover> cc;
  vm::Ref<SniperScope> sniperScope;
  vm::Ref<vm::SceneObject> zoomSlider;
  vm::Ref<vm::AudioSource> playerAudio;
  vm::Ref<vm::RichTextLabel> ammoText;
  vm::Ref<vm::RichTextLabel> grenText;
  vm::Ref<vm::Button> grenadeButton;
  vm::Ref<vm::Image> grenImage;
  vm::Ref<vm::Transform> _camTrans;
  vm::Ref<LevelController> lvlController;
  vm::Ref<vm::SceneObject> akZoom;
  vm::Ref<vm::Animator> gunAnimator;
  vm::Ref<vm::SceneObject> fireLeft, fireRight;
  vm::Ref<vm::Image> fireImage;
  vm::Ref<ScopeSway> scopeSway;
  vm::Ref<vm::Button> switchGunButton;
  vm::Ref<vm::SceneObject> ammoReceivedNotice;
  vm::Ref<vm::RichTextLabel> ammoReceivedLabel;
  vm::Ref<vm::Transform> recoilLayer;
  vm::Ref<vm::AudioSource> footSteps;
  vm::Ref<vm::SceneObject> grenadeTimerRing;
  vm::Ref<vm::Image> grenTimer;

  // ---- controls ----
  void SetButton(bool down);
  void SwitchGuns();
  void Deactivate();
  // Into the hand and out of it: the model, the HUD for it and its icon; nothing for a dead slot.
  void OpenGun(GunType g);
  void CloseGun(GunType g);
  void ZoomGun();
  void DesetZoom();
  void StartReload();
  // A pickup taken: ammunition for every gun, a grenade, or `gun` with `ammo` extra rounds.
  void AmmoReceived(PickupKind kind, GunType gun, int ammo);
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

  GunState& StateOf(GunType g) { return guns[IndexOf(g)]; }
  const GunState& StateOf(GunType g) const { return guns[IndexOf(g)]; }
  // One of the player's guns, which fires and holds rounds; the rest are dead slots.
  static bool IsGun(GunType g) { return GunDataOf(g).fires; }
  static std::array<GunState, kGunTypeCount> StartingGuns();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void FindHud();
  void FindGuns();
  void LoadClips();
  void LoadIcons();
  void SetScopeHud(bool on);
  void ShowAmmo(GunType g);
  void ReloadIfEmpty(GunType g);
  void SetIcon(int index);
  void Play(const std::shared_ptr<const vm::AudioClip>& clip);
  void Trigger(const char* name);
  float SliderValue() const;
  void SpendRound(GunType g);
  void ShotEffects(GunType g);
  std::optional<vm::RaycastHit> ShotRay(vm::Vector3 direction) const;
  void ResolveRay(GunType g);
  bool ResolvePellet(GunType g, vm::Vector3 direction);
  void Bleed(const vm::RaycastHit& hit, vm::Transform* part);
  void Puff(const vm::RaycastHit& hit);
  void Refill(GunType g);
  void LeaveAimForReload();
  void Lower(GunType g);
  void AddWeapon(GunType g, int reserve);
  void Notice(const char* text);
  vm::Transform& Camera() const;
  void SetPose(GunType g, bool aim);

  struct Clips {
    std::shared_ptr<const vm::AudioClip> emptyClick, getAmmo;
  } clips_;
  bool reloadRunning_ = false;  // a Reload routine is alive, from its start (not only its sequence)
};

}  // namespace vaultmire
