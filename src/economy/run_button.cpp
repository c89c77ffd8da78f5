/*
 * Polls the back key each frame and hands a press to the Button on the same object; without one
 * the press is dropped.
 */
#include "economy/run_button.h"

#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace furrow {

void RunButton::Update() {
  if (!world().input().backPressed()) return;
  if (Button* button = sceneObject().GetComponent<Button>()) button->Click();
}

void RunButton::Declare(Declaration<RunButton>&) {}

}  // namespace furrow
