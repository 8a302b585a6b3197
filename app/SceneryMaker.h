#pragma once
// SceneryMaker: the Forest's scenery kit, the templates the content ships under
// templates/scenery/: three kinds of tree (conifer, broadleaf, dead) in seeded variations of
// height, lean and crown, bushes, rocks and boulders, fallen logs, stumps, a watch tower with
// stairs, fence sections and hedges for a maze, a cabin, and a cliff and a rock slope for a
// mountain. Each is built of the renderer's primitives, with solid boxes on the scenery layer
// where it is solid (trunks, not foliage) and coarser stand-ins beyond 45 m; made the same, byte
// for byte, on every run.

#include <string>
#include <vector>

#include "app/ContentWriter.h"

namespace vaultmire {

class SceneryMaker {
 public:
  // Paths under the content's template folder; ContentWriter::WriteAll puts them there.
  static std::vector<MadeFile> MakeAll();
};

}  // namespace vaultmire
