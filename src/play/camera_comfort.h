#pragma once
// The player's camera comfort settings, under keys of ours in the settings store: how far the
// orbit camera stays (a factor on its distance), the resting field of view, and how much the
// camera moves by itself (the jolt of a hard knock and the widening with speed; 0 for none).
// The camera's rules stay as they are: these only scale what goes into them.
namespace furrow {

class SettingsStore;

struct CameraComfort {
  float distance = 1;       // 0.6 .. 1.6
  float fieldOfView = 60;   // degrees at rest, 50 .. 80
  float shake = 1;          // 0 .. 1
};

// What the settings screen offers; stored values are held to it.
inline constexpr float kCameraDistanceMin = 0.6f, kCameraDistanceMax = 1.6f;
inline constexpr float kFieldOfViewMin = 50, kFieldOfViewMax = 80;

// The stored settings, each held to its range; the defaults without a store or a key.
CameraComfort ReadCameraComfort(const SettingsStore* store);
// All three, in one batch.
void SaveCameraComfort(SettingsStore& store, const CameraComfort& comfort);

}  // namespace furrow
