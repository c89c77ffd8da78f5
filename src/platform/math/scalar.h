#pragma once
// Scalar helpers shared by many game rules.
#include <cmath>

namespace furrow::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// Linear interpolation with t clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where v lies between a and b, clamped to 0..1 (0 when a == b).
float InverseLerp(float a, float b, float v);

// Steps `current` toward `target` by at most `max_delta`, never past it.
float MoveTowards(float current, float target, float max_delta);

// Critically damped smoothing toward `target`. `velocity` is carried between calls;
// `smooth_time` is roughly the time to reach the target. Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float delta_time,
                 float max_speed = INFINITY);

// Hermite blend between `from` and `to`: t clamped to 0..1, then t*t*(3 - 2t).
float SmoothStep(float from, float to, float t);

// Rounds to the nearest integer; a value exactly half-way goes to the even neighbour.
int RoundHalfEven(float v);

// Bounces t between 0 and length.
float PingPong(float t, float length);

// Wraps t into 0..length.
float Repeat(float t, float length);

// Shortest signed difference between two angles in degrees (-180..180].
float DeltaAngle(float current, float target);

inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace furrow::math
