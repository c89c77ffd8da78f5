#include "platform/ui/scroll_view.h"

#include <algorithm>

#include "platform/scene/declaration.h"

namespace furrow {

void ScrollView::ScrollBy(float units) { offset = std::clamp(offset + units, 0.0f, range_); }

void ScrollView::OnDrag(PointerEventData& e) {
  // The content follows the finger: up the screen is up the list.
  if (IsInteractable()) ScrollBy(e.delta.y / std::max(pixels_per_unit_, 1e-3f));
}

void ScrollView::Declare(Declaration<ScrollView>& d) {
  d.Inherit<Selectable>().Field("offset", &ScrollView::offset).Field("wheelStep", &ScrollView::wheelStep);
}

}  // namespace furrow
