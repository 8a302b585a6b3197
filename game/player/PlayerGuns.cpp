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
#include "game/player/ScopeSway.h"
#include "game/player/SniperScope.h"

namespace vaultmire {

namespace {

vm::Scene& CurrentScene() { return vm::Engine::Current().scene(); }

// Found on the first frame. Every one may be missing: a scene without some HUD part, or without a
// level script to hear of shots, still plays.
constexpr vm::SceneLookup<> kCrossHair{"Cross"};
constexpr vm::SceneLookup<vm::Image> kWeaponIcon{"Weapon"};
constexpr vm::SceneLookup<vm::CapsuleMover, vm::AudioSource> kPlayer{"Player"};
constexpr vm::SceneLookup<> kZoomSlider{"Zoom_Slider"};
constexpr vm::SceneLookup<> kPistolModel{"fps_pisla"};
constexpr vm::SceneLookup<vm::ParticleSystem> kPistolMuzzle{"PistolMuzzle"};
constexpr vm::SceneLookup<> kShotgunModel{"fps_shotgun"};
constexpr vm::SceneLookup<> kRifleModel{"fps_ak47"};
constexpr vm::SceneLookup<> kSniperModel{"fps_sniper"};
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
  if (!label) return;
  char buf[32];
  char* end = std::to_chars(buf, buf + 12, clip).ptr;
  if (reserve) {
    *end++ = '/';
    end = std::to_chars(end, buf + sizeof buf, *reserve).ptr;
  }
  label->SetText(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

}  // namespace

// ---- first frame ------------------------------------------------------------------------------------

void PlayerGuns::OnFirstFrame() {
  const vm::Scene& scene = CurrentScene();
  crossHair = kCrossHair.Find(scene);
  weapImage = kWeaponIcon.Get<vm::Image>(scene);
  cc = kPlayer.Get<vm::CapsuleMover>(scene);
  pressed = false;
  // An empty list is a player without guns rather than a read past the end.
  _gun = carriedGuns.empty() ? Gun::empty : carriedGuns[0];
  zoomScrpt = GetComponent<SniperScope>();
  moveVect = {0, 0, 0};
  FindGuns();
  sniperAmmo = sniperClipSize;
  zoomi = kZoomSlider.Find(scene);
  FindHud();
  LoadClips();
  LoadIcons();
  // The stick publishes its deflection as these two axes; a stale one must not walk the player.
  vm::VirtualInput::SetAxis("Horizontal", 0);
  vm::VirtualInput::SetAxis("Vertical", 0);
  CallLater("SetGrens", 0.1f);
  Deactivate();
}

void PlayerGuns::FindGuns() {
  const vm::Scene& scene = CurrentScene();
  fps_pistol = kPistolModel.Find(scene);
  muzzleFirePistol = kPistolMuzzle.Get<vm::ParticleSystem>(scene);
  fps_shotgun = kShotgunModel.Find(scene);
  fps_ak47 = kRifleModel.Find(scene);
  fps_sniper = kSniperModel.Find(scene);
}

void PlayerGuns::FindHud() {
  const vm::Scene& scene = CurrentScene();
  _playerASource = kPlayer.Get<vm::AudioSource>(scene);
  ammoText = kAmmoLabel.Get<vm::RichTextLabel>(scene);
  grenText = kGrenadeLabel.Get<vm::RichTextLabel>(scene);
  grenBtn = kGrenadeButton.Get<vm::Button>(scene);
  grenImage = kGrenadeButton.Get<vm::Image>(scene);
  if (vm::SceneObject* cam = kMainCamera.Find(scene)) _camTrans = &cam->transform();
  const vm::Transform& cam = Camera();
  const vm::Vector3 f = cam.forward(), u = cam.up(), r = cam.right();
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
  fireImg = kFireRight.Get<vm::Image>(scene);
  scopeSway = kMainCamera.Get<ScopeSway>(scene);
  switchGunsImg = kNextGunButton.Get<vm::Button>(scene);
  if (switchGunsImg && carriedGuns.size() == 1) switchGunsImg->interactable = false;
  ammorecText = kAmmoReceived.Find(scene);
  ammorecTM = kAmmoReceived.Get<vm::RichTextLabel>(scene);
  Show(ammorecText, false);
  if (vm::SceneObject* layer = kRecoilLayer.Find(scene)) recoilLayer = &layer->transform();
  Show(fireLeft, false);
  footSteps = kMainCamera.Get<vm::AudioSource>(scene);
  grenTimerObj = kGrenadeTimer.Find(scene);
  if (grenTimerObj && grenTimerObj->childCount() > 0) grenTimer = grenTimerObj->childObject(0).GetComponent<vm::Image>();
  Show(grenTimerObj, false);
}

// At level start, not at the first shot: a clip read from disk mid-fight is a visible hitch.
void PlayerGuns::LoadClips() {
  vm::AudioLibrary& library = vm::Engine::Current().GetOrCreateModule<vm::AudioMixer>().library();
  auto load = [&](const std::string& path, std::shared_ptr<const vm::AudioClip>& out) {
    if (path.empty()) return;
    if (auto loaded = library.Load(path); loaded.ok()) out = *loaded;
  };
  load(gunFire, clips_.gunFire);
  load(sniperShot, clips_.sniperShot);
  load(pistolShot, clips_.pistolShot);
  load(ak47Shot, clips_.ak47Shot);
  load(emptyClick, clips_.emptyClick);
  load(reload, clips_.reload);
  load(reloadShotgun, clips_.reloadShotgun);
  load(getAmmo, clips_.getAmmo);
  if (!gunAnimator) return;
  for (const char* trigger : {"Shoot", "hide", "show"}) gunAnimator->ResetTrigger(trigger);
  for (const char* flag : {"isShotgun", "Moving"})
    if (!gunAnimator->FindParameter(flag)) gunAnimator->SetBool(flag, false);
}

// Before the first gun opens, which shows its icon.
void PlayerGuns::LoadIcons() {
  vm::TextureLibrary& library = vm::Engine::Current().GetOrCreateModule<vm::TextureLibrary>();
  if (gunImages.size() < gunImageFiles.size()) gunImages.resize(gunImageFiles.size());
  for (std::size_t i = 0; i < gunImageFiles.size(); ++i) {
    if (gunImageFiles[i].empty()) continue;
    if (auto loaded = library.LoadSprite(gunImageFiles[i])) gunImages[i] = *loaded;
    else vm::Log::Warning("object " + vm::Quoted(object().name()) + ": weapon icon " + std::to_string(i) + ": " + loaded.error());
  }
}

void PlayerGuns::Deactivate() {
  Show(fps_pistol, false);
  Show(fps_shotgun, false);
  Show(fps_ak47, false);
  Show(fps_sniper, false);
  Show(zoomi, false);
  OpenGun(_gun);
}

// ---- helpers ----------------------------------------------------------------------------------------

vm::Transform& PlayerGuns::Camera() const { return _camTrans ? *_camTrans : transform(); }

PlayerGuns::Ammo PlayerGuns::AmmoOf(Gun g) {
  switch (g) {
    case Gun::shotGun: return {&shotgunAmmo, &shotgunClipSize, &shotgunTotAmmo};
    case Gun::sniper: return {&sniperAmmo, &sniperClipSize, &sniperTotAmmo};
    case Gun::pistol: return {&pistolAmmo, &pistolClipSize, &pistolTotAmmo};
    case Gun::ak47: return {&ak47Ammo, &ak47ClipSize, &ak47TotAmmo};
    default: return {nullptr, nullptr, nullptr};
  }
}

float PlayerGuns::RateOf(Gun g) const {
  switch (g) {
    case Gun::shotGun: return fireRateShotGun;
    case Gun::sniper: return fireRateSniper;
    case Gun::pistol: return fireRatePistol;
    case Gun::ak47: return fireRateAK47;
    default: return 0;
  }
}

// The pistol shows its clip alone: its reserve is large enough not to matter.
void PlayerGuns::ShowAmmo(Gun g) {
  const Ammo a = AmmoOf(g);
  if (!a.clip) return;
  WriteCount(ammoText.Get(), *a.clip, g == Gun::pistol ? nullptr : a.reserve);
}

void PlayerGuns::ReloadIfEmpty(Gun g) {
  const Ammo a = AmmoOf(g);
  if (a.clip && *a.clip == 0 && *a.reserve > 0) StartRoutine(Reload());
}

void PlayerGuns::SetIcon(int index) {
  if (weapImage && index < static_cast<int>(gunImages.size()) && gunImages[static_cast<std::size_t>(index)])
    weapImage->sprite = gunImages[static_cast<std::size_t>(index)];
}

void PlayerGuns::Play(const std::shared_ptr<const vm::AudioClip>& clip) {
  if (_playerASource && clip) _playerASource->PlayOneShot(clip);
}

void PlayerGuns::Trigger(const char* name) {
  if (gunAnimator) gunAnimator->SetTrigger(name);
}

float PlayerGuns::SliderValue() const { return zoomScrpt ? zoomScrpt->SliderValue() : 1.0f; }

// ---- opening and closing ----------------------------------------------------------------------------

void PlayerGuns::OpenGun(Gun g) {
  switch (g) {
    case Gun::pistol: SetPistol(); break;
    case Gun::shotGun: SetShotgun(); break;
    case Gun::sniper: SetSniper(); break;
    case Gun::ak47: SetAk(); break;
    default: break;
  }
}

void PlayerGuns::CloseGun(Gun g) {
  switch (g) {
    case Gun::pistol: ClosePistol(); break;
    case Gun::shotGun: CloseShotgun(); break;
    case Gun::sniper: CloseSniper(); break;
    case Gun::ak47: CloseAk(); break;
    default: break;
  }
}

void PlayerGuns::SetPistol() {
  Show(fps_pistol, true);
  ShowAmmo(Gun::pistol);
  ReloadIfEmpty(Gun::pistol);
  SetIcon(0);
}

void PlayerGuns::SetShotgun() {
  Show(fps_shotgun, true);
  ShowAmmo(Gun::shotGun);
  ReloadIfEmpty(Gun::shotGun);
  SetIcon(2);
  if (gunAnimator) gunAnimator->SetBool("isShotgun", true);
}

void PlayerGuns::SetSniper() {
  Show(crossHair, false);
  Show(akZoom, false);
  Show(fireRight, false);
  Show(fireLeft, true);
  Show(fps_sniper, true);
  Show(zoomi, true);
  ShowAmmo(Gun::sniper);
  ReloadIfEmpty(Gun::sniper);
  SetIcon(3);
}

void PlayerGuns::SetAk() {
  Show(fps_ak47, true);
  ShowAmmo(Gun::ak47);
  ReloadIfEmpty(Gun::ak47);
  SetIcon(1);
}

void PlayerGuns::ClosePistol() {
  if (zoomOn) ZoomGun();
  Show(fps_pistol, false);
}

void PlayerGuns::CloseShotgun() {
  if (zoomOn) ZoomGun();
  Show(fps_shotgun, false);
  if (gunAnimator) gunAnimator->SetBool("isShotgun", false);
}

void PlayerGuns::CloseSniper() {
  Show(crossHair, true);
  Show(akZoom, true);
  Show(fireRight, true);
  Show(fireLeft, false);
  Show(fps_sniper, false);
  SetCameraFov(60);
  if (zoomScrpt) zoomScrpt->SetSlider();
  Show(zoomi, false);
}

void PlayerGuns::CloseAk() {
  if (zoomOn) ZoomGun();
  Show(fps_ak47, false);
}

void PlayerGuns::SwitchGuns() {
  if (carriedGuns.empty()) return;
  CloseGun(_gun);
  carriedGunIndex = carriedGunIndex + 1 >= static_cast<int>(carriedGuns.size()) ? 0 : carriedGunIndex + 1;
  _gun = carriedGuns[static_cast<std::size_t>(carriedGunIndex)];
  OpenGun(_gun);
}

// ---- the fire control and the frame ----------------------------------------------------------------

void PlayerGuns::SetButton(bool down) {
  // While held, the fire image lets the look pad beneath take the same finger's swipes.
  if (fireImg) fireImg->raycastTarget = !down;
  pressed = down;
}

void PlayerGuns::OnFrame() {
  CheckIfFire();
  MoveStep();
}

void PlayerGuns::MoveStep() {
  // The stick's "Horizontal" is its rightward deflection and "Vertical" its upward one.
  moveVect = {vm::VirtualInput::GetAxis("Horizontal"), moveVect.y, vm::VirtualInput::GetAxis("Vertical")};
  if (!cc) return;
  // Along the heading alone: the look pitches the whole player, and looking down must not slow it.
  cc->SimpleMove(vm::Euler(0, transform().eulerAngles().y, 0) * moveVect * speed);
  const float sqr = vm::SqrMagnitude(cc->velocity());
  if (moving) {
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

VM_REGISTER_COMPONENT(PlayerGuns) {
  using vm::Need;
  c.LooksUp(vaultmire::kCrossHair, Need::Optional());
  c.LooksUp(vaultmire::kWeaponIcon, Need::Optional());
  c.LooksUp(vaultmire::kPlayer, Need::Optional());
  c.LooksUp(vaultmire::kZoomSlider, Need::Optional());
  c.LooksUp(vaultmire::kPistolModel, Need::Optional());
  c.LooksUp(vaultmire::kPistolMuzzle, Need::Optional());
  c.LooksUp(vaultmire::kShotgunModel, Need::Optional());
  c.LooksUp(vaultmire::kRifleModel, Need::Optional());
  c.LooksUp(vaultmire::kSniperModel, Need::Optional());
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
  c.Enum<PlayerGuns::Gun>({{"miniGun", 0}, {"batong", 1}, {"shotGun", 2}, {"sniper", 3}, {"pistol", 4}, {"grenade", 5},
                            {"ak47", 6}, {"empty", 7}});
  c.Field<&PlayerGuns::carriedGuns>("carriedGuns");
  c.Field<&PlayerGuns::gunImageFiles>("gunImageFiles");
  c.Field<&PlayerGuns::fireRateShotGun>("fireRateShotGun");
  c.Field<&PlayerGuns::fireRatePistol>("fireRatePistol");
  c.Field<&PlayerGuns::fireRateSniper>("fireRateSniper");
  c.Field<&PlayerGuns::fireRateAK47>("fireRateAK47");
  c.Field<&PlayerGuns::shotgunDistance>("shotgunDistance");
  c.Field<&PlayerGuns::shotsFired>("shotsFired");
  c.Field<&PlayerGuns::shotsHit>("shotsHit");
  c.Field<&PlayerGuns::shotsMissed>("shotsMissed");
  c.Field<&PlayerGuns::speed>("speed");
  c.Field<&PlayerGuns::speedRun>("speedRun");
  c.Field<&PlayerGuns::speedAim>("speedAim");
  c.Field<&PlayerGuns::pistolAmmo>("pistolAmmo");
  c.Field<&PlayerGuns::pistolClipSize>("pistolClipSize");
  c.Field<&PlayerGuns::pistolTotAmmo>("pistolTotAmmo");
  c.Field<&PlayerGuns::shotgunAmmo>("shotgunAmmo");
  c.Field<&PlayerGuns::shotgunClipSize>("shotgunClipSize");
  c.Field<&PlayerGuns::shotgunTotAmmo>("shotgunTotAmmo");
  c.Field<&PlayerGuns::sniperAmmo>("sniperAmmo");
  c.Field<&PlayerGuns::sniperClipSize>("sniperClipSize");
  c.Field<&PlayerGuns::sniperTotAmmo>("sniperTotAmmo");
  c.Field<&PlayerGuns::ak47Ammo>("ak47Ammo");
  c.Field<&PlayerGuns::ak47ClipSize>("ak47ClipSize");
  c.Field<&PlayerGuns::ak47TotAmmo>("ak47TotAmmo");
  c.Field<&PlayerGuns::grenadeAmmo>("grenadeAmmo");
  c.Field<&PlayerGuns::gForce>("gForce");
  c.Field<&PlayerGuns::muzzleFireShotgun>("muzzleFireShotgun");
  c.Field<&PlayerGuns::muzzleFireSniper>("muzzleFireSniper");
  c.Field<&PlayerGuns::muzzleFireAK47>("muzzleFireAK47");
  c.Field<&PlayerGuns::gunFire>("gunFire");
  c.Field<&PlayerGuns::sniperShot>("sniperShot");
  c.Field<&PlayerGuns::pistolShot>("pistolShot");
  c.Field<&PlayerGuns::ak47Shot>("ak47Shot");
  c.Field<&PlayerGuns::emptyClick>("emptyClick");
  c.Field<&PlayerGuns::reload>("reload");
  c.Field<&PlayerGuns::reloadShotgun>("reloadShotgun");
  c.Field<&PlayerGuns::getAmmo>("getAmmo");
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
