#pragma once
// A window onto more than fits: what the element holds is drawn inside its rectangle only and
// moved up by `offset` (canvas units), so a list taller than a small screen (the key bindings
// at a large UI scale) stays whole and reachable. A finger or the mouse dragging on it, the
// mouse wheel over it, or the gamepad's focus moving to a control out of view scrolls it; what
// it holds when that is no taller than the window does not move.
#include "platform/ui/selectable.h"

namespace furrow {

class ScrollView final : public Selectable {
 public:
  float offset = 0;      // how far the content is scrolled up, canvas units (0: its top shows)
  float wheelStep = 48;  // canvas units per notch of the mouse wheel

  // How far it can scroll: how much of the content lies below the window (last layout).
  float range() const { return range_; }
  // Scrolls by `units` (positive: the content moves up), within the range.
  void ScrollBy(float units);

  bool handlesDrag() const override { return true; }
  // The window itself takes no focus: the controls in it do.
  bool focusable() const override { return false; }
  // Nor does it tint its plate (a panel that scrolls): it is no button.
  Graphic* tintedGraphic() const override { return nullptr; }
  void OnDrag(PointerEventData& e) override;

  static void Declare(Declaration<ScrollView>& d);

 private:
  friend class UiSystem;
  float range_ = 0;
  float pixels_per_unit_ = 1;
};

}  // namespace furrow
