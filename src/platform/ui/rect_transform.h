#pragma once
// The layout of a UI element inside its parent's rectangle: anchors (0..1 of the parent), an
// offset of its pivot from the anchors, and a size added to the anchors' span. The UI layout
// turns these into the element's transform, so that an element's transform position reads in
// screen pixels (bottom-left origin) and its rotation turns it on the screen; moving its local
// position from code moves the element (its anchored position follows).
#include <array>
#include <cstdint>

#include "platform/math/vector.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace furrow {

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};  // pivot from the anchors' reference point, in canvas units
  Vector2 sizeDelta{100, 100};     // size minus the anchors' span, in canvas units
  Vector2 pivot{0.5f, 0.5f};

  // The element's rectangle in its own units, relative to its pivot (after the last layout).
  Rect rect() const { return rect_; }
  // Corners on the screen in pixels: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector2, 4> GetScreenCorners() const;
  // A screen point in the element's own units, relative to its pivot.
  Vector2 ScreenToLocal(Vector2 screen) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // Anchors and offsets that fill the parent.
  void Stretch();

  static void Declare(Declaration<RectTransform>& d);

 private:
  friend class UiLayout;
  Rect rect_;
  Vector3 written_position_;  // the local position the last layout gave the element
  bool laid_out_ = false;
  // A flow's place for the element (its rectangle in its parent's space), for one layout.
  Rect driven_;
  uint64_t driven_layout_ = 0;
};

}  // namespace furrow
