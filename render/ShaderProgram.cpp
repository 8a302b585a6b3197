/*
 * Compiles a vertex and a fragment source, links them into one program and resolves its uniform
 * locations, reporting failure through a bool and an optional error string. Build must succeed
 * before Use or Location is called, because Location indexes the list that Build fills. The two
 * shader objects are let go inside Build; the linked program lives until the destructor.
 */
#include "render/ShaderProgram.h"

#include <vector>

#include "render/Gl.h"

namespace vm::render {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the closing zero in the length and gives 0 when there is no log, so the extra byte
  // keeps an empty log a valid string.
  std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum kind, const char* source, std::string* error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  if (error) *error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::span<const char* const> uniforms,
                          std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
  // A failed vertex shader skips the fragment one, so error holds the first failure's message.
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok && FindUniforms(uniforms, error)) return true;
  // A missing uniform also gets this far, with its message already written by FindUniforms.
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link: ") + log;
  }
  glDeleteProgram(program_);
  program_ = 0;
  return false;
}

bool ShaderProgram::FindUniforms(std::span<const char* const> uniforms, std::string* error) {
  locations_.clear();
  for (const char* name : uniforms) {
    locations_.push_back(glGetUniformLocation(program_, name));
    // GL gives -1 for a name that is not active and silently ignores values set there, so it is
    // caught here.
    if (locations_.back() >= 0) continue;
    if (error) *error = std::string("shader link: no active uniform ") + name;
    locations_.clear();
    return false;
  }
  return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

}  // namespace vm::render
