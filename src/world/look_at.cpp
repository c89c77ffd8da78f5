/*
 * Aims the object at the main camera's current position; without a camera its rotation stays.
 */
#include "world/look_at.h"

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"

namespace furrow {

void LookAt::Update() {
  if (const Camera* camera = Camera::main(world())) transform().LookAt(camera->transform().position(), Vector3::Up());
}

}  // namespace furrow
