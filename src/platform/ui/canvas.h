#pragma once
// A screen canvas: the root of a UI. Its children are laid out for a reference resolution and
// scaled to the real screen, matching its width, its height or a blend of the two, so the UI
// keeps its proportions on every screen. Canvases draw in order of `sortingOrder`.
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace furrow {

class Canvas final : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0: scale with the width, 1: with the height
  bool scaleWithScreenSize = true;  // false: one canvas unit is one point (pixels / dpi scale)
  // Drawn larger or smaller by the player's UI scale (platform/ui/ui_scale.h), on top of the
  // scaling to the screen; the canvas then has fewer or more units, and its layouts reflow.
  bool followsUiScale = true;
  int sortingOrder = 0;

  // Screen pixels per canvas unit, from the last layout.
  float scaleFactor() const { return scale_factor_; }

  static void Declare(Declaration<Canvas>& d);

 private:
  friend class UiLayout;
  float scale_factor_ = 1;
};

// Screen pixels per canvas unit for a screen of that size, before the UI scale.
float CanvasScale(const Canvas& canvas, float screen_width, float screen_height, float dpi_scale);

}  // namespace furrow
