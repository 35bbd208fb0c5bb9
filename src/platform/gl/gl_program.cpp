// Program compilation, linking and uniform lookup.
#include "platform/gl/gl_program.h"

#include <cstring>

#include "platform/log.h"

namespace engine::gl {

namespace {

// Compiles and links shader pairs, then indexes the active uniforms by hashed name. Build calls
// Compile for each stage, which logs a failure and returns 0, and stores the program only after a
// successful link. It then fills uniforms_, which Location and Apply search through Find. Apply
// writes to the program in use, so Use must come first.
GLuint Compile(std::string_view name, GLenum stage, const char* source, std::string_view defines) {
  const GLuint shader = glCreateShader(stage);
  // The #version line must come first: the defines follow it.
  const char* firstLine = std::strchr(source, '\n');
  // A source "A\nB" with defines "D\n" becomes "A\nD\nB"; a source without a newline is compiled
  // as it stands.
  const std::string text = defines.empty() || firstLine == nullptr
                               ? std::string(source)
                               : std::string(source, firstLine + 1) + std::string(defines) + (firstLine + 1);
  const char* sourceText = text.c_str();
  glShaderSource(shader, 1, &sourceText, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the terminator; at least one character is kept so an empty log
  // still gives a valid string.
  std::string message(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, message.data());
  Log::Error("[Renderer]: " + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
             " shader does not compile: " + message.c_str());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string_view defines) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
  // Both stages compile before either result is tested, so errors in both are logged in one run.
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string message(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, message.data());
    Log::Error("[Renderer]: " + std::string(name) + " program does not link: " + message.c_str());
    glDeleteProgram(program);
    return false;
  }
  // Until this point program_ is unchanged, so after a failed first Build valid() is false.
  program_ = program;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  char buffer[128];
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type, buffer);
    std::string_view uniformName(buffer, static_cast<std::size_t>(length));
    // GL reports an array as "name[0]"; dropping the suffix lets it be found as "name", which also
    // gives the first element's location.
    if (uniformName.size() > 3 && uniformName.substr(uniformName.size() - 3) == "[0]")
      uniformName.remove_suffix(3);
    // The copy supplies a terminator, since the shortened view still has "[0]" behind it in the
    // buffer.
    const GLint location = glGetUniformLocation(program, std::string(uniformName).c_str());
    uniforms_.push_back({Shader::PropertyToID(uniformName), location, type});
  }
  return true;
}

const GlProgram::Uniform* GlProgram::Find(int id) const {
  for (const Uniform& u : uniforms_)
    if (u.id == id) return &u;
  return nullptr;
}

GLint GlProgram::Location(int id) const {
  const Uniform* u = Find(id);
  // GL silently ignores uniform writes to location -1, so callers can pass the result on
  // unchecked.
  return u != nullptr ? u->location : -1;
}

void GlProgram::Apply(const MaterialProperty& property) const {
  const Uniform* u = Find(property.id);
  if (u == nullptr) return;
  const Vector4& v = property.value;
  // The call must match the uniform's declared type, or GL raises an error and leaves the value
  // unchanged.
  switch (u->type) {
    case GL_FLOAT: glUniform1f(u->location, v.x); break;
    case GL_FLOAT_VEC2: glUniform2f(u->location, v.x, v.y); break;
    case GL_FLOAT_VEC3: glUniform3f(u->location, v.x, v.y, v.z); break;
    case GL_FLOAT_VEC4: glUniform4f(u->location, v.x, v.y, v.z, v.w); break;
    case GL_INT:
    // The cast drops the fraction, so 2.9 is written as 2.
    case GL_BOOL: glUniform1i(u->location, static_cast<GLint>(v.x)); break;
    // Other types, such as matrices and samplers, are left as they were.
    default: break;
  }
}

}  // namespace engine::gl
