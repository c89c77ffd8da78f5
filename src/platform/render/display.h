#pragma once
// The display (a world service): the screen's size in pixels, full screen, and the quality
// levels that trade detail for speed. The presenter keeps the size current; the game asks
// for full screen or a quality level and the window follows at the next frame.
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace furrow {

// How machines and buildings darken the ground under the sun.
enum class ShadowQuality {
  None,    // no shadows at all
  Blobs,   // a soft dark ellipse under each machine (BlobShadow)
  SunMap,  // the blobs and the sun's shadow map of the renderers marked to cast one
};

struct QualityLevel {
  std::string name;
  float renderScale;        // 3D drawn at this fraction of the screen's pixels
  int msaaSamples;          // multisampling of the 3D image (0: none)
  int maxLocalLights;       // point and spot lights per object
  float particleShare;      // share of each emitter's particle budget
  float drawDistanceScale;  // cameras' far planes are multiplied by this
  TextureFilter bestFilter; // the best texture filtering used
  ShadowQuality shadows;
  int shadowMapSize;        // texels along each side of the sun's shadow map
  float detailShare;        // share of the renderers marked `detail` that are drawn
  int targetRefreshFrames;  // a camera drawing into a texture (the minimap) draws every n-th frame
  float impostorDistanceScale;  // renderers' impostor switch distances are multiplied by this
};

class Display {
 public:
  // "Low", "Medium", "High".
  static const std::vector<QualityLevel>& QualityLevels();

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels per screen point (2 on a high-density screen).
  float dpiScale() const { return dpi_scale_; }
  // Pixels per inch as the system reports the screen, 0 when it does not (the automatic UI
  // scale reads it).
  float physicalDpi() const { return physical_dpi_; }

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

  // The player's own choices on top of the quality level, kept in the settings store by
  // platform/app/display_settings.h. The setters clamp to what the menu offers.
  float uiScale() const { return ui_scale_; }            // 0: automatic (platform/ui/ui_scale.h)
  void SetUiScale(float scale);                           // 0, or 0.75..2
  float renderScaleChoice() const { return render_scale_choice_; }  // 0: the quality level's own
  void SetRenderScaleChoice(float scale);                 // 0, or 0.5..1
  // The fraction of the screen's pixels the 3D image is drawn at.
  float renderScale() const { return render_scale_choice_ > 0 ? render_scale_choice_ : quality().renderScale; }
  int frameCap() const { return frame_cap_; }             // 0: no cap; else frames a second at most
  void SetFrameCap(int fps);                              // 0, or 10..1000

  // Presenter side.
  void SetScreenSize(int width, int height, float dpi_scale = 1);
  void SetPhysicalDpi(float dpi) { physical_dpi_ = dpi > 0 ? dpi : 0; }

 private:
  int width_ = 1280, height_ = 720;
  float dpi_scale_ = 1;
  float physical_dpi_ = 0;
  bool full_screen_ = false;
  int quality_level_ = 1;  // the level a first start of the game settles on
  float ui_scale_ = 0;
  float render_scale_choice_ = 0;
  int frame_cap_ = 0;
};

}  // namespace furrow
