/*
 * Passes scene requests from the bound operation or the back key to LoadScene, which switches at
 * the frame's end, so this component outlives the call.
 */
#include "platform/scene/scene_switcher.h"

#include "platform/scene/declaration.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace furrow {

void SceneSwitcher::Load(std::string scene) { world().scenes().LoadScene(scene); }

void SceneSwitcher::Update() {
  if (!backScene.empty() && world().input().backPressed()) world().scenes().LoadScene(backScene);
}

void SceneSwitcher::Declare(Declaration<SceneSwitcher>& d) {
  d.Field("backScene", &SceneSwitcher::backScene).Op("Load", &SceneSwitcher::Load);
}

}  // namespace furrow
