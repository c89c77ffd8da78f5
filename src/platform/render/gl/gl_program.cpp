/*
 * Builds a GLSL program from a vertex and a fragment source and remembers its uniform locations.
 * Build compiles both stages through Compile and links them; on a failure it frees the shaders it
 * made and returns false with the reason in the error text. The GL context must be current for all
 * of it, the destructor included.
 */
#include "platform/render/gl/gl_program.h"

#include <epoxy/gl.h>

#include <vector>

namespace furrow::gl {

namespace {

unsigned Compile(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so that an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(std::string_view vertex, std::string_view fragment, bool gles, std::string& error) {
  // GLSL wants the version line ahead of other code, so the sources must not carry one of their
  // own.
  const std::string header =
      gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
           : "#version 330 core\n";
  const GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertex), error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragment), error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // A shader still attached is only marked for deletion here and goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

void Program::Use() const { glUseProgram(id_); }

int Program::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const int loc = glGetUniformLocation(id_, name);
  // The -1 of a missing uniform is stored too, so GL is not asked again.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace furrow::gl
