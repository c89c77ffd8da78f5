#pragma once
// The road traffic's settings, on the top-level object "AIContoller" that holds the road
// network: the car templates and the cap on cars. Every frame it counts the objects tagged
// "Vehicle" (the cap reads that count) and, while `showGUI` is set, measures the frame rate and
// draws a small overlay with the count, the rate and the frame time. F3 shows and hides it.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;

struct AIVehicleClass {
  int maxVehicles = 8;  // counted over every object tagged "Vehicle", the player's too
  float minSideLength = 4.5f;  // lane offset on Side roads, units to the right of the node line
  float maxSideLength = 5;
  std::vector<Ref<SceneObject>> AIVehiclePerfabs;  // the car templates (kept inactive)

  static void Declare(Declaration<AIVehicleClass>& d);
};

class AIContoller final : public Component {
 public:
  bool showGUI = true;
  AIVehicleClass AIVehicle;
  int numVehicles = 0;
  int frameCount = 0;  // frames since the last rate sample
  float dt = 0;        // seconds since the last rate sample
  float fps = 0;
  float updateRate = 10;  // rate samples per second
  float frameMilliseconds = 0;  // mean frame time over the last sample

  // The overlay's lines, as drawn.
  static constexpr const char* kCountLabel = "MaxVehicles: ";
  static constexpr const char* kRateLabel = "FPS: ";

  void Update() override;
  // A car was just made: counted at once, so nodes trying later in the same frame see it.
  void CountCreatedCar() { ++numVehicles; }

  static void Declare(Declaration<AIContoller>& d);

 private:
  void SampleFrameRate(float frameTime);
  void DrawOverlay();
};

}  // namespace furrow
