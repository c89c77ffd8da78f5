#pragma once
// The on-screen steering wheel of the touch controls: a finger on the wheel image turns it
// about its centre, up to ±maxAngle degrees (more than a full turn); the image follows, shows
// brighter while held and springs back to the centre by a fixed angle per frame once released.
// The driver inputs read it through GetInput.
#include <optional>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "play/component_refs.h"

namespace furrow {

class CanvasGroup;
class Image;
class PointerEvents;
class RectTransform;

class SteeringWheel : public Component {
 public:
  Ref<Image> steeringWheel;  // carries the pointer hooks and a canvas group
  float maxAngle = 500;
  float wheelFreeSpeed = 10;       // degrees per frame back to the centre when released
  float centerDeadZoneRadius = 5;  // pixels around the centre where a finger does not turn it
  float defaultAlpha = 0.5f;
  float activeAlpha = 1;
  bool Interactable = true;
  bool isHold = false;

  // The wheel angle as a fraction of maxAngle, in hundredths.
  float GetInput() const;
  // The wheel angle, whole degrees rounded down.
  int GetAngle() const;
  bool isPressed() const { return isHold; }

  // Pointer events on the wheel image (screen pixels, bottom-left origin).
  void OnPointerDown(Vector2 position);
  void OnDrag(Vector2 position);
  void OnEndDrag();
  void SetupListeners();

  // What one frame leaves on the image: its opacity and, unless the wheel has just snapped to
  // the centre, its new rotation about z.
  struct Look {
    std::optional<float> opacity;
    std::optional<float> rotationZ;  // degrees; positive wheel angles turn the image clockwise
  };
  // One frame of the wheel with `touchCount` fingers on the screen.
  Look Advance(int touchCount);

  // The wheel's centre on the screen (taken from the image on the first frame).
  void SetCenter(Vector2 screenPosition) { wheelCenter = screenPosition; }
  float angle() const { return wheelAngle; }

  void Start() override;
  void Update() override;

  static void Declare(Declaration<SteeringWheel>& d);

 private:
  void Show(const Look& look);

  Ref<RectTransform> wheelRect;
  Ref<CanvasGroup> canvasGroup;
  float wheelAngle = 0;      // degrees, positive turns right
  float wheelTempAngle = 0;  // finger angle of the previous frame
  float wheelNewAngle = 0;   // finger angle of this frame
  Vector2 wheelCenter;
  Vector2 touchPos;
  Ref<PointerEvents> pointerHooks;
};

}  // namespace furrow
