/*
 * Writes the steering wheel's input, angle and pressed state as one line of text every frame, as
 * long as both the text and the wheel are set.
 */
#include "vehicle/debug_info.h"

#include <charconv>

#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "vehicle/steering_wheel.h"

namespace furrow {

namespace {

// Numbers in their shortest form, as a player would type them ("0.25", "1", "-0.5").
std::string ShortFloat(float v) {
  // Room enough for the shortest form of any float. to_chars adds no terminating zero, so the
  // string must be cut at the end pointer it returns.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace

std::string DebugInfo::Describe(const SteeringWheel& wheel) {
  return "Input value: " + ShortFloat(wheel.GetInput()) + " Angle value: " + std::to_string(wheel.GetAngle()) +
         " Pressed: " + (wheel.isHold ? "True" : "False");
}

void DebugInfo::Update() {
  Text* text = debugText.get();
  const SteeringWheel* wheel = steeringWheelController.get();
  if (text && wheel) text->text = Describe(*wheel);
}

void DebugInfo::Declare(Declaration<DebugInfo>& d) {
  d.Field("debugText", &DebugInfo::debugText).Field("steeringWheelController", &DebugInfo::steeringWheelController);
}

}  // namespace furrow
