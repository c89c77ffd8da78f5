#pragma once
// Street lights: every frame each of `lights` shines while the day-night flag for street lights
// is on (through the night) and is dark otherwise.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class Light;

class Lights final : public Component {
 public:
  std::vector<Ref<Light>> lights;

  void Update() override;

  static void Declare(Declaration<Lights>& d);
};

}  // namespace furrow
