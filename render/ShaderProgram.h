#pragma once
// ShaderProgram: a vertex and fragment shader linked together. The uniforms it is built with are
// looked up once, when it links, and set by their place in that list afterwards.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace vm::render {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's log in error, or naming a uniform the program lacks (a
  // misspelt name, or one the compiler dropped as unused).
  bool Build(const char* vertexSource, const char* fragmentSource, std::span<const char* const> uniforms,
             std::string* error);
  void Use() const;
  // The location of the uniform at this place in the list given to Build.
  int Location(std::size_t uniform) const { return locations_[uniform]; }

 private:
  bool FindUniforms(std::span<const char* const> uniforms, std::string* error);

  unsigned program_ = 0;
  std::vector<int> locations_;
};

}  // namespace vm::render
