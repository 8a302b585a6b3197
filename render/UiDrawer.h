#pragma once
// UiDrawer: the canvases in rising sorting order, each object's images and labels in hierarchy
// order (children over parents), faded by their canvas groups, then the immediate-mode overlay
// over everything, and the frame-time overlay when shown. Positions come from the UI model in screen pixels, so any framebuffer size
// shows the same layout.

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "render/FontAtlas.h"
#include "render/FrameStatsPanel.h"
#include "render/QuadBatch.h"
#include "render/TextureCache.h"

namespace vm {
class Canvas;
class Engine;
class Image;
class SceneObject;
class TextLabel;
}  // namespace vm

namespace vm::render {

class UiDrawer {
 public:
  // The font is optional: without one, labels are skipped and the reason is in fontError().
  bool Init(std::string* error);
  void Draw(Engine& engine);
  int drawCalls() const { return batch_.drawCalls(); }
  const std::string& fontError() const { return fontError_; }
  bool showFrameStats = false;  // the frame-time overlay, over everything else

 private:
  void DrawCanvas(const Canvas& canvas);
  void Walk(const SceneObject& object, CanvasGroup::Combined above, float scale);
  void DrawImage(const Image& image, float alpha);
  void DrawRadial(const Rect& r, float fill, const Color& c);
  struct Run {
    float pixels, scale;  // the label's own size, and the canvas scale for a run's size
    Color color;
    float alpha;
  };
  void DrawLabel(const TextLabel& label, float alpha, float scale);
  float DrawRuns(std::string_view line, std::size_t offset, const std::vector<TextSpan>& spans, const Run& base, float x,
                 float baseline, bool draw);
  void DrawOverlay(Engine& engine);

  QuadBatch batch_;
  TextureCache textures_;
  FontAtlas font_;
  FrameStatsPanel statsPanel_;
  std::string fontError_;
  std::vector<const Canvas*> canvases_;
  std::vector<std::string_view> lines_;
  std::vector<TextSpan> plainSpan_;  // a plain label as one run of its own style
};

}  // namespace vm::render
