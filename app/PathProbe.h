#pragma once
// PathProbe: `vaultmire-tool path`, for level designers checking their node placement. It starts a
// scene without stepping it (see StartedScene), puts a probe enemy at one point and a target at
// another, and runs the enemy's path search once over the scene's nodes.

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"

namespace vaultmire {

class ArgumentParser;

class PathProbe {
 public:
  struct Options {
    std::string scene;  // a scene file, or a name under the content folder's scenes
    vm::Vector3 from;   // where the enemy stands; it looks from 1.5 m above
    vm::Vector3 to;     // the target
    int mask = 0;       // the layer bits that block sight (default: the scenery layer)
  };

  // The command's options, each filling its field of `options`; the mask starts as the scenery layer.
  static void Describe(ArgumentParser& command, Options& options);
  // The names of the path's nodes in walking order; empty when the search finds none.
  static vm::Result<std::vector<std::string>> Find(const Options& options);
  // 0 with the path, one name a line, or "none" on `out`; 2 with an error and the usage on `err`.
  static int Run(const ArgumentParser& command, const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace vaultmire
