#pragma once
// UiDrawer: the canvases in rising sorting order, each object's images and labels in hierarchy
// order (children over parents), faded by their canvas groups, then the keyboard's focus frame, then the immediate-mode overlay
// over everything, and the frame-time overlay when shown. Positions come from the UI model in screen pixels, so any framebuffer size
// shows the same layout.

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "render/FrameStatsPanel.h"
#include "render/LabelDrawer.h"
#include "render/QuadBatch.h"
#include "render/TextureCache.h"

namespace vm {
class Canvas;
class Engine;
class Image;
class SceneObject;
class SoftEdges;
}  // namespace vm

namespace vm::render {

class UiDrawer {
 public:
  // The font is optional: without one, labels are skipped and the reason is in fontError().
  bool Init(std::string* error);
  void Draw(Engine& engine);
  int drawCalls() const { return batch_.drawCalls(); }
  const std::string& fontError() const { return labels_.fontError(); }
  bool showFrameStats = false;  // the frame-time overlay, over everything else

 private:
  void DrawCanvas(const Canvas& canvas);
  void Walk(const SceneObject& object, CanvasGroup::Combined above, float scale);
  void DrawImage(const Image& image, float alpha, float scale);
  void DrawRadial(const Rect& r, Vector2 uv0, Vector2 uv1, float fill, const Color& c);
  void DrawSoft(const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c, const SoftEdges& edges, float scale);
  void DrawFocus(Engine& engine);
  void DrawOverlay(Engine& engine);
  void NoteDrawn(const Rect& r);

  QuadBatch batch_;
  TextureCache textures_;
  LabelDrawer labels_;
  FrameStatsPanel statsPanel_;
  std::vector<const Canvas*> canvases_;
  std::vector<Rect> drawnAreas_;  // this frame's images and labels short of full-screen, kept clear by the frame-time overlay
};

}  // namespace vm::render
