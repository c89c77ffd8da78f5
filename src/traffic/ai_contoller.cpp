/*
 * Keeps the count of tagged vehicles current and, while the overlay is shown, samples the frame
 * rate and draws the figures. Update counts first, then handles the key, then samples, so the
 * labels show this frame's count and the latest finished sample.
 */
#include "traffic/ai_contoller.h"

#include <cstdio>
#include <string>

#include "platform/input/input.h"
#include "platform/math/color.h"
#include "platform/render/rect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/overlay.h"

namespace furrow {

namespace {

constexpr Key kOverlayKey = Key::F3;
constexpr float kOverlayTop = 180;

}  // namespace

void AIContoller::Update() {
  World& w = world();
  // Runs with the overlay hidden too. The fresh count replaces whatever CountCreatedCar added
  // since the last one and drops the cars that have gone.
  numVehicles = w.CountWithTag("Vehicle");
  if (w.input().GetKeyDown(kOverlayKey)) showGUI = !showGUI;
  // Hiding also stops the sampling: frameCount and dt keep their values and go on from there when
  // the overlay returns.
  if (!showGUI) return;
  // The frame rate is the machine's, measured on the real frame time: a paused game still
  // shows it.
  SampleFrameRate(w.clock().unscaledDeltaTime);
  DrawOverlay();
}

void AIContoller::SampleFrameRate(float frameTime) {
  frameCount += 1;
  dt += frameTime;
  // A sample closes once dt passes 1 / updateRate. At the default 10 and 30 ms a frame, the first
  // closes on the fourth frame: dt is 0.12, giving 4 / 0.12 = 33.3 frames per second and 30 ms. An
  // updateRate of zero or less returns before the division, and the figures stay as they are.
  if (updateRate <= 0 || dt <= 1 / updateRate) return;
  fps = static_cast<float>(frameCount) / dt;
  frameMilliseconds = dt * 1000 / static_cast<float>(frameCount);
  frameCount = 0;
  dt -= 1 / updateRate;
}

void AIContoller::DrawOverlay() {
  ImmediateOverlay* overlay = world().Service<ImmediateOverlay>();
  if (!overlay) return;
  // Below the HUD's status plate, which holds the top left corner. White over the overlay's
  // drop shadow: black text is lost against the night.
  const Color ink{1, 1, 1, 1};
  // Five vehicles under the default cap read "MaxVehicles: 5/8".
  overlay->Label(Rect(10, kOverlayTop, 200, 20),
                 kCountLabel + std::to_string(numVehicles) + "/" + std::to_string(AIVehicle.maxVehicles), ink);
  char rate[64];
  // snprintf stops at the buffer's size, terminator included, so an extreme value is cut short.
  std::snprintf(rate, sizeof rate, "%s%.1f", kRateLabel, static_cast<double>(fps));
  overlay->Label(Rect(10, kOverlayTop + 30, 200, 20), rate, ink);
  char frame[64];
  std::snprintf(frame, sizeof frame, "Frame: %.1f ms", static_cast<double>(frameMilliseconds));
  overlay->Label(Rect(10, kOverlayTop + 60, 200, 20), frame, ink);
}

void AIVehicleClass::Declare(Declaration<AIVehicleClass>& d) {
  d.Field("maxVehicles", &AIVehicleClass::maxVehicles)
      .Field("minSideLength", &AIVehicleClass::minSideLength)
      .Field("maxSideLength", &AIVehicleClass::maxSideLength)
      .Field("AIVehiclePerfabs", &AIVehicleClass::AIVehiclePerfabs);
}

void AIContoller::Declare(Declaration<AIContoller>& d) {
  d.Field("showGUI", &AIContoller::showGUI)
      .Field("AIVehicle", &AIContoller::AIVehicle)
      .Field("numVehicles", &AIContoller::numVehicles)
      .Field("frameCount", &AIContoller::frameCount)
      .Field("dt", &AIContoller::dt)
      .Field("fps", &AIContoller::fps)
      .Field("updateRate", &AIContoller::updateRate)
      .Field("frameMilliseconds", &AIContoller::frameMilliseconds);
}

}  // namespace furrow
