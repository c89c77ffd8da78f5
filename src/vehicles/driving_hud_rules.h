#pragma once
// The driving HUD's readouts and the camera-view cycle, on plain numbers.
#include <string>

namespace furrow::hud {

// The main camera's field of view in degrees for a forward speed in m/s: 60 at a standstill,
// one degree wider per 5 m/s, at most 90.
float FieldOfView(float speed);
// The same with the player's camera comfort: the widening with speed starts from `resting`
// and is scaled by `motion` (0: none).
float FieldOfView(float speed, float resting, float motion);

// The speed readout: the speed × 2.7 with one decimal ("27.0" at 10 m/s).
std::string SpeedText(float speed);

// The camera view after `current` with `fixedViews` fixed views: 0 (the orbit camera), 1 ..
// `fixedViews`, then 0 again.
int NextCameraView(int current, int fixedViews);

// `view` where the vehicle has it, else the orbit camera (0).
int CameraViewInRange(int view, int fixedViews);

}  // namespace furrow::hud
