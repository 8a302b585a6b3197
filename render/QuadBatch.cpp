/*
 * Collects triangles as loose vertices on the CPU and draws them with one shader that multiplies a
 * texture by the vertex colour. A frame runs Begin, then any mix of SetTexture, Quad and Triangle,
 * then End. The gathered vertices share one texture, so changing it flushes them first, which also
 * keeps the drawing in call order.
 */
#include "render/QuadBatch.h"

#include "render/Gl.h"

namespace vm::render {
namespace {

// Two floats of position, two of texture coordinates and four of colour, 32 bytes a vertex; Vertex
// and the attribute offsets in Init must agree with it.
constexpr int kVertexFloats = 8;

// Pixels become clip space here: x = 480 on a screen 1920 wide gives 480 / 1920 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
)";

// The uniforms, in the order Build is given their names.
enum Uniform : std::size_t { kScreen, kTexture };
constexpr const char* kUniforms[] = {"uScreen", "uTexture"};

}  // namespace

bool QuadBatch::Init(std::string* error) {
  if (!shader_.Build(kVertex, kFragment, kUniforms, error)) return false;
  array_ = GlVertexArray::Make();
  glBindVertexArray(array_.get());
  buffer_ = GlBuffer::Make();
  // glVertexAttribPointer records the buffer bound at the time, so this binding must precede the
  // attribute setup.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  const GLsizei stride = kVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = GlTexture::Make();
  glBindTexture(GL_TEXTURE_2D, white_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter wants mipmaps, and without them the texture would be incomplete;
  // this one has a single level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void QuadBatch::Begin(float screenWidth, float screenHeight) {
  drawCalls_ = 0;
  vertices_.clear();
  texture_ = white_.get();
  shader_.Use();
  glUniform2f(shader_.Location(kScreen), screenWidth, screenHeight);
  glUniform1i(shader_.Location(kTexture), 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends over what is there; coverage adds up, so an opaque frame stays opaque where
  // translucent UI is drawn (a capture would otherwise come out see-through there).
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void QuadBatch::SetTexture(unsigned texture) {
  // Zero becomes the white texture before the comparison, so repeated plain colour does not split
  // the batch.
  if (texture == 0) texture = white_.get();
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void QuadBatch::Vertex(Vector2 p, Vector2 uv, const Color& c) {
  vertices_.insert(vertices_.end(), {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void QuadBatch::Quad(const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c) {
  const Vector2 a{r.x, r.y}, b{r.x, r.y + r.height}, d{r.x + r.width, r.y + r.height}, e{r.x + r.width, r.y};
  Vertex(a, uv0, c);
  Vertex(b, {uv0.x, uv1.y}, c);
  Vertex(d, uv1, c);
  Vertex(a, uv0, c);
  Vertex(d, uv1, c);
  Vertex(e, {uv1.x, uv0.y}, c);
}

void QuadBatch::Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const Color& c) {
  for (int i = 0; i < 3; ++i) Vertex(p[i], uv[i], c);
}

void QuadBatch::Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const Color (&c)[3]) {
  for (int i = 0; i < 3; ++i) Vertex(p[i], uv[i], c[i]);
}

// Replaces the buffer's whole contents and draws them: one quad is 48 floats, so 6 vertices. The
// texture goes to unit 0, which Begin made active.
void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kVertexFloats));
  vertices_.clear();
  ++drawCalls_;
}

void QuadBatch::End() {
  // Sends the triangles gathered since the last texture change, which nothing else would draw.
  Flush();
  glBindVertexArray(0);
}

}  // namespace vm::render
