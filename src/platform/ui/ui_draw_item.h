#pragma once
// One thing the UI draws, in drawing order (later on top), as the layout leaves it.
#include <optional>

#include "platform/render/rect.h"

namespace furrow {

class Component;
class Transform;
class Canvas;
class Selectable;
class Toggle;

struct UiDrawItem {
  enum class Kind { Graphic, SliderTrack, ToggleBox };
  Kind kind;
  Component* component;    // the Graphic, or the Slider / Toggle drawn in its plain look
  const Transform* space;  // maps `rect` to the screen
  Rect rect;               // in the space's own units
  Canvas* canvas;
  float alpha;             // canvas groups' opacity above and on it
  bool raycast;            // pointers can hit it
  // For a graphic: the control that tints it (as it stood at layout), and the toggle whose
  // check mark it is; found by the layout so that drawing looks nothing up.
  const Selectable* tintedBy = nullptr;
  const Toggle* checkmarkOf = nullptr;
  // Inside a scroll view: drawn, and hit, only within this screen rectangle (pixels).
  std::optional<Rect> clip;
};

}  // namespace furrow
