#pragma once
// The display (a world service): the screen's size in pixels, full screen, and the quality
// levels that trade detail for speed. The presenter keeps the size current; the game asks
// for full screen or a quality level and the window follows at the next frame.
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace furrow {

struct QualityLevel {
  std::string name;
  float renderScale;        // 3D drawn at this fraction of the screen's pixels
  int msaaSamples;          // multisampling of the 3D image (0: none)
  int maxLocalLights;       // point and spot lights per object
  float particleShare;      // share of each emitter's particle budget
  float drawDistanceScale;  // cameras' far planes are multiplied by this
  TextureFilter bestFilter; // the best texture filtering used
};

class Display {
 public:
  // "Low", "Medium", "High".
  static const std::vector<QualityLevel>& QualityLevels();

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels per screen point (2 on a high-density screen).
  float dpiScale() const { return dpi_scale_; }

  bool fullScreen() const { return full_screen_; }
  void SetFullScreen(bool on) { full_screen_ = on; }
  // The game's wish for full screen (the menu's, at start-up): granted unless the player asked
  // for a window (a window size on the command line, or F11 out of full screen).
  void RequestFullScreen() {
    if (!keepWindow) full_screen_ = true;
  }
  bool keepWindow = false;

  int qualityLevel() const { return quality_level_; }
  // Out-of-range levels are clamped to the nearest. Every change here is cheap enough to apply
  // at once, so `apply_expensive_changes` only exists for the callers that pass it.
  void SetQualityLevel(int level, bool apply_expensive_changes = true);
  const QualityLevel& quality() const { return QualityLevels()[static_cast<size_t>(quality_level_)]; }

  bool vSync = true;

  // Presenter side.
  void SetScreenSize(int width, int height, float dpi_scale = 1);

 private:
  int width_ = 1280, height_ = 720;
  float dpi_scale_ = 1;
  bool full_screen_ = false;
  int quality_level_ = 1;  // the level a first start of the game settles on
};

}  // namespace furrow
