/*
 * Publishes the two house networks as world services and ticks both each frame, primary first. The
 * world receives pointers to members, so this object must outlive their use, and Attach must
 * precede FrameStart.
 */
#include "platform/ads/ad_services.h"

#include "platform/ads/consent_controller.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/world.h"

namespace furrow {

void AdServices::Attach(World& world) {
  world_ = &world;
  primary.Attach(world);
  world.SetService<AdNetwork>(&primary);
  world.SetService<VideoAdNetwork>(&video);
  world.AddSystem(this);
}

void AdServices::FrameStart() {
  const float dt = world_->clock().unscaledDeltaTime;
  primary.Tick(dt);
  video.Tick(dt);
}

void RegisterAdComponents() { ComponentRegistry::Global().Register<ConsentController>("ConsentController"); }

}  // namespace furrow
