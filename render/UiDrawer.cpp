#include "render/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/io/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayDrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextLabel.h"

namespace vm::render {
namespace {

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// The sprite's part of its texture as texture coordinates, its bottom left first; texture rows
// run from the top.
void SpriteUv(const Sprite& sprite, Vector2& uv0, Vector2& uv1) {
  const float w = static_cast<float>(sprite.texture->width), h = static_cast<float>(sprite.texture->height);
  uv0 = {sprite.rect.x / w, 1 - sprite.rect.y / h};
  uv1 = {(sprite.rect.x + sprite.rect.width) / w, 1 - (sprite.rect.y + sprite.rect.height) / h};
}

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
  if (!font_.Load(&fontError_)) Log::Warning("labels will not be drawn: " + fontError_);
  return true;
}

void UiDrawer::Draw(Engine& engine) {
  canvases_.clear();
  engine.scene().ForEachLive([this](Component& c) {
    if (auto* canvas = dynamic_cast<const Canvas*>(&c)) canvases_.push_back(canvas);
  });
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  batch_.Begin(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  for (const Canvas* canvas : canvases_) DrawCanvas(*canvas);
  DrawOverlay(engine);
  statsPanel_.Record(engine.frameStats());
  if (showFrameStats) statsPanel_.Draw(batch_, font_, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  batch_.End();
}

void UiDrawer::DrawCanvas(const Canvas& canvas) {
  const SceneObject* parent = canvas.object().parentObject();
  Walk(canvas.object(), parent ? CanvasGroup::For(*parent) : CanvasGroup::Combined{}, canvas.scaleFactor());
}

void UiDrawer::Walk(const SceneObject& object, CanvasGroup::Combined above, float scale) {
  const CanvasGroup::Combined here = CanvasGroup::Apply(object, above);
  if (here.alpha <= 0) return;
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) DrawImage(*image, here.alpha);
    else if (auto* label = dynamic_cast<const TextLabel*>(c.get())) DrawLabel(*label, here.alpha, scale);
  }
  for (int i = 0, n = object.childCount(); i < n; ++i) {
    const SceneObject& child = object.childObject(i);
    // A canvas below is a layer of its own, drawn in its sorting order.
    if (child.activeInHierarchy() && !child.GetComponent<Canvas>()) Walk(child, here, scale);
  }
}

void UiDrawer::DrawImage(const Image& image, float alpha) {
  Rect r = RectTransform::ScreenAreaOf(image.object());
  const Color c = Faded(image.color, alpha);
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  Vector2 uv0{0, 1}, uv1{1, 0};
  const Sprite* sprite = image.sprite && image.sprite->texture ? image.sprite.get() : nullptr;
  if (sprite) {
    SpriteUv(*sprite, uv0, uv1);
    if (image.preserveAspect && sprite->rect.height > 0) r = FitAspect(r, sprite->rect.width / sprite->rect.height);
  }
  batch_.SetTexture(sprite ? textures_.Get(sprite->texture.get()) : 0);
  if (image.type != ImageType::Filled) return batch_.Quad(r, uv0, uv1, c);
  const float fill = image.fillAmount;
  if (fill <= 0) return;
  if (image.fillMethod == FillMethod::Horizontal) {
    r.width *= fill;
    uv1.x = uv0.x + (uv1.x - uv0.x) * fill;
  } else if (image.fillMethod == FillMethod::Vertical) {
    r.height *= fill;
    uv1.y = uv0.y + (uv1.y - uv0.y) * fill;
  } else {
    return DrawRadial(r, fill, c);
  }
  batch_.Quad(r, uv0, uv1, c);
}

void UiDrawer::DrawRadial(const Rect& r, float fill, const Color& c) {
  // Clockwise from the top, as reload rings run; each step's corner lies on the rectangle's edge.
  const Vector2 centre = r.center(), half{r.width * 0.5f, r.height * 0.5f};
  const auto edge = [&](float turn) {
    const Vector2 d{std::sin(turn * 6.2831853f), std::cos(turn * 6.2831853f)};
    const float t = std::min(std::abs(d.x) > 1e-6f ? 1 / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? 1 / std::abs(d.y) : 1e9f);
    return centre + Vector2{d.x * half.x, d.y * half.y} * t;
  };
  const int steps = std::max(1, static_cast<int>(std::ceil(fill * 64)));
  const Vector2 uv{0.5f, 0.5f};
  for (int i = 0; i < steps; ++i) {
    const Vector2 p[3] = {centre, edge(fill * static_cast<float>(i) / steps), edge(fill * static_cast<float>(i + 1) / steps)};
    batch_.Triangle(p, {uv, uv, uv}, c);
  }
}

void UiDrawer::DrawLabel(const TextLabel& label, float alpha, float scale) {
  if (!font_.loaded() || label.text.empty()) return;
  const auto* rich = dynamic_cast<const RichTextLabel*>(&label);
  const std::string& text = rich ? rich->plainText() : label.text;
  const std::vector<TextSpan>& spans = rich ? rich->spans() : plainSpan_;
  if (!rich) plainSpan_.assign(1, TextSpan{0, text.size(), {}});
  const Rect r = RectTransform::ScreenAreaOf(label.object());
  const float pixels = static_cast<float>(label.fontSize) * scale;
  lines_.clear();
  for (std::size_t from = 0, to; from <= text.size(); from = to + 1) {
    to = std::min(text.find('\n', from), text.size());
    lines_.push_back(std::string_view(text).substr(from, to - from));
  }
  const float lineHeight = font_.LineHeight(pixels);
  const float block = lineHeight * static_cast<float>(lines_.size());
  float top = r.y + r.height - (r.height - block) * (1 - VerticalFraction(label.alignment));
  const Run base{pixels, scale, Faded(label.color, alpha), alpha};
  for (std::string_view line : lines_) {
    const std::size_t offset = static_cast<std::size_t>(line.data() - text.data());
    const float width = DrawRuns(line, offset, spans, base, 0, 0, false);
    const float x = r.x + (r.width - width) * HorizontalFraction(label.alignment);
    DrawRuns(line, offset, spans, base, x, top - font_.Ascent(pixels), true);
    top -= lineHeight;
  }
}

// The parts of one line in their runs' sizes and colours, on one baseline; returns the width.
// Bold is drawn twice a pixel apart, as the atlas holds one weight.
float UiDrawer::DrawRuns(std::string_view line, std::size_t offset, const std::vector<TextSpan>& spans, const Run& base,
                         float x, float baseline, bool draw) {
  const float start = x;
  for (const TextSpan& span : spans) {
    const std::size_t from = std::max(span.start, offset), to = std::min(span.start + span.length, offset + line.size());
    if (from >= to) continue;
    const std::string_view part = line.substr(from - offset, to - from);
    const float pixels = span.style.size > 0 ? static_cast<float>(span.style.size) * base.scale : base.pixels;
    const Color c = span.style.hasColor ? Faded(span.style.color, base.alpha) : base.color;
    if (!draw) {
      x += font_.LineWidth(part, pixels);
      continue;
    }
    if (span.style.bold) font_.DrawLine(batch_, part, x + 1, baseline, pixels, c);
    x = font_.DrawLine(batch_, part, x, baseline, pixels, c);
  }
  return x - start;
}

void UiDrawer::DrawOverlay(Engine& engine) {
  auto* list = engine.FindModule<OverlayDrawList>();
  if (!list) return;
  list->SortForDrawing();
  for (const OverlayItem& item : list->items()) {
    batch_.SetTexture(textures_.Get(item.texture));
    batch_.Quad(item.screenRect, {0, 1}, {1, 0}, item.tint);
  }
}

}  // namespace vm::render
