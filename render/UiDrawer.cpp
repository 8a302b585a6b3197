/*
 * Walks the UI tree once a frame and turns it into textured quads and triangles in a single batch.
 * Draw settles pending layouts, sorts the canvases, walks each one and then adds the focus frame,
 * the overlay items and the statistics panel, so later steps cover earlier ones. Opacity from
 * canvas groups is carried down the walk and multiplied into each colour. The walk also fills
 * drawnAreas_, which the statistics panel reads, so the panel has to come after the canvases.
 */
#include "render/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render-model/Drawables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/OverlayDrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SoftEdges.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiFocus.h"

namespace vm::render {
namespace {

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// The sprite's part of its texture as texture coordinates, its bottom left first; texture rows
// run from the top.
void SpriteUv(const Sprite& sprite, Vector2& uv0, Vector2& uv1) {
  // On a 256 x 128 texture, a 64 x 32 sprite at (64, 32) gives uv0 (0.25, 0.75) and uv1 (0.5,
  // 0.5): v falls as the sprite's y rises.
  const float w = static_cast<float>(sprite.texture->width), h = static_cast<float>(sprite.texture->height);
  uv0 = {sprite.rect.x / w, 1 - sprite.rect.y / h};
  uv1 = {(sprite.rect.x + sprite.rect.width) / w, 1 - (sprite.rect.y + sprite.rect.height) / h};
}

// The largest rectangle of this aspect centred in r. For 200 x 100, aspect 1 gives 100 x 100 moved
// right by 50, and aspect 4 gives 200 x 50 moved up by 25. An aspect or height of zero or less
// returns r as it is, which avoids dividing by zero.
Rect FitAspect(const Rect& r, float aspect) {
  if (aspect <= 0 || r.height <= 0) return r;
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

}  // namespace

bool UiDrawer::Init(std::string* error) {
  if (!batch_.Init(error)) return false;
  labels_.Load();
  return true;
}

void UiDrawer::Draw(Engine& engine) {
  // Groups not yet through a frame may have seen their children change since they laid out.
  if (auto* layouts = engine.FindModule<LayoutQueue>()) layouts->Flush();
  canvases_.clear();
  drawnAreas_.clear();
  if (auto* drawables = engine.FindModule<Drawables>())
    drawables->canvases.ForEach([this](const Canvas& canvas) { canvases_.push_back(&canvas); });
  // Stable, so canvases of equal order keep the order in which Drawables lists them instead of
  // swapping between frames.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  batch_.Begin(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  for (const Canvas* canvas : canvases_) DrawCanvas(*canvas);
  DrawFocus(engine);
  DrawOverlay(engine);
  // Recorded even while the panel is hidden.
  statsPanel_.Record(engine.frameStats());
  if (showFrameStats)
    statsPanel_.Draw(batch_, labels_.regular(), static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                     drawnAreas_);
  batch_.End();
}

void UiDrawer::DrawCanvas(const Canvas& canvas) {
  const SceneObject* parent = canvas.object().parentObject();
  // Walk applies the canvas object's own group, so the starting value comes from its parent;
  // starting from the object itself would count that group twice. A nested canvas gets its
  // ancestors' fading this way, since the walk from above stops at it.
  Walk(canvas.object(), parent ? CanvasGroup::For(*parent) : CanvasGroup::Combined{}, canvas.scaleFactor());
}

void UiDrawer::Walk(const SceneObject& object, CanvasGroup::Combined above, float scale) {
  const CanvasGroup::Combined here = CanvasGroup::Apply(object, above);
  // Nothing visible is left, so the children are skipped along with the object.
  if (here.alpha <= 0) return;
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) DrawImage(*image, here.alpha, scale);
    else if (auto* label = dynamic_cast<const TextLabel*>(c.get())) {
      labels_.Draw(batch_, *label, here.alpha, scale);
      // An empty label covers nothing, so it reserves no area.
      if (!label->text.empty()) NoteDrawn(RectTransform::ScreenAreaOf(label->object()));
    }
  }
  for (int i = 0, n = object.childCount(); i < n; ++i) {
    const SceneObject& child = object.childObject(i);
    // A canvas below is a layer of its own, drawn in its sorting order.
    if (child.activeInHierarchy() && !child.GetComponent<Canvas>()) Walk(child, here, scale);
  }
}

