// GL names held by GlObject are deleted once, by whoever holds them last: moving one hands it on,
// replacing one deletes the old.

#include <gtest/gtest.h>

#include <utility>

#include "render/GlObject.h"
#include "tests/render/OffscreenFixture.h"

namespace {

class GlObjectTest : public vm::render_test::OffscreenFixture {};

TEST_F(GlObjectTest, ANameIsDeletedOnceByItsLastHolder) {
  StartCapture(16, 16);
  if (IsSkipped() || HasFatalFailure()) return;
  vm::render::GlBuffer first = vm::render::GlBuffer::Make();
  const GLuint name = first.get();
  glBindBuffer(GL_ARRAY_BUFFER, name);  // a name becomes a buffer when first bound
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ASSERT_TRUE(glIsBuffer(name));
  {
    vm::render::GlBuffer moved = std::move(first);
    EXPECT_FALSE(first) << "moved from, it holds nothing";
    EXPECT_EQ(moved.get(), name);
    first.Reset();  // holds nothing: deletes nothing
    EXPECT_TRUE(glIsBuffer(name));
  }
  EXPECT_FALSE(glIsBuffer(name)) << "its last holder went";

  vm::render::GlTexture texture = vm::render::GlTexture::Make();
  const GLuint old = texture.get();
  glBindTexture(GL_TEXTURE_2D, old);
  glBindTexture(GL_TEXTURE_2D, 0);
  texture = vm::render::GlTexture::Make();
  EXPECT_FALSE(glIsTexture(old)) << "replaced, the old name is deleted";
  EXPECT_NE(texture.get(), 0u);
}

}  // namespace
