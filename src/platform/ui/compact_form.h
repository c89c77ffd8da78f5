#pragma once
// Another place for an element while the canvas is small: on a short landscape screen or a
// narrow portrait one (a phone, or any screen at a large UI scale) a cluster moves to where
// there is room, or takes a smaller size. The layout applies the first form whose bounds the
// canvas (in canvas units) lies within; a form sets only the values it names, the rest stay
// the element's own. Nothing is written back: the element's own fields stay as loaded.
#include <optional>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace furrow {

struct CompactPlacement {
  // The canvas is narrower than maxWidth and shorter than maxHeight (0: any size).
  float maxWidth = 0, maxHeight = 0;
  std::optional<Vector2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  std::optional<Vector2> maxSize;  // a FitContent's, on the same object

  bool Applies(Vector2 canvas) const {
    return (maxWidth <= 0 || canvas.x < maxWidth) && (maxHeight <= 0 || canvas.y < maxHeight);
  }
  static void Declare(Declaration<CompactPlacement>& d);
};

class CompactForm final : public Component {
 public:
  std::vector<CompactPlacement> forms;

  // The form for a canvas of this size, or nothing.
  const CompactPlacement* For(Vector2 canvas) const;

  static void Declare(Declaration<CompactForm>& d);
};

}  // namespace furrow
