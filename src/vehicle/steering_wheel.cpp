/*
 * Turns a finger's movement around the wheel image into a wheel angle. Pointer events only record
 * the hold and the finger's position; Advance, run once per frame, works out the new angle and
 * returns a Look, which Show then writes to the image. Start has to find the image's components
 * and centre before any of this has a visible effect.
 */
#include "vehicle/steering_wheel.h"

#include <cmath>

#include "platform/math/scalar.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "vehicle/steering_wheel_math.h"

namespace furrow {

float SteeringWheel::GetInput() const { return wheel_math::WheelInput(wheelAngle, maxAngle); }

int SteeringWheel::GetAngle() const { return static_cast<int>(std::floor(wheelAngle)); }

void SteeringWheel::OnPointerDown(Vector2 position) {
  isHold = true;
  touchPos = position;
  // Taking the finger's angle as the starting point means that touching the wheel does not turn
  // it; only later movement does.
  wheelTempAngle = wheel_math::FingerAngle(wheelCenter, position);
}

// Several drags within one frame count as one, since only the last position is kept for Advance.
void SteeringWheel::OnDrag(Vector2 position) { touchPos = position; }

void SteeringWheel::OnEndDrag() { isHold = false; }

SteeringWheel::Look SteeringWheel::Advance(int touchCount) {
  Look look;
  // Fingers can leave the screen without the image hearing about it.
  if (touchCount == 0) isHold = false;

  if (isHold) {
    // While a held wheel is not interactable, the angle stays frozen and the Look stays empty, so
    // the image is left alone.
    if (Interactable) {
      look.opacity = activeAlpha;
      wheelNewAngle = wheel_math::FingerAngle(wheelCenter, touchPos);
      // Near the centre the finger angle jumps about: hold the wheel still there, but keep
      // tracking the finger so leaving the dead zone does not jerk it.
      if (Vector2::Distance(wheelCenter, touchPos) > centerDeadZoneRadius) {
        const float delta = wheelNewAngle - wheelTempAngle;
        // The finger angle is measured from straight up without a sign, so it grows clockwise on
        // the right half and anticlockwise on the left. Moving from 30 to 50 degrees on the right
        // adds 20, and so does moving from 50 to 30 on the left.
        if (touchPos.x > wheelCenter.x) wheelAngle += delta;
        else wheelAngle -= delta;
      }
      wheelAngle = math::Clamp(wheelAngle, -maxAngle, maxAngle);
      // The finger is tracked even while the wheel rests against its limit, so turning back takes
      // effect at once.
      wheelTempAngle = wheelNewAngle;
    }
  } else {
    look.opacity = defaultAlpha;
    if (!wheel_math::NearlyZero(wheelAngle)) {
      // Stepping by a fixed amount could swing past the centre and back for ever. At 10 per frame
      // a wheel at 25 goes to 15, then 5, then snaps to 0.
      if (std::fabs(wheelFreeSpeed) > std::fabs(wheelAngle)) {
        // Snap to the centre; the image catches up next frame.
        wheelAngle = 0;
        return look;
      }
      wheelAngle += wheelAngle > 0 ? -wheelFreeSpeed : wheelFreeSpeed;
    }
  }
  look.rotationZ = -wheelAngle;
  return look;
}

void SteeringWheel::SetupListeners() {
  Image* image = steeringWheel.get();
  if (!image) return;
  SceneObject& object = image->sceneObject();
  PointerEvents* hooks = object.GetComponent<PointerEvents>();
  // Hooks already on the image are reused, so other listeners on it are kept.
  if (!hooks) hooks = &object.AddComponent<PointerEvents>();
  pointerHooks = Ref<PointerEvents>(hooks);
  // The hooks may outlive this wheel: they hold it by a handle, not by address.
  const Ref<SteeringWheel> self(this);
  hooks->Add(PointerEventType::PointerDown, [self](PointerEventData& e) {
    e.Use();
    if (SteeringWheel* w = self.get()) w->OnPointerDown(e.position);
  });
  hooks->Add(PointerEventType::Drag, [self](PointerEventData& e) {
    e.Use();
    if (SteeringWheel* w = self.get()) w->OnDrag(e.position);
  });
  hooks->Add(PointerEventType::EndDrag, [self](PointerEventData&) {
    if (SteeringWheel* w = self.get()) w->OnEndDrag();
  });
}

void SteeringWheel::Start() {
  if (Image* image = steeringWheel.get()) {
    wheelRect = Ref<RectTransform>(image->sceneObject().GetComponent<RectTransform>());
    canvasGroup = Ref<CanvasGroup>(image->sceneObject().GetComponent<CanvasGroup>());
    // The centre is read only here; if the image moves later, SetCenter has to be called again.
    const Vector3 p = image->transform().position();
    wheelCenter = {p.x, p.y};
  }
  if (CanvasGroup* group = canvasGroup.get()) group->alpha = defaultAlpha;
  SetupListeners();
}

void SteeringWheel::Update() { Show(Advance(world().input().touchCount())); }

// An unset value leaves that part of the image as the previous frame left it.
void SteeringWheel::Show(const Look& look) {
  if (look.opacity)
    if (CanvasGroup* group = canvasGroup.get()) group->alpha = *look.opacity;
  if (look.rotationZ)
    if (RectTransform* rect = wheelRect.get()) rect->transform().SetLocalEulerAngles({0, 0, *look.rotationZ});
}

void SteeringWheel::Declare(Declaration<SteeringWheel>& d) {
  d.Field("steeringWheel", &SteeringWheel::steeringWheel)
      .Field("maxAngle", &SteeringWheel::maxAngle)
      .Field("wheelFreeSpeed", &SteeringWheel::wheelFreeSpeed)
      .Field("centerDeadZoneRadius", &SteeringWheel::centerDeadZoneRadius)
      .Field("defaultAlpha", &SteeringWheel::defaultAlpha)
      .Field("activeAlpha", &SteeringWheel::activeAlpha)
      .Field("Interactable", &SteeringWheel::Interactable)
      .Field("isHold", &SteeringWheel::isHold);
}

}  // namespace furrow
