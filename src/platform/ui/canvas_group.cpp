/*
 * Ties each public field of the group to a declared name, which stays the same if the member is
 * renamed.
 */
#include "platform/ui/canvas_group.h"

#include "platform/scene/declaration.h"

namespace furrow {

void CanvasGroup::Declare(Declaration<CanvasGroup>& d) {
  d.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace furrow
