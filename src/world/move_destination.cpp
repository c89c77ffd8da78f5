/*
 * Each update writes both ends of the line from the x and z of this object and its target,
 * replacing their heights.
 */
#include "world/move_destination.h"

#include "platform/render/line_renderer.h"
#include "platform/scene/scene_object.h"

namespace furrow {

void MoveDestination::Update() {
  LineRenderer* line = sceneObject().GetComponent<LineRenderer>();
  const Transform* end = target.get();
  // With either one missing, the line's points are left as they were.
  if (!line || !end) return;
  const Vector3 from = transform().position();
  const Vector3 to = end->position();
  line->SetPosition(0, {from.x, kLineHeight, from.z});
  line->SetPosition(1, {to.x, kLineHeight, to.z});
}

void MoveDestination::Declare(Declaration<MoveDestination>& d) {
  d.Field("target", &MoveDestination::target).Field("destination", &MoveDestination::destination);
}

}  // namespace furrow
