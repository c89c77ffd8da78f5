#pragma once
// Turns its object to face the main camera every frame (a billboard: a sign, a marker above
// an implement), with world up as its up.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class LookAt : public Component {
 public:
  void Update() override;

  static void Declare(Declaration<LookAt>&) {}
};

}  // namespace furrow
