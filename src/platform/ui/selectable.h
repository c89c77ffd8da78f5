#pragma once
// The base of the controls (button, toggle, slider): whether it reacts, and the tint its
// target graphic shows while pressed or not interactable. The UI system calls the pointer
// hooks; a control that is not interactable (itself or through a canvas group above it)
// swallows pointers without reacting.
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/pointer_event.h"

namespace furrow {

class Graphic;

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // none: the graphic on the control's own object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Its own flag and every canvas group above it allow interaction.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // The tint for its target graphic right now.
  Color currentTint() const;
  virtual Graphic* tintedGraphic() const;

  virtual bool handlesClick() const { return false; }
  // Whether the gamepad's focus stops on it.
  virtual bool focusable() const { return true; }
  virtual bool handlesDrag() const { return false; }
  virtual void OnPointerDown(PointerEventData&) { pressed_ = true; }
  virtual void OnPointerUp(PointerEventData&) { pressed_ = false; }
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}

  void OnDisable() override { pressed_ = false; }

  static void Declare(Declaration<Selectable>& d);

 protected:
  bool pressed_ = false;
};

}  // namespace furrow
