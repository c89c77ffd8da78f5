/*
 * Moves the bar one step per call and releases the held scene once it passes the load's progress.
 */
#include "economy/loading_bar.h"

#include "platform/math/scalar.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/slider.h"

namespace furrow {

void AdvanceLoadingBar(Slider* bar, SceneLoadOperation& load, float dt) {
  if (!bar) {
    load.allowSceneActivation = true;
    return;
  }
  const float progress = load.progress;
  bar->SetValue(math::MoveTowards(bar->value, progress + kLoadingBarLead, kLoadingBarPerSecond * dt));
  // The lead makes this reachable: at progress 0.9 the bar heads for 1.1, not for 0.9 itself.
  if (bar->value > progress) load.allowSceneActivation = true;
}

}  // namespace furrow
