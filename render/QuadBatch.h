#pragma once
// QuadBatch: textured, tinted triangles in screen pixels (y up from the bottom left), gathered and
// sent in as few draws as the texture changes allow. The UI and the overlay draw through it.

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"
#include "render/GlObject.h"
#include "render/ShaderProgram.h"

namespace vm::render {

class QuadBatch {
 public:
  QuadBatch() = default;
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  bool Init(std::string* error);
  // The screen the pixel positions refer to; the bound viewport may be any size.
  void Begin(float screenWidth, float screenHeight);
  void SetTexture(unsigned texture);  // 0: plain colour
  // uv0 at the rectangle's bottom left, uv1 at its top right.
  void Quad(const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c);
  void Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const Color& c);
  void Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const Color (&c)[3]);  // blended between corners
  void End();
  int drawCalls() const { return drawCalls_; }

 private:
  void Vertex(Vector2 p, Vector2 uv, const Color& c);
  void Flush();

  ShaderProgram shader_;
  GlVertexArray array_;
  GlBuffer buffer_;
  GlTexture white_;
  unsigned texture_ = 0;  // what the gathered triangles are drawn with
  std::vector<float> vertices_;
  int drawCalls_ = 0;
};

}  // namespace vm::render
