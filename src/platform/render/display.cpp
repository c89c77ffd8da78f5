#include "platform/render/display.h"

#include <algorithm>


namespace furrow {

const std::vector<QualityLevel>& Display::QualityLevels() {
  // Blob shadows cost nothing measurable, so every level keeps them; the sun's map costs about
  // a tenth of a frame on a software rasteriser and is only drawn at the top.
  static const std::vector<QualityLevel> levels = {
      {"Low", 0.7f, 0, 2, 0.35f, 0.5f, TextureFilter::Bilinear, ShadowQuality::Blobs, 0, 0.4f, 3, 0.6f},
      {"Medium", 1.0f, 0, 4, 0.7f, 0.75f, TextureFilter::Trilinear, ShadowQuality::Blobs, 0, 0.7f, 2, 1.0f},
      {"High", 1.0f, 4, 8, 1.0f, 1.0f, TextureFilter::Trilinear, ShadowQuality::SunMap, 1024, 1.0f, 1, 1.6f},
  };
  return levels;
}

void Display::SetQualityLevel(int level, bool /*apply_expensive_changes*/) {
  // A first start asks for level -1 (nothing stored yet): the nearest level serves.
  quality_level_ = std::clamp(level, 0, static_cast<int>(QualityLevels().size()) - 1);
}

void Display::SetUiScale(float scale) { ui_scale_ = scale > 0 ? std::clamp(scale, 0.75f, 2.0f) : 0; }

void Display::SetRenderScaleChoice(float scale) {
  render_scale_choice_ = scale > 0 ? std::clamp(scale, 0.5f, 1.0f) : 0;
}

void Display::SetFrameCap(int fps) { frame_cap_ = fps > 0 ? std::clamp(fps, 10, 1000) : 0; }

void Display::SetScreenSize(int width, int height, float dpi_scale) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  dpi_scale_ = dpi_scale > 0 ? dpi_scale : 1;
}

}  // namespace furrow
