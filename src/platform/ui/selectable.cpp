/*
 * Decides whether a control reacts and which tint it shows, from its own flag, its pressed state
 * and the canvas groups above it.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace furrow {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->sceneObject().GetComponents<CanvasGroup>()) {
      // A disabled group neither blocks the control nor ends the walk upwards.
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      // The walk ends only after this object's remaining groups are checked, so another group here
      // can still refuse.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

Color Selectable::currentTint() const {
  // Checked first, so a control disabled while held shows the disabled colour, not the pressed
  // one.
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return sceneObject().GetComponent<Graphic>();
}

void Selectable::Declare(Declaration<Selectable>& d) {
  d.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

}  // namespace furrow
