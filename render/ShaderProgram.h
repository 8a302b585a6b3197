#pragma once
// ShaderProgram: a vertex and fragment shader linked together, with its uniforms by name.

#include <string>

namespace vm::render {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's log in error.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const;
  int Uniform(const char* name) const;

 private:
  unsigned program_ = 0;
};

}  // namespace vm::render
