/*
 * Shows the splash once per engine run and then fades it out. The first frame either hides the
 * object or schedules Close; Close sets closeStarted_, which switches on the fade in OnFrame and
 * the trace in OnDestroyed, and schedules the object's destruction.
 */
#include "game/menus/SplashScreen.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Trace.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace vaultmire {
namespace {

struct SplashShown {
  bool value = false;
};

}  // namespace

bool& SplashScreen::shown() { return vm::Engine::Current().GetOrCreateState<SplashShown>().value; }

void SplashScreen::OnFirstFrame() {
  if (shown()) {
    object().SetActive(false);
    return;
  }
  shown() = true;
  if (auto* image = GetComponent<vm::Image>()) image->SetEnabled(true);
  CallLater<&SplashScreen::Close>(kShownFor);
}

void SplashScreen::Close() {
  if (auto* closing = GetComponent<vm::Animation>()) {
    closing->SetEnabled(true);
    closing->Play();
  }
  closeStarted_ = vm::Time::time();
  object().scene().Destroy(object(), kClosingFor);
}

void SplashScreen::OnDestroyed() {
  // A splash hidden at once never ran Close, so its removal leaves no trace.
  if (closeStarted_ >= 0) vm::Trace::Write("splash", {{"gone", true}});
}

void SplashScreen::OnFrame() {
  if (closeStarted_ < 0) return;
  // A quarter of a second into the one-second fade alpha is 0.75; the clamp holds it at 0 if a
  // frame runs past the end.
  if (auto* group = GetComponent<vm::CanvasGroup>())
    group->alpha = std::clamp(1 - (vm::Time::time() - closeStarted_) / kClosingFor, 0.0f, 1.0f);
}

}  // namespace vaultmire

using vaultmire::SplashScreen;

VM_REGISTER_COMPONENT(SplashScreen) { c.Method<&SplashScreen::Close>("Close"); }
