#pragma once
// A linked GLSL program with its uniform locations looked up by name once.
#include <string>
#include <string_view>
#include <unordered_map>

namespace furrow::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Sources are written for GLSL 3.30 core and GLSL ES 3.00 alike; the version line (and the
  // precision line on ES) is put in front here.
  bool Build(std::string_view vertex, std::string_view fragment, bool gles, std::string& error);
  void Use() const;
  int Uniform(const char* name);  // -1 when the program has no such uniform
  unsigned id() const { return id_; }

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace furrow::gl
