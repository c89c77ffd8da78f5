#include "vehicle/lighting.h"

#include "platform/render/light.h"
#include "platform/scene/scene_object.h"
#include "vehicle/car_controller.h"

namespace furrow {

float Lighting::RearIntensity(int gear, bool braking) { return gear < 1 || braking ? 8.0f : 4.0f; }

void Lighting::Main(CarController& controller) {
  // A vehicle missing one rear light keeps both as the scene set them.
  Light* left = rearLeft.get();
  Light* right = rearRight.get();
  if (!left || !right) return;
  const float intensity = RearIntensity(controller.transmission.gear, controller.brake);
  left->SetIntensity(intensity);
  right->SetIntensity(intensity);
}

void Lighting::Declare(Declaration<Lighting>& d) {
  d.Field("rearLeft", &Lighting::rearLeft).Field("rearRight", &Lighting::rearRight).Field("frontLight", &Lighting::frontLight);
}

}  // namespace furrow
