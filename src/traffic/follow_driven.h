#pragma once
// Keeps its object (the one tagged "Player", which carries the car spawner) on the vehicle the
// player drives, so the traffic gathers and clears around whichever vehicle that is.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class FollowDriven final : public Component {
 public:
  void Update() override;

  static void Declare(Declaration<FollowDriven>&) {}
};

}  // namespace furrow
