#pragma once
// AdMediation: what the game asks of the advertising service. The default answers that no advert
// is ready and shows nothing, so the game runs the same with no service installed.

#include <string_view>

namespace vm {

class AdMediation {
 public:
  enum class Kind { Interstitial, Video, RewardedVideo };

  virtual ~AdMediation() = default;
  virtual bool IsReady(Kind kind, std::string_view placement) const;
  // Shows the advert full-screen; the game does not wait for it.
  virtual void Show(Kind kind, std::string_view placement);

  // The service in use: the installed one, else the default.
  static AdMediation& Current();
  // Installs a service (not owned); nullptr restores the default.
  static void Use(AdMediation* service);
};

}  // namespace vm