void UiDrawer::DrawImage(const Image& image, float alpha, float scale) {
  // Draws one image in screen pixels. The steps narrow r and the texture coordinates together:
  // first the sprite's part, then its aspect, then the fill, so a partly filled image is cropped
  // rather than squeezed. Soft edges apply to unfilled types only.
  Rect r = RectTransform::ScreenAreaOf(image.object());
  const Color c = Faded(image.color, alpha);
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  // Noted before the aspect fit and the fill, so the image's whole rectangle counts as taken.
  NoteDrawn(r);
  // The whole texture by default: v is 1 at the bottom because the first row uploaded is the top
  // one.
  Vector2 uv0{0, 1}, uv1{1, 0};
  const Sprite* sprite = image.sprite && image.sprite->texture ? image.sprite.get() : nullptr;
  if (sprite) {
    SpriteUv(*sprite, uv0, uv1);
    if (image.preserveAspect && sprite->rect.height > 0) r = FitAspect(r, sprite->rect.width / sprite->rect.height);
  }
  // Texture 0 stands for no sprite, leaving the image's plain colour.
  batch_.SetTexture(sprite ? textures_.Get(sprite->texture.get()) : 0);
  if (image.type != ImageType::Filled) {
    if (const SoftEdges* soft = image.object().GetComponent<SoftEdges>(); soft && soft->isActiveAndEnabled())
      return DrawSoft(r, uv0, uv1, c, *soft, scale);
    return batch_.Quad(r, uv0, uv1, c);
  }
  const float fill = image.fillAmount;
  if (fill <= 0) return;
  if (image.fillMethod == FillMethod::Horizontal) {
    r.width *= fill;
    // With u from 0 to 1 and a fill of 0.25, the quad keeps a quarter of its width and u ends at
    // 0.25. Vertical does the same from the bottom up.
    uv1.x = uv0.x + (uv1.x - uv0.x) * fill;
  } else if (image.fillMethod == FillMethod::Vertical) {
    r.height *= fill;
    uv1.y = uv0.y + (uv1.y - uv0.y) * fill;
  } else {
    return DrawRadial(r, uv0, uv1, fill, c);
  }
  batch_.Quad(r, uv0, uv1, c);
}

void UiDrawer::DrawRadial(const Rect& r, Vector2 uv0, Vector2 uv1, float fill, const Color& c) {
  // Clockwise from the top, as reload rings run; each step's corner lies on the rectangle's edge.
  const Vector2 centre = r.center(), half{r.width * 0.5f, r.height * 0.5f};
  // Turn 0 points up and 0.25 points right. Dividing by the larger component of the direction
  // stretches it to the edge of a unit square, and half scales that to the rectangle: at 0.125
  // both components are about 0.707, t is about 1.414 and the point is the top right corner. The
  // 1e-6 tests avoid dividing by zero along the axes.
  const auto edge = [&](float turn) {
    const Vector2 d{std::sin(turn * 6.2831853f), std::cos(turn * 6.2831853f)};
    const float t = std::min(std::abs(d.x) > 1e-6f ? 1 / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? 1 / std::abs(d.y) : 1e9f);
    return centre + Vector2{d.x * half.x, d.y * half.y} * t;
  };
  // A sprite shows through the pie where it lies (a ring fills round), so each corner samples its own place.
  const auto uvAt = [&](Vector2 p) {
    return Vector2{uv0.x + (uv1.x - uv0.x) * (p.x - r.x) / r.width, uv0.y + (uv1.y - uv0.y) * (p.y - r.y) / r.height};
  };
  // Up to 64 slices for a full turn, each at most 1/64 of it: a fill of 0.3 gives 19.2, rounded up
  // to 20.
  const int steps = std::max(1, static_cast<int>(std::ceil(fill * 64)));
  for (int i = 0; i < steps; ++i) {
    // Each slice starts at the very turn where the last one ended, so no gap opens between them.
    const Vector2 p[3] = {centre, edge(fill * static_cast<float>(i) / steps), edge(fill * static_cast<float>(i + 1) / steps)};
    batch_.Triangle(p, {uvAt(p[0]), uvAt(p[1]), uvAt(p[2])}, c);
  }
}

