#include "platform/ui/ui_scale.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

constexpr float kDesktopDpi = 96;
// What systems report outside this is no measurement (a missing monitor size, a projector).
constexpr float kMinPlausibleDpi = 50, kMaxPlausibleDpi = 1000;

}  // namespace

float UiScaleFor(const UiScreen& screen, float canvas_scale) {
  if (screen.uiScale > 0) return std::clamp(screen.uiScale, kMinUiScale, kMaxUiScale);
  const float dpi = screen.physicalDpi >= kMinPlausibleDpi && screen.physicalDpi <= kMaxPlausibleDpi
                        ? screen.physicalDpi
                        : kDesktopDpi * std::max(screen.dpiScale, 0.01f);
  // A unit is canvas_scale / dpi inches; the desktop window's is 1 / 96.
  const float wanted = dpi / (kDesktopDpi * std::max(canvas_scale, 1e-3f));
  // In steps of 5 %, so that resizing a window does not make the text shimmer.
  const float stepped = std::round(wanted * 20) / 20;
  return std::clamp(stepped, 1.0f, kMaxUiScale);
}

}  // namespace furrow
