/*
 * Limits the count to the children present, then switches each by its index.
 */
#include "world/shown_children.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace furrow {

int ShowFirstChildren(Transform& parent, int count) {
  const auto& children = parent.children();
  // With 5 children, a count of 7 gives 5 and -2 gives 0.
  const int shown = std::clamp(count, 0, static_cast<int>(children.size()));
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = children[i]->sceneObject();
    const bool wanted = static_cast<int>(i) < shown;
    if (child.activeSelf() != wanted) child.SetActive(wanted);
  }
  return shown;
}

}  // namespace furrow
