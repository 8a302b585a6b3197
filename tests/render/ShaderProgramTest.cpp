// Shader programs find the uniforms they are built with once, when they link: a misspelt name or
// one the compiler dropped fails the build and says which, instead of a uniform that is silently
// never set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ShaderProgram.h"
#include "tests/render/OffscreenFixture.h"

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
uniform vec2 uOffset;
void main() { gl_Position = vec4(aPosition + uOffset, 0.0, 1.0); }
)";

const char* kFragment = R"(#version 330 core
uniform vec4 uTint;
uniform vec4 uUnused;
out vec4 fragColour;
void main() { fragColour = uTint; }
)";

class ShaderProgramTest : public vm::render_test::OffscreenFixture {};

TEST_F(ShaderProgramTest, BuildFindsEachNamedUniformOrNamesTheOneItLacks) {
  StartCapture(16, 16);
  if (IsSkipped() || HasFatalFailure()) return;
  struct Case {
    std::vector<const char*> uniforms;
    const char* missing;  // nullptr: the build succeeds
  };
  const Case cases[] = {
      {{"uOffset", "uTint"}, nullptr},
      {{"uTint", "uOffset"}, nullptr},
      {{}, nullptr},
      {{"uOffset", "uTnit"}, "uTnit"},
      {{"uUnused"}, "uUnused"},  // declared but unused, so dropped by the compiler
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uniforms.empty() ? "none" : c.uniforms.back());
    vm::render::ShaderProgram program;
    std::string error;
    const bool built = program.Build(kVertex, kFragment, c.uniforms, &error);
    if (c.missing) {
      EXPECT_FALSE(built);
      EXPECT_NE(error.find(c.missing), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(built) << error;
    for (std::size_t i = 0; i < c.uniforms.size(); ++i) EXPECT_GE(program.Location(i), 0) << c.uniforms[i];
    if (c.uniforms.size() == 2) {
      EXPECT_NE(program.Location(0), program.Location(1));
    }
  }
}

}  // namespace
