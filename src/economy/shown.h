#pragma once
// Shows or hides the scene object behind a reference: a panel, a control set, a text.
// An empty reference is skipped.
#include <type_traits>

#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

namespace furrow {

template <class T>
void SetShown(const Ref<T>& ref, bool on) {
  if (!ref) return;
  if constexpr (std::is_same_v<T, SceneObject>) ref->SetActive(on);
  else ref->sceneObject().SetActive(on);
}

}  // namespace furrow
