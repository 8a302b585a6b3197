// PlayerGuns's first frame, weapon switching, opening and closing the guns, the labels and the
// movement step.

#include "game/player/PlayerGuns.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/VirtualInput.h"
#include "engine/io/Log.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/render-model/Camera.h"
#include "engine/render-model/TextureLibrary.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/levels/LevelController.h"
#include "game/player/MovementStick.h"
#include "game/player/ScopeSway.h"
#include "game/player/SniperScope.h"

namespace vaultmire {

namespace {

// Readies the player's guns for a level and then moves the player each frame. On the first frame
// it finds the scene objects, fills the per-gun state in `guns`, loads sounds and icons, and ends
// by opening the gun in hand, which needs all of that in place. Switching closes the gun in
// `_gun`, advances the index and opens the next one. Each frame checks the fire control, then
// turns the stick's shared deflection into a walk and keeps the footsteps in time with it. The
// lookups are held as nullable references, so the helpers skip whatever the scene lacks.
vm::Scene& CurrentScene() { return vm::Engine::Current().scene(); }

// Found on the first frame. Every one may be missing: a scene without some HUD part, or without a
// level script to hear of shots, still plays.
constexpr vm::SceneLookup<> kCrossHair{"Cross"};
constexpr vm::SceneLookup<vm::Image> kWeaponIcon{"Weapon"};
// Two components of one object: the mover that walks the player and the source that plays the gun
// sounds. The footsteps have a source of their own on the camera, so stopping them cuts no shot or
// reload short.
constexpr vm::SceneLookup<vm::CapsuleMover, vm::AudioSource> kPlayer{"Player"};
constexpr vm::SceneLookup<> kZoomSlider{"Zoom_Slider"};
constexpr vm::SceneLookup<vm::RichTextLabel> kAmmoLabel{"ammotxt"};
constexpr vm::SceneLookup<vm::RichTextLabel> kGrenadeLabel{"grens"};
constexpr vm::SceneLookup<vm::Button, vm::Image> kGrenadeButton{"Grenade"};
constexpr vm::SceneLookup<ScopeSway, vm::AudioSource> kMainCamera{"Main Camera"};
constexpr vm::SceneLookup<LevelController> kLevelScript{"Game Manager"};
constexpr vm::SceneLookup<> kAimButton{"AKZoom"};
constexpr vm::SceneLookup<vm::Animator> kGunAnimator{"Gun_Animator"};
constexpr vm::SceneLookup<> kFireLeft{"FireLeft"};
constexpr vm::SceneLookup<vm::Image> kFireRight{"FireRight"};
constexpr vm::SceneLookup<vm::Button> kNextGunButton{"NextWep"};
constexpr vm::SceneLookup<vm::RichTextLabel> kAmmoReceived{"AmmoReceived"};
constexpr vm::SceneLookup<> kRecoilLayer{"RecoilLayer"};
constexpr vm::SceneLookup<> kGrenadeTimer{"grenTime"};

void Show(const vm::Ref<vm::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void SetCameraFov(float fov) {
  if (vm::Camera* cam = vm::Camera::main()) cam->fieldOfView = fov;
}

// Decimal numbers into the label's own buffer, so a shot allocates nothing.
void WriteCount(vm::RichTextLabel* label, int clip, const int* reserve) {
  // A scene without the ammo label reaches this on every count change, so null simply means
  // nothing to write.
  if (!label) return;
  char buf[32];
  // The clip gets 12 characters, and a 32-bit int needs at most 11 with its sign, so at least 20
  // stay free for the slash and the reserve. A clip of 30 with a reserve of 90 gives "30/90";
  // without a reserve it gives "30".
  char* end = std::to_chars(buf, buf + 12, clip).ptr;
  if (reserve) {
    *end++ = '/';
    end = std::to_chars(end, buf + sizeof buf, *reserve).ptr;
  }
  // to_chars writes no terminating zero, so the length has to come from `end`.
  label->SetText(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

}  // namespace

// ---- first frame ------------------------------------------------------------------------------------

void PlayerGuns::OnFirstFrame() {
  const vm::Scene& scene = CurrentScene();
  crossHair = kCrossHair.Find(scene);
  gunIcon = kWeaponIcon.Get<vm::Image>(scene);
  cc = kPlayer.Get<vm::CapsuleMover>(scene);
  pressed = false;
  // An empty list is a player without guns rather than a read past the end.
  _gun = carriedGuns.empty() ? GunType::none : carriedGuns[0];
  // Looked up on this component's own object, not by name in the scene like the HUD parts.
  sniperScope = GetComponent<SniperScope>();
  moveVect = {0, 0, 0};
  FindGuns();
  zoomSlider = kZoomSlider.Find(scene);
  // Must run before LoadClips, which prepares the gunAnimator found here, and before the delayed
  // SetGrens, which writes to the grenade label and button.
  FindHud();
  LoadClips();
  LoadIcons();
  // A deflection or axes left over from the last scene must not walk the player.
  MovementStick::deltaVec() = {0, 0};
  // The two names are MovementStick's default axis names; they must be changed together with
  // those.
  vm::VirtualInput::SetAxis("Horizontal", 0);
  vm::VirtualInput::SetAxis("Vertical", 0);
  CallLater<&PlayerGuns::SetGrens>(0.1f);
  // Last, because opening the first gun shows its model, HUD, ammo count and icon, and may start a
  // reload at once if the clip is empty.
  Deactivate();
}

// Each gun's model, a muzzle flash the scene does not set, and a clip that starts full.
void PlayerGuns::FindGuns() {
  // The models' and muzzles' names come from the gun table, so the checker has no list of them.
  const vm::Scene& scene = CurrentScene();
  for (const GunType g : kGunTypes) {
    const GunData& d = GunDataOf(g);
    GunState& gun = StateOf(g);
    if (d.model) gun.model = scene.Find(d.model);
    // A row without a muzzle name leaves the reference the scene file gave. A row with a name
    // replaces it, even by null when the object isn't found.
    if (d.muzzle) {
      vm::SceneObject* muzzle = scene.Find(d.muzzle);
      gun.muzzle = muzzle ? muzzle->GetComponent<vm::ParticleSystem>() : nullptr;
    }
    // Overrides any clip count the scene set, and uses the scene's clip size rather than the
    // table's. With 30 in the table and 40 in the scene the clip starts at 40; without this flag
    // it would stay at 30 unless the scene sets the clip too.
    if (d.fullClipAtStart) gun.clip = gun.clipSize;
  }
}

void PlayerGuns::FindHud() {
  const vm::Scene& scene = CurrentScene();
  playerAudio = kPlayer.Get<vm::AudioSource>(scene);
  ammoText = kAmmoLabel.Get<vm::RichTextLabel>(scene);
  grenText = kGrenadeLabel.Get<vm::RichTextLabel>(scene);
  grenadeButton = kGrenadeButton.Get<vm::Button>(scene);
  grenImage = kGrenadeButton.Get<vm::Image>(scene);
  // Has to come before the Camera() call below, which falls back to the player's own transform
  // while _camTrans is unset.
  if (vm::SceneObject* cam = kMainCamera.Find(scene)) _camTrans = &cam->transform();
  const vm::Transform& cam = Camera();
  const vm::Vector3 f = cam.forward(), u = cam.up(), r = cam.right();
  // Slot 0 is straight ahead; the others lean down, up, right and left by 1 part in 25, about 2.3
  // degrees. They are directions of unequal length: slot 0 is 1 long, the others about 25.02, so a
  // use that depends on length must normalise them.
  shotGunBlast[0] = f;
  shotGunBlast[1] = f * 25.0f - u;
  shotGunBlast[2] = f * 25.0f + u;
  shotGunBlast[3] = f * 25.0f + r;
  shotGunBlast[4] = f * 25.0f - r;
  lvlController = kLevelScript.Get<LevelController>(scene);
  akZoom = kAimButton.Find(scene);
  gunAnimator = kGunAnimator.Get<vm::Animator>(scene);
  fireLeft = kFireLeft.Find(scene);
  fireRight = kFireRight.Find(scene);
  fireImage = kFireRight.Get<vm::Image>(scene);
  scopeSway = kMainCamera.Get<ScopeSway>(scene);
  switchGunButton = kNextGunButton.Get<vm::Button>(scene);
  // One gun leaves nothing to switch to. AddWeapon turns the button on again when a second gun is
  // picked up.
  if (switchGunButton && carriedGuns.size() == 1) switchGunButton->interactable = false;
  ammoReceivedNotice = kAmmoReceived.Find(scene);
  ammoReceivedLabel = kAmmoReceived.Get<vm::RichTextLabel>(scene);
  // Stays hidden until a pickup calls Notice.
  Show(ammoReceivedNotice, false);
  if (vm::SceneObject* layer = kRecoilLayer.Find(scene)) recoilLayer = &layer->transform();
  Show(fireLeft, false);
  footSteps = kMainCamera.Get<vm::AudioSource>(scene);
  grenadeTimerRing = kGrenadeTimer.Find(scene);
  // The fill image sits on the ring's first child, so the child count is checked before the child
  // is taken.
  if (grenadeTimerRing && grenadeTimerRing->childCount() > 0) grenTimer = grenadeTimerRing->childObject(0).GetComponent<vm::Image>();
  Show(grenadeTimerRing, false);
}

// At level start, not at the first shot: a clip read from disk mid-fight is a visible hitch.
void PlayerGuns::LoadClips() {
  vm::AudioLibrary& library = vm::Engine::Current().GetOrCreateModule<vm::AudioMixer>().library();
  // An empty path or a failed load leaves the target as it was, normally null, and Play passes
  // over a null clip: the sound is missing but the level runs.
  auto load = [&](const std::string& path, std::shared_ptr<const vm::AudioClip>& out) {
    if (path.empty()) return;
    if (auto loaded = library.Load(path); loaded.ok()) out = *loaded;
  };
  // Loaded once and shared by the guns without a reload sound of their own. A gun that is marked
  // as having one does not fall back to this clip if its own fails to load.
  std::shared_ptr<const vm::AudioClip> commonReload;
  load(reload, commonReload);
  for (const GunType g : kGunTypes) {
    GunState& gun = StateOf(g);
    load(gun.shotSound, gun.shotClip);
    if (GunDataOf(g).ownReloadSound)
      load(gun.reloadSound, gun.reloadClip);
    else
      gun.reloadClip = commonReload;
  }
  load(emptyClick, clips_.emptyClick);
  load(getAmmo, clips_.getAmmo);
  // Only animator setup follows; anything that must also happen without an animator belongs above
  // this line.
  if (!gunAnimator) return;
  for (const char* trigger : {"Shoot", "hide", "show"}) gunAnimator->ResetTrigger(trigger);
  // Only flags the animator lacks are set to false; one it already has keeps its value.
  for (const char* flag : {"isShotgun", "Moving"})
    if (!gunAnimator->FindParameter(flag)) gunAnimator->SetBool(flag, false);
}

// Before the first gun opens, which shows its icon.
void PlayerGuns::LoadIcons() {
  vm::TextureLibrary& library = vm::Engine::Current().GetOrCreateModule<vm::TextureLibrary>();
  // Grows but never shrinks, so the loop below can index by file number and entries beyond the
  // file list survive.
  if (gunImages.size() < gunImageFiles.size()) gunImages.resize(gunImageFiles.size());
  for (std::size_t i = 0; i < gunImageFiles.size(); ++i) {
    // The slot stays as it is; SetIcon ignores an empty one, so the previous gun's icon remains on
    // screen.
    if (gunImageFiles[i].empty()) continue;
    if (auto loaded = library.LoadSprite(gunImageFiles[i])) gunImages[i] = *loaded;
    else vm::Log::Warning("object " + vm::Quoted(object().name()) + ": weapon icon " + std::to_string(i) + ": " + loaded.error());
  }
}

// Hides every model first, so that just the gun in hand is visible afterwards. The slider is
// hidden before OpenGun, which shows it again for a scoped gun; the other order would leave that
// gun without it.
void PlayerGuns::Deactivate() {
  for (const GunState& gun : guns) Show(gun.model, false);
  Show(zoomSlider, false);
  OpenGun(_gun);
}

// ---- helpers ----------------------------------------------------------------------------------------

vm::Transform& PlayerGuns::Camera() const { return _camTrans ? *_camTrans : transform(); }

// Default value of `guns`, filled from the table before scene fields can overwrite single entries.
// Rows are placed by IndexOf, the same index StateOf uses, so the order of kGunTypes does not
// matter. Sounds, muzzle and model stay empty here.
std::array<PlayerGuns::GunState, kGunTypeCount> PlayerGuns::StartingGuns() {
  std::array<GunState, kGunTypeCount> start;
  for (const GunType g : kGunTypes) {
    const GunData& d = GunDataOf(g);
    GunState& gun = start[IndexOf(g)];
    gun.clip = d.clipSize;
    gun.clipSize = d.clipSize;
    gun.reserve = d.reserve;
    gun.fireInterval = d.fireInterval;
    gun.pelletRange = d.pelletRange;
  }
  return start;
}

// Dead slots are skipped, so the label keeps its last text. A gun whose row hides the reserve
// shows the clip alone.
void PlayerGuns::ShowAmmo(GunType g) {
  if (!IsGun(g)) return;
  const GunState& gun = StateOf(g);
  WriteCount(ammoText.Get(), gun.clip, GunDataOf(g).showsReserve ? &gun.reserve : nullptr);
}

// `g` only decides whether a reload starts. Reload waits 0.1 s and then takes whatever gun is in
// `_gun`, so when AddWeapon switches through several guns in a row, the one finally in hand is
// reloaded. Repeated requests are harmless, as Reload refuses a second run.
void PlayerGuns::ReloadIfEmpty(GunType g) {
  if (IsGun(g) && StateOf(g).clip == 0 && StateOf(g).reserve > 0) StartRoutine<&PlayerGuns::Reload>();
}

// The negative check must stand before the cast to size_t, which would turn -1 into a huge index.
// An index out of range or an icon not loaded keeps the current sprite.
void PlayerGuns::SetIcon(int index) {
  if (gunIcon && index >= 0 && index < static_cast<int>(gunImages.size()) && gunImages[static_cast<std::size_t>(index)])
    gunIcon->sprite = gunImages[static_cast<std::size_t>(index)];
}

void PlayerGuns::Play(const std::shared_ptr<const vm::AudioClip>& clip) {
  if (playerAudio && clip) playerAudio->PlayOneShot(clip);
}

void PlayerGuns::Trigger(const char* name) {
  if (gunAnimator) gunAnimator->SetTrigger(name);
}

float PlayerGuns::SliderValue() const { return sniperScope ? sniperScope->SliderValue() : 1.0f; }

// ---- opening and closing ----------------------------------------------------------------------------

// The sniper rifle fires from the left control and has the scope slider; the crosshair and the
// aim control are for the other guns.
void PlayerGuns::SetScopeHud(bool on) {
  Show(crossHair, !on);
  Show(akZoom, !on);
  Show(fireRight, !on);
  Show(fireLeft, on);
}

// Expects `_gun` to be `g` already, since a reload started from here reads `_gun` and not the
// argument.
void PlayerGuns::OpenGun(GunType g) {
  if (!IsGun(g)) return;
  const GunData& d = GunDataOf(g);
  // Other guns do not touch these controls: they rely on CloseGun having restored them when the
  // scoped gun was put away.
  if (d.scoped) SetScopeHud(true);
  Show(StateOf(g).model, true);
  if (d.scoped) Show(zoomSlider, true);
  ShowAmmo(g);
  ReloadIfEmpty(g);
  SetIcon(d.icon);
  if (d.animatorFlag && gunAnimator) gunAnimator->SetBool(d.animatorFlag, true);
}

// Call it while `_gun` is still `g`, because ZoomGun restores the pose of the gun in `_gun`.
void PlayerGuns::CloseGun(GunType g) {
  if (!IsGun(g)) return;
  const GunData& d = GunDataOf(g);
  // During a reload zoomOn can be a mere reminder: LeaveAimForReload has already left aim mode and
  // set the flag again. ZoomGun returns at once while `reloading` is set, so the sway strength is
  // not scaled back a second time.
  if (d.scoped)
    SetScopeHud(false);
  else if (zoomOn)
    ZoomGun();
  Show(StateOf(g).model, false);
  if (d.scoped) {
    // The same angle ZoomGun returns to when aiming ends, so the next gun opens with the normal
    // view.
    SetCameraFov(60);
    if (sniperScope) sniperScope->SetSlider();
    Show(zoomSlider, false);
  }
  if (d.animatorFlag && gunAnimator) gunAnimator->SetBool(d.animatorFlag, false);
}

void PlayerGuns::SwitchGuns() {
  // Without this, the index 0 set below would read from an empty list.
  if (carriedGuns.empty()) return;
  // Before `_gun` changes, so the old gun's aim, model and animator flag are undone rather than
  // the new one's.
  CloseGun(_gun);
  // Wraps round at the end: with three guns the index runs 0, 1, 2, 0. With a single gun it stays
  // 0 and the same gun is closed and opened again.
  carriedGunIndex = carriedGunIndex + 1 >= static_cast<int>(carriedGuns.size()) ? 0 : carriedGunIndex + 1;
  _gun = carriedGuns[static_cast<std::size_t>(carriedGunIndex)];
  OpenGun(_gun);
}

// ---- the fire control and the frame ----------------------------------------------------------------

void PlayerGuns::SetButton(bool down) {
  // While held, the fire image lets the look pad beneath take the same finger's swipes.
  if (fireImage) fireImage->raycastTarget = !down;
  pressed = down;
}

void PlayerGuns::OnFrame() {
  CheckIfFire();
  MoveStep();
}

void PlayerGuns::MoveStep() {
  // The stick's shared deflection reads leftward in x and upward in y; the walk goes right and forward.
  const vm::Vector2 deflection = MovementStick::deltaVec();
  // A knob 50 pixels right of its rest with a range of 100 gives a deflection of -0.5 in x, which
  // becomes +0.5 to the right here; a knob fully up gives 1 forward. The vertical part is carried
  // over from moveVect.
  moveVect = {-deflection.x, moveVect.y, deflection.y};
  if (!cc) return;
  // Along the heading alone: the look pitches the whole player, and looking down must not slow it.
  cc->SimpleMove(vm::Euler(0, transform().eulerAngles().y, 0) * moveVect * speed);
  // Squared to save a root: the limit of 0.1 below is a speed of about 0.32. It is the mover's
  // velocity, not the stick's deflection, that decides on footsteps.
  const float sqr = vm::SqrMagnitude(cc->velocity());
  // The sound and the animator are touched only when walking starts or stops, so the footsteps are
  // not started anew each frame. A value of exactly 0.1 changes neither state.
  if (moving) {
    // Aiming silences the steps even while the player moves. The exact float comparison works
    // because ZoomGun assigns speedAim or speedRun unchanged; a speed computed or blended would
    // match neither.
    if (sqr < 0.1f || speed == speedAim) {
      if (footSteps) footSteps->Stop();
      moving = false;
      if (gunAnimator) gunAnimator->SetBool("Moving", false);
    }
  } else if (sqr > 0.1f && speed == speedRun) {
    if (footSteps) footSteps->Play();
    moving = true;
    if (gunAnimator) gunAnimator->SetBool("Moving", true);
  }
}

}  // namespace vaultmire

using vaultmire::PlayerGuns;

// Ties the component to the names scenes use. The lookups pass the same constants the first frame
// searches with, so a renamed object is changed in one place. The quoted field and method names
// are separate from the C++ members: a member can be renamed freely, but a changed string no
// longer matches existing scene files.
VM_REGISTER_COMPONENT(PlayerGuns) {
  using vaultmire::GunType;
  using Gun = PlayerGuns::GunState;
  using vm::Need;
  c.LooksUp(vaultmire::kCrossHair, Need::Optional());
  c.LooksUp(vaultmire::kWeaponIcon, Need::Optional());
  c.LooksUp(vaultmire::kPlayer, Need::Optional());
  c.LooksUp(vaultmire::kZoomSlider, Need::Optional());
  c.LooksUp(vaultmire::kAmmoLabel, Need::Optional());
  c.LooksUp(vaultmire::kGrenadeLabel, Need::Optional());
  c.LooksUp(vaultmire::kGrenadeButton, Need::Optional());
  c.LooksUp(vaultmire::kMainCamera, Need::Optional());
  c.LooksUp(vaultmire::kLevelScript, Need::Optional());
  c.LooksUp(vaultmire::kAimButton, Need::Optional());
  c.LooksUp(vaultmire::kGunAnimator, Need::Optional());
  c.LooksUp(vaultmire::kFireLeft, Need::Optional());
  c.LooksUp(vaultmire::kFireRight, Need::Optional());
  c.LooksUp(vaultmire::kNextGunButton, Need::Optional());
  c.LooksUp(vaultmire::kAmmoReceived, Need::Optional());
  c.LooksUp(vaultmire::kRecoilLayer, Need::Optional());
  c.LooksUp(vaultmire::kGrenadeTimer, Need::Optional());
  c.Field<&PlayerGuns::carriedGuns>("carriedGuns");
  c.Field<&PlayerGuns::gunImageFiles>("gunImageFiles");
  c.Field<&PlayerGuns::shotsFired>("shotsFired");
  c.Field<&PlayerGuns::shotsHit>("shotsHit");
  c.Field<&PlayerGuns::shotsMissed>("shotsMissed");
  c.Field<&PlayerGuns::speed>("speed");
  c.Field<&PlayerGuns::speedRun>("speedRun");
  c.Field<&PlayerGuns::speedAim>("speedAim");
  c.Field<&PlayerGuns::grenadeAmmo>("grenadeAmmo");
  c.Field<&PlayerGuns::gForce>("gForce");
  c.Field<&PlayerGuns::emptyClick>("emptyClick");
  c.Field<&PlayerGuns::reload>("reload");
  c.Field<&PlayerGuns::getAmmo>("getAmmo");
  // Each gun's entry of `guns`, under the names scene files have always used.
  c.Field<&PlayerGuns::guns, GunType::pistol, &Gun::clip>("pistolAmmo");
  c.Field<&PlayerGuns::guns, GunType::pistol, &Gun::clipSize>("pistolClipSize");
  c.Field<&PlayerGuns::guns, GunType::pistol, &Gun::reserve>("pistolTotAmmo");
  c.Field<&PlayerGuns::guns, GunType::pistol, &Gun::fireInterval>("fireRatePistol");
  c.Field<&PlayerGuns::guns, GunType::pistol, &Gun::shotSound>("pistolShot");
  c.Field<&PlayerGuns::guns, GunType::shotgun, &Gun::clip>("shotgunAmmo");
  c.Field<&PlayerGuns::guns, GunType::shotgun, &Gun::clipSize>("shotgunClipSize");
  c.Field<&PlayerGuns::guns, GunType::shotgun, &Gun::reserve>("shotgunTotAmmo");
  c.Field<&PlayerGuns::guns, GunType::shotgun, &Gun::fireInterval>("fireRateShotGun");
  // Offered for the shotgun alone; the other guns keep the range of their table row.
  c.Field<&PlayerGuns::guns, GunType::shotgun, &Gun::pelletRange>("shotgunDistance");
  c.Field<&PlayerGuns::guns, GunType::shotgun, &Gun::shotSound>("gunFire");
  // The other guns have no such field and take their reload sound from `reload`, registered above.
  c.Field<&PlayerGuns::guns, GunType::shotgun, &Gun::reloadSound>("reloadShotgun");
  c.Field<&PlayerGuns::guns, GunType::shotgun, &Gun::muzzle>("muzzleFireShotgun");
  c.Field<&PlayerGuns::guns, GunType::sniperRifle, &Gun::clip>("sniperAmmo");
  c.Field<&PlayerGuns::guns, GunType::sniperRifle, &Gun::clipSize>("sniperClipSize");
  c.Field<&PlayerGuns::guns, GunType::sniperRifle, &Gun::reserve>("sniperTotAmmo");
  c.Field<&PlayerGuns::guns, GunType::sniperRifle, &Gun::fireInterval>("fireRateSniper");
  c.Field<&PlayerGuns::guns, GunType::sniperRifle, &Gun::shotSound>("sniperShot");
  c.Field<&PlayerGuns::guns, GunType::sniperRifle, &Gun::muzzle>("muzzleFireSniper");
  c.Field<&PlayerGuns::guns, GunType::assaultRifle, &Gun::clip>("ak47Ammo");
  c.Field<&PlayerGuns::guns, GunType::assaultRifle, &Gun::clipSize>("ak47ClipSize");
  c.Field<&PlayerGuns::guns, GunType::assaultRifle, &Gun::reserve>("ak47TotAmmo");
  c.Field<&PlayerGuns::guns, GunType::assaultRifle, &Gun::fireInterval>("fireRateAK47");
  c.Field<&PlayerGuns::guns, GunType::assaultRifle, &Gun::shotSound>("ak47Shot");
  c.Field<&PlayerGuns::guns, GunType::assaultRifle, &Gun::muzzle>("muzzleFireAK47");
  c.Method<&PlayerGuns::SetButton>("SetButton");
  c.Method<&PlayerGuns::SwitchGuns>("SwitchGuns");
  c.Method<&PlayerGuns::ZoomGun>("ZoomGun");
  c.Method<&PlayerGuns::DesetZoom>("DesetZoom");
  c.Method<&PlayerGuns::StartReload>("StartReload");
  c.Method<&PlayerGuns::SetGrens>("SetGrens");
  c.Method<&PlayerGuns::OnTouchBegan>("OnTouchBegan");
  c.Method<&PlayerGuns::OnTouchEnded>("OnTouchEnded");
  c.Routine<&PlayerGuns::Fire>("Fire");
  c.Routine<&PlayerGuns::Recoil>("Recoil");
  c.Routine<&PlayerGuns::Reload>("Reload");
  c.Routine<&PlayerGuns::IncreaseTimer>("IncreaseTimer");
}
