/*
 * Plays one of three configured clips on the audio source of "Player", each handler passing its
 * own path to Play. The source is looked up on the first frame, and again by Play for as long as
 * it is missing.
 */
#include "game/player/ReloadSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/SceneObject.h"

namespace vaultmire {

namespace {
constexpr vm::SceneLookup<vm::AudioSource> kPlayer{"Player"};
}

void ReloadSounds::OnFirstFrame() { aSource = kPlayer.Get<vm::AudioSource>(object().scene()); }

void ReloadSounds::Play(const std::string& clip) {
  // An event may come before the first frame has found the voice.
  if (!aSource) aSource = kPlayer.Get<vm::AudioSource>(object().scene());
  // With no source or an empty path the sound is dropped, not queued for later.
  if (aSource && !clip.empty()) aSource->PlayOneShot(clip);
}

}  // namespace vaultmire

using vaultmire::ReloadSounds;

VM_REGISTER_COMPONENT(ReloadSounds) {
  c.LooksUp(vaultmire::kPlayer, vm::Need::Required());
  c.Field<&ReloadSounds::remove>("remove");
  c.Field<&ReloadSounds::insert>("insert");
  c.Field<&ReloadSounds::cock>("cock");
  c.Method<&ReloadSounds::RemoveClip>("RemoveClip");
  c.Method<&ReloadSounds::InsertClip>("InsertClip");
  c.Method<&ReloadSounds::Cock>("Cock");
}
