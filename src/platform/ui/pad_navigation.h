#pragma once
// Menus with a gamepad: a panel marked with `PadNavigation` can be moved through with the
// D-pad while it is on screen. One control has the focus (drawn with a ring): the D-pad moves
// it to the nearest control that way, the bottom face button presses it, left and right move a
// focused slider, and the right face button is "back" (the panel's back button when it names
// one, else the game's back key). While such a panel is up, those pad buttons belong to it and
// not to the driving controls underneath.
#include <optional>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class Button;
class Input;
class Selectable;
class UiSystem;
class World;

class PadNavigation final : public Component {
 public:
  Ref<Button> backButton;      // pressed by the pad's "back"; none: the back key
  bool backKey = true;         // without a back button, "back" is the game's back key
  Ref<Selectable> preferred;   // where the focus goes once it can (until the player moves it)

  static void Declare(Declaration<PadNavigation>& d);
};

// A control a pad can reach now, where it is on screen.
struct PadTarget {
  Selectable* control;
  Vector2 centre;
  Rect screen;  // pixels, bottom-left origin
};

// The candidate nearest from `from` in the D-pad's direction `dir` (unit, y up), or -1: ahead
// of it by more than a pixel, preferring what lies straight that way over what is off to the
// side.
int NearestInDirection(const std::vector<PadTarget>& targets, Vector2 from, Vector2 dir);

class PadNavigator {
 public:
  // Runs after the frame's layout and pointers.
  void Frame(World& world, const UiSystem& ui);
  // The focused control's screen rectangle while the pad is in use on a panel.
  std::optional<Rect> focusRing() const { return ring_; }
  const Selectable* focused() const { return focused_.get(); }

 private:
  std::vector<PadTarget> Targets(World& world, const UiSystem& ui, PadNavigation*& top) const;
  Ref<Selectable> focused_;
  bool moved_ = false;  // the player moved the focus (else it may go to the panel's preferred)
  std::optional<Rect> ring_;
};

}  // namespace furrow
