#pragma once
// A line on the map layer from this object to a target, flat at the lines' height below the
// icons (the tutorial's path on the minimap). Needs a line renderer on the same object.
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class MoveDestination : public Component {
 public:
  Ref<Transform> target;  // the line's other end
  Vector3 destination;    // nothing reads it

  // World height of the map's lines, below the icons.
  static constexpr float kLineHeight = -255;

  void Update() override;

  static void Declare(Declaration<MoveDestination>& d);
};

}  // namespace furrow
