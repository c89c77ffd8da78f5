#pragma once
// Opacity and interaction for a UI element and everything under it: `alpha` multiplies the
// opacity of every graphic below; with `interactable` off no control below reacts; with
// `blocksRaycasts` off pointers pass through to what lies behind.
#include "platform/scene/component.h"

namespace furrow {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Declare(Declaration<CanvasGroup>& d);
};

}  // namespace furrow
