#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/math/scalar.h"
#include "platform/scene/declaration.h"

namespace furrow {

float CanvasScale(const Canvas& c, float w, float h, float dpi_scale) {
  if (!c.scaleWithScreenSize || c.referenceResolution.x <= 0 || c.referenceResolution.y <= 0) return dpi_scale;
  // Blend in log space, so a screen twice as wide and half as tall comes out at 1.
  const float lw = std::log2(w / c.referenceResolution.x), lh = std::log2(h / c.referenceResolution.y);
  return std::exp2(math::Lerp(lw, lh, c.matchWidthOrHeight));
}

void Canvas::Declare(Declaration<Canvas>& d) {
  d.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .Field("followsUiScale", &Canvas::followsUiScale)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace furrow
