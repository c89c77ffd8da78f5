#pragma once
// A marker for level design: a colour and a size to draw an object's position with in an
// editor. The running game draws nothing for it.
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class GizmoObject : public Component {
 public:
  Color GColor = Color::White();
  float GSize = 1;

  static void Declare(Declaration<GizmoObject>& d);
};

}  // namespace furrow
