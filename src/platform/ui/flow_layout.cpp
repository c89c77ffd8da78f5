/*
 * Registers the flow's settings and its padding as named fields; placing the items happens
 * elsewhere.
 */
#include "platform/ui/flow_layout.h"

#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace furrow {

// Padding declares its own four sides because FlowLayout registers it below as one nested field.
void Padding::Declare(Declaration<Padding>& d) {
  d.Field("left", &Padding::left).Field("right", &Padding::right).Field("top", &Padding::top).Field("bottom", &Padding::bottom);
}

void FlowLayout::Declare(Declaration<FlowLayout>& d) {
  d.Field("direction", &FlowLayout::direction)
      .Field("wrap", &FlowLayout::wrap)
      .Field("spacing", &FlowLayout::spacing)
      .Field("padding", &FlowLayout::padding)
      .Field("alignment", &FlowLayout::alignment)
      .Field("items", &FlowLayout::items);
}

}  // namespace furrow
