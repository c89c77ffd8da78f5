#pragma once
// What the main camera follows, as the vehicle folder sees it: the dashboard shows the vehicle
// the camera looks at, and a hard knock jolts the camera. The orbit camera (world/) implements this on the main camera's object.
namespace furrow {

class Transform;

class CameraFocus {
 public:
  // The transform the camera orbits and looks at, or nullptr.
  virtual Transform* FocusTarget() const = 0;
  // A hard knock of the followed vehicle, at `speed` m/s: the camera jolts.
  virtual void Knock(float speed) = 0;

 protected:
  ~CameraFocus() = default;
};

}  // namespace furrow
