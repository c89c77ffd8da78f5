#pragma once
// One road: its children, in child order, are its nodes. On the first frame (after every node
// and junction has been set up) the whole road takes the lane mode of its first node, which for
// a road starting at a junction is the mode that junction gives it.
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class Transform;

class VehiclePath final : public Component {
 public:
  Color pathColor{1, 0.5f, 0, 1};  // editor marker colour
  int x = 0;                       // children taken as first node (0 or 1)
  Ref<Transform> fristNode;

  void Start() override;

  static void Declare(Declaration<VehiclePath>& d);
};

}  // namespace furrow
