#pragma once
// The two ad services a world is given (our house networks) and their clock: each frame, as
// soon as the input has settled, they run what is due on the unscaled time, so their callbacks
// reach the game on the main thread, before the frame's updates.
#include "platform/ads/house_ad_network.h"
#include "platform/ads/house_video_network.h"
#include "platform/scene/world_system.h"

namespace furrow {

class World;

class AdServices final : public WorldSystem {
 public:
  HouseAdNetwork primary;
  HouseVideoNetwork video{primary};

  // Makes AdNetwork and VideoAdNetwork reachable through world.Service<T>().
  void Attach(World& world);
  void FrameStart() override;

 private:
  World* world_ = nullptr;
};

// Registers the ad components (the consent form).
void RegisterAdComponents();

}  // namespace furrow
