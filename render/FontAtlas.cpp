/*
 * Bakes one TrueType face into a single alpha texture, then measures and draws UTF-8 lines from
 * it. Load picks the file and LoadFile bakes it; LineWidth and DrawLine walk the text through
 * NextCodePoint and GlyphFor, scaling the baked metrics by pixels / kBakePixels.
 */
#include "render/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/Gl.h"
#include "render/QuadBatch.h"
#include "render/TextureCache.h"

namespace vm::render {
namespace {

constexpr int kFirst = 32;
constexpr int kCount = 224;  // to U+00FF
constexpr int kAtlasSize = 512;

}  // namespace

// Needs at < text.size(), as the lead byte is read unchecked; at moves forward on each call, so
// callers' loops end.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  // Bytes C3 A9: one extra byte, mask 0x1F leaves 3, then 3 << 6 | 0x29 gives U+00E9. A stray
  // continuation byte gives -1.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'?';
  char32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i, ++at) {
    // The offending byte is not consumed, so the next call starts decoding at it.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return U'?';
    code = (code << 6) | (byte(at) & 0x3F);
  }
  return code;
}

bool FontAtlas::Load(std::string_view fileName, std::string* error) {
  const std::filesystem::path candidates[] = {
      std::filesystem::path(VAULTMIRE_CONTENT_DIR) / "fonts" / fileName,
      std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName,
  };
  // The first file that exists decides: if it fails to load, the next candidate is not tried.
  for (const auto& path : candidates)
    if (std::filesystem::exists(path)) return LoadFile(path.string(), error);
  if (error) *error = "no font: " + std::string(fileName) + " is neither in content/fonts/ nor among the system's DejaVu fonts";
  return false;
}

bool FontAtlas::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // A file that could not be opened also reads as empty and ends here.
  if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
    if (error) *error = "not a TrueType font: " + path;
    return false;
  }
  std::vector<unsigned char> alpha(kAtlasSize * kAtlasSize);
  stbtt_bakedchar baked[kCount];
  // A face too wide for the atlas would lose its last glyphs; better no text than missing letters.
  if (stbtt_BakeFontBitmap(file.data(), 0, kBakePixels, alpha.data(), kAtlasSize, kAtlasSize, kFirst, kCount, baked) <= 0) {
    if (error) *error = "the glyphs of " + path + " do not fit the atlas";
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  // Members change only from here on, so the failures above leave an earlier font intact.
  ascent_ = static_cast<float>(ascent) * scale;
  // Descent is negative below the baseline, so subtracting it adds its depth.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
  glyphs_.clear();
  for (const stbtt_bakedchar& b : baked)
    glyphs_.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                       static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
  texture_.Reset();  // freed first: a reload never holds both atlases at once
  texture_ = TextureCache::Upload(kAtlasSize, kAtlasSize, alpha.data(), true);
  return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t code) const {
  // Control characters, newlines included, also become '?', which keeps the index within the baked
  // range.
  if (code < kFirst || code >= kFirst + kCount) code = U'?';
  return glyphs_[code - kFirst];
}

float FontAtlas::LineWidth(std::string_view utf8, float pixels) const {
  if (!loaded()) return 0;
  float width = 0;
  for (std::size_t at = 0; at < utf8.size();) width += GlyphFor(NextCodePoint(utf8, at)).advance;
  return width * pixels / kBakePixels;
}

float FontAtlas::DrawLine(QuadBatch& batch, std::string_view utf8, float x, float baselineY, float pixels,
                          const Color& c) const {
  if (!loaded()) return x;
  const float s = pixels / kBakePixels;
  const float atlas = static_cast<float>(kAtlasSize);
  batch.SetTexture(texture_.get());
  for (std::size_t at = 0; at < utf8.size();) {
    const Glyph& g = GlyphFor(NextCodePoint(utf8, at));
    // Glyph offsets run down from the baseline; the screen runs up.
    const float left = x + g.xoff * s, top = baselineY - g.yoff * s;
    const float w = (g.x1 - g.x0) * s, h = (g.y1 - g.y0) * s;
    // A space has no ink: no quad, but the pen still advances.
    if (w > 0 && h > 0)
      batch.Quad({left, top - h, w, h}, {g.x0 / atlas, g.y1 / atlas}, {g.x1 / atlas, g.y0 / atlas}, c);
    x += g.advance * s;
  }
  // Where the pen stopped, so a caller can continue the line from there.
  return x;
}

}  // namespace vm::render
