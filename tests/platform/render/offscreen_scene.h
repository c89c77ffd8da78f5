#pragma once
// A world drawn by the OpenGL renderer offscreen as a presenter draws it: the display and the
// render settings as the world's services, the visibility pass, one frame at a time, its
// figures and its pixels read back. Open it in a test's SetUp under FURROW_REQUIRE_GL.
#include <string>
#include <vector>

#include "offscreen_gl.h"
#include "platform/render/display.h"
#include "platform/render/frame_scene.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/scene/world.h"

namespace furrow::test {

struct OffscreenScene {
  OffscreenGl gl;  // first: the renderer frees its GL objects while the context lives
  GlRenderer renderer;
  World world;
  Display display;
  RenderSettings settings;
  VisibilityPass visibility;
  FrameScene frame;
  int width = 160, height = 120;

  // The renderer started on the context, the services set; false with `error` set.
  bool Open(int w, int h, std::string& error) {
    width = w;
    height = h;
    if (!gl.ok()) {
      error = gl.error();
      return false;
    }
    if (!renderer.Init(false, error)) return false;
    display.SetScreenSize(w, h);
    world.SetService(&display);
    world.SetService(&settings);
    return true;
  }
  // Draws a frame; what it drew.
  const FrameStats& Render() {
    visibility.Run(world, frame, true);
    renderer.RenderFrame(frame, settings, display, width, height);
    return renderer.frameStats();
  }
  // The last frame as RGBA bytes, rows bottom up (empty when nothing was drawn).
  std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.ReadFrame(rgba, w, h) || w != width || h != height) rgba.clear();
    return rgba;
  }
};

}  // namespace furrow::test
