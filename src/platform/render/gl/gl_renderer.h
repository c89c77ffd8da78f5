#pragma once
// The OpenGL renderer: draws a gathered frame (FrameScene) with every camera, into its render
// target or the frame image, then the frame image goes to the screen. The UI is drawn into the
// frame image between RenderFrame and PresentToScreen, so a screenshot holds all of it.
//
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context on the calling thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/frame_stats.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/texture.h"

namespace furrow {

struct FrameScene;
struct RenderSettings;
class Display;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool Init(bool gles, std::string& error);
  // Frees every GL object (while the context is still current).
  void Shutdown();

  // Draws every camera of the frame; the frame image is `width` × `height` pixels.
  void RenderFrame(const FrameScene& scene, const RenderSettings& settings, const Display& display,
                   int width, int height);
  // Makes the frame image the draw target (for the UI) with a full viewport.
  void BindFrameTarget();
  // Copies the frame image to the window's framebuffer.
  void PresentToScreen();
  // The frame image as RGBA bytes, rows bottom up.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
  // The GL texture name of a texture, uploading it when needed (the UI draws with it).
  unsigned TextureId(const TexturePtr& texture);

  const gl::RenderStats& stats() const;
  // What the last RenderFrame drew.
  const FrameStats& frameStats() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace furrow
