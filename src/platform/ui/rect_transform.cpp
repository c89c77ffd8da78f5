/*
 * Converts between screen pixels and an element's own units, using its transform and the rectangle
 * left by the last layout.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/declaration.h"
#include "platform/scene/transform.h"

namespace furrow {

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
  const Transform& t = transform();
  const Rect r = rect_;
  auto corner = [&](float x, float y) {
    const Vector3 p = t.TransformPoint({x, y, 0});
    return Vector2{p.x, p.y};
  };
  // Order matters: corners 0 and 2 are opposite, and PadNavigator averages them to find a window's
  // centre.
  return {corner(r.x, r.y), corner(r.x, r.yMax()), corner(r.xMax(), r.yMax()), corner(r.xMax(), r.y)};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  // The screen is the plane z = 0 of the canvas; a flat element shares it.
  const Vector3 local = transform().InverseTransformPoint({screen.x, screen.y, transform().position().z});
  return {local.x, local.y};
}

// Testing in local units makes a turned element hit by its real shape, not by its screen bounding
// box.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return rect_.Contains(ScreenToLocal(screen)); }

// With the anchors spanning the parent, a zero sizeDelta means exactly the parent's size; the
// pivot stays as it was.
void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::Declare(Declaration<RectTransform>& d) {
  d.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
}

}  // namespace furrow
