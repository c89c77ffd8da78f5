/*
 * Holds a hidden window and its OpenGL context for as long as the object lives. Construction does
 * not throw on an SDL failure but keeps the message, so check ok() before making any GL call.
 */
#pragma once
// An OpenGL 3.3 context without any screen, from SDL's offscreen video driver (Mesa's
// software rasteriser here), for the rendering tests.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace furrow::test {

class OffscreenGl {
 public:
  OffscreenGl() {
    // Must come before the video subsystem starts, which is when SDL picks its driver; the 1
    // replaces a value already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    // SDL reads these attributes when it creates the window and context, so they are set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    // Also covers a failed window, which leaves the context null.
    if (!context_) error_ = std::string("no offscreen OpenGL 3.3 context: ") + SDL_GetError();
  }
  ~OffscreenGl() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

}  // namespace furrow::test
