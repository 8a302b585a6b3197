#pragma once
// FontAtlas: one TrueType face baked once into a texture of glyphs (Latin-1), and lines of text laid
// out and drawn from it at any pixel size. Without a font file every label is simply not drawn.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "render/GlObject.h"

namespace vm::render {

class QuadBatch;

class FontAtlas {
 public:
  static constexpr float kBakePixels = 40;
  static constexpr std::string_view kRegularFile = "DejaVuSans.ttf";
  static constexpr std::string_view kBoldFile = "DejaVuSans-Bold.ttf";

  FontAtlas() = default;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The named file from content/fonts/ if it is there, else from the system's DejaVu folder.
  bool Load(std::string_view fileName, std::string* error);
  bool LoadFile(const std::string& path, std::string* error);
  bool loaded() const { return static_cast<bool>(texture_); }
  unsigned texture() const { return texture_.get(); }

  float LineWidth(std::string_view utf8, float pixels) const;
  float Ascent(float pixels) const { return ascent_ * pixels / kBakePixels; }
  float LineHeight(float pixels) const { return lineHeight_ * pixels / kBakePixels; }
  // One line, its baseline at y (screen pixels, y up); returns the pen's x after it.
  float DrawLine(QuadBatch& batch, std::string_view utf8, float x, float baselineY, float pixels, const Color& c) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // in the atlas, pixels from its top left
    float xoff, yoff, advance;
  };
  const Glyph& GlyphFor(char32_t code) const;

  std::vector<Glyph> glyphs_;
  GlTexture texture_;
  float ascent_ = 0;
  float lineHeight_ = 0;
};

// The next code point of UTF-8 text from `at`, which it moves on; '?' for a bad sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace vm::render