// A bright frame just outside the focused button, as thick as a thumb-sized button's border.
void UiDrawer::DrawFocus(Engine& engine) {
  const auto* focus = engine.FindModule<UiFocus>();
  if (!focus || !focus->shown()) return;
  // A 180th of the screen's shorter side, but at least 3 pixels: 1080 gives 6, while 360 would
  // give 2 and is raised to 3.
  const float thickness = std::max(3.0f, std::round(static_cast<float>(std::min(Screen::width(), Screen::height())) / 180));
  const Rect r = focus->focusedRect();
  const Rect outer{r.x - thickness, r.y - thickness, r.width + 2 * thickness, r.height + 2 * thickness};
  const Color colour{1.0f, 0.85f, 0.2f, 1.0f};
  batch_.SetTexture(0);
  // The bottom and top bars span the outer width and the side bars only the button's height, so
  // the corners are covered once.
  batch_.Quad({outer.x, outer.y, outer.width, thickness}, {0, 1}, {1, 0}, colour);
  batch_.Quad({outer.x, r.y + r.height, outer.width, thickness}, {0, 1}, {1, 0}, colour);
  batch_.Quad({outer.x, r.y, thickness, r.height}, {0, 1}, {1, 0}, colour);
  batch_.Quad({r.x + r.width, r.y, thickness, r.height}, {0, 1}, {1, 0}, colour);
}

// A 3 x 3 grid: the middle at full colour, each faded band going clear toward its edge.
void UiDrawer::DrawSoft(const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c, const SoftEdges& edges, float scale) {
  // The left band is served first and the right one gets what remains: in a width of 100, bands of
  // 80 and 50 become 80 and 20. The grid lines therefore never cross, and bottom and top share the
  // height likewise.
  const float left = std::clamp(edges.left * scale, 0.0f, r.width), right = std::clamp(edges.right * scale, 0.0f, r.width - left);
  const float bottom = std::clamp(edges.bottom * scale, 0.0f, r.height);
  const float top = std::clamp(edges.top * scale, 0.0f, r.height - bottom);
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
  // Only an outer line with a band of its own goes clear; a side without one keeps full colour
  // right to its edge.
  const bool clearX[4] = {left > 0, false, false, right > 0}, clearY[4] = {bottom > 0, false, false, top > 0};
  // Gives grid point (i, j) its place, the texture coordinate found there and its colour. A corner
  // point is clear if either of its sides fades.
  const auto corner = [&](int i, int j, Vector2& p, Vector2& uv, Color& colour) {
    p = {xs[i], ys[j]};
    uv = {uv0.x + (uv1.x - uv0.x) * (p.x - r.x) / r.width, uv0.y + (uv1.y - uv0.y) * (p.y - r.y) / r.height};
    colour = c;
    if (clearX[i] || clearY[j]) colour.a = 0;
  };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vector2 p[4], uv[4];
      Color colour[4];
      corner(i, j, p[0], uv[0], colour[0]);
      corner(i, j + 1, p[1], uv[1], colour[1]);
      corner(i + 1, j + 1, p[2], uv[2], colour[2]);
      corner(i + 1, j, p[3], uv[3], colour[3]);
      if (p[2].x <= p[0].x || p[2].y <= p[0].y) continue;  // a band of no width
      batch_.Triangle({p[0], p[1], p[2]}, {uv[0], uv[1], uv[2]}, {colour[0], colour[1], colour[2]});
      batch_.Triangle({p[0], p[2], p[3]}, {uv[0], uv[2], uv[3]}, {colour[0], colour[2], colour[3]});
    }
}

// Panels and screen-wide washes are under everything; what is smaller is a control or a read-out.
void UiDrawer::NoteDrawn(const Rect& r) {
  // Areas under a quarter of the screen are kept: at 1920 x 1080 that means fewer than 518400
  // pixels, so 960 x 540 is just too large.
  if (r.width * r.height < 0.25f * static_cast<float>(Screen::width()) * static_cast<float>(Screen::height()))
    drawnAreas_.push_back(r);
}

void UiDrawer::DrawOverlay(Engine& engine) {
  auto* list = engine.FindModule<OverlayDrawList>();
  if (!list) return;
  // Items are drawn in list order, so the sort has to come before the loop; later items cover
  // earlier ones.
  list->SortForDrawing();
  for (const OverlayItem& item : list->items()) {
    // An item without a texture gets 0 from the cache, just as an image without a sprite does.
    batch_.SetTexture(textures_.Get(item.texture));
    batch_.Quad(item.screenRect, {0, 1}, {1, 0}, item.tint);
  }
}

}  // namespace vm::render
