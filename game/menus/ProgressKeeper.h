#pragma once
// ProgressKeeper: the act the player continues from, kept in "/playerData.dat" in the data folder
// as one record {"curAct": act}. The first one made in a run is kept across scene loads and is the
// keeper; any later one removes itself. Save stores the act after the running scene, whose name must
// be a decimal number; any other name is refused with a warning and nothing is written.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace vaultmire {

class ProgressKeeper : public vm::Component {
 public:
  static constexpr std::string_view kFileName = "/playerData.dat";
  static constexpr std::string_view kActField = "curAct";

  std::string currentAct = "1";

  // The run's keeper, or nullptr before the first one is made (or after it is gone).
  static ProgressKeeper* keeper();

  // False when nothing was written (a scene name that is no number, a disk that refused).
  bool Save();
  // The stored act, or currentAct when there is no file; a damaged file is a warning and leaves
  // currentAct as it was. Never creates a file.
  std::string Load();

  // The act after a scene named `sceneName`, or nothing when the name is not a decimal integer.
  static std::optional<std::string> ActAfter(std::string_view sceneName);

 protected:
  void OnCreated() override;
};

}  // namespace vaultmire
