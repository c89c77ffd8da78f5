#pragma once
// A road-traffic car's headlights: on through the night, with the street lights. (The player
// switches the driven vehicle's own headlights.)
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class NightHeadlights final : public Component {
 public:
  void Update() override;

  static void Declare(Declaration<NightHeadlights>&) {}
};

}  // namespace furrow
