// A linked GLSL program and its active uniforms, found by the same name hash as
// material properties (Shader::PropertyToID), so a property finds its uniform directly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/material.h"

namespace engine::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure logs the compiler's message with `name` and
  // returns false (the program then draws nothing). `defines` ("#define X\n" lines)
  // go after each stage's #version line: one source serves specialised programs.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string_view defines = {});
  bool valid() const { return program_ != 0; }
  void Use() const { glUseProgram(program_); }

  // -1 when the program has no such active uniform.
  GLint Location(int id) const;
  GLint Location(std::string_view name) const { return Location(Shader::PropertyToID(name)); }

  // Writes a material property to its uniform, converting to the uniform's type (a
  // float property sets x of a vector; a vector sets a float from x). Unknown: ignored.
  void Apply(const MaterialProperty& property) const;

 private:
  struct Uniform {
    int id;
    GLint location;
    GLenum type;
  };
  const Uniform* Find(int id) const;
  GLuint program_ = 0;
  std::vector<Uniform> uniforms_;
};

}  // namespace engine::gl
