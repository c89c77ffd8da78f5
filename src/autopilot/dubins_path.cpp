#include "autopilot/dubins_path.h"

#include <array>
#include <cmath>
#include <optional>

namespace furrow {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// Works in the usual maths plane (X = world x, Y = world z, angles anticlockwise from X), where
// a left turn raises the angle. On the ground a left turn is towards -x when facing +z, which
// is anticlockwise seen from above with x to the right and z up: the same sense.
float Mod2Pi(float a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

enum class Turn { Left, Straight, Right };

struct Word {
  std::array<Turn, 3> turns;
  std::array<float, 3> lengths;  // in radii (turns: angle; straight: distance / radius)
  float total() const { return lengths[0] + lengths[1] + lengths[2]; }
};

// The six families, in normalised form: d is the distance over the radius, a and b the start
// and end angles relative to the line between the two points.
std::optional<Word> LSL(float d, float a, float b) {
  const float p2 = 2 + d * d - 2 * std::cos(a - b) + 2 * d * (std::sin(a) - std::sin(b));
  if (p2 < 0) return std::nullopt;
  const float tmp = std::atan2(std::cos(b) - std::cos(a), d + std::sin(a) - std::sin(b));
  return Word{{Turn::Left, Turn::Straight, Turn::Left}, {Mod2Pi(-a + tmp), std::sqrt(p2), Mod2Pi(b - tmp)}};
}
std::optional<Word> RSR(float d, float a, float b) {
  const float p2 = 2 + d * d - 2 * std::cos(a - b) + 2 * d * (std::sin(b) - std::sin(a));
  if (p2 < 0) return std::nullopt;
  const float tmp = std::atan2(std::cos(a) - std::cos(b), d - std::sin(a) + std::sin(b));
  return Word{{Turn::Right, Turn::Straight, Turn::Right}, {Mod2Pi(a - tmp), std::sqrt(p2), Mod2Pi(-b + tmp)}};
}
std::optional<Word> LSR(float d, float a, float b) {
  const float p2 = -2 + d * d + 2 * std::cos(a - b) + 2 * d * (std::sin(a) + std::sin(b));
  if (p2 < 0) return std::nullopt;
  const float p = std::sqrt(p2);
  const float tmp = std::atan2(-std::cos(a) - std::cos(b), d + std::sin(a) + std::sin(b)) - std::atan2(-2.0f, p);
  return Word{{Turn::Left, Turn::Straight, Turn::Right}, {Mod2Pi(-a + tmp), p, Mod2Pi(-Mod2Pi(b) + tmp)}};
}
std::optional<Word> RSL(float d, float a, float b) {
  const float p2 = d * d - 2 + 2 * std::cos(a - b) - 2 * d * (std::sin(a) + std::sin(b));
  if (p2 < 0) return std::nullopt;
  const float p = std::sqrt(p2);
  const float tmp = std::atan2(std::cos(a) + std::cos(b), d - std::sin(a) - std::sin(b)) - std::atan2(2.0f, p);
  return Word{{Turn::Right, Turn::Straight, Turn::Left}, {Mod2Pi(a - tmp), p, Mod2Pi(b - tmp)}};
}
std::optional<Word> RLR(float d, float a, float b) {
  const float tmp = (6 - d * d + 2 * std::cos(a - b) + 2 * d * (std::sin(a) - std::sin(b))) / 8;
  if (std::fabs(tmp) > 1) return std::nullopt;
  const float p = Mod2Pi(kTwoPi - std::acos(tmp));
  const float t = Mod2Pi(a - std::atan2(std::cos(a) - std::cos(b), d - std::sin(a) + std::sin(b)) + p / 2);
  return Word{{Turn::Right, Turn::Left, Turn::Right}, {t, p, Mod2Pi(a - b - t + p)}};
}
std::optional<Word> LRL(float d, float a, float b) {
  const float tmp = (6 - d * d + 2 * std::cos(a - b) + 2 * d * (-std::sin(a) + std::sin(b))) / 8;
  if (std::fabs(tmp) > 1) return std::nullopt;
  const float p = Mod2Pi(kTwoPi - std::acos(tmp));
  const float t = Mod2Pi(-a - std::atan2(std::cos(a) - std::cos(b), d + std::sin(a) - std::sin(b)) + p / 2);
  return Word{{Turn::Left, Turn::Right, Turn::Left}, {t, p, Mod2Pi(Mod2Pi(b) - a - t + p)}};
}

struct State {
  float x, y, angle;
};

// Moves along one piece of a word by `length` radii.
State Advance(State s, Turn turn, float length, float radius) {
  const float dist = length * radius;
  if (turn == Turn::Straight) return {s.x + std::cos(s.angle) * dist, s.y + std::sin(s.angle) * dist, s.angle};
  const float sign = turn == Turn::Left ? 1.0f : -1.0f;
  const float end = s.angle + sign * length;
  // Exact arc: the centre is a radius to the side.
  const float cx = s.x - sign * radius * std::sin(s.angle), cy = s.y + sign * radius * std::cos(s.angle);
  return {cx + sign * radius * std::sin(end), cy - sign * radius * std::cos(end), end};
}

float AngleOf(Vector2 forward) { return std::atan2(forward.y, forward.x); }

}  // namespace

GroundPath DubinsPath(const GroundPose& from, const GroundPose& to, float radius, float step) {
  if (radius <= 0 || step <= 0) return {};
  const Vector2 delta = to.position - from.position;
  const float d = delta.Length() / radius;
  const float theta = d > 1e-6f ? std::atan2(delta.y, delta.x) : 0;
  const float a = Mod2Pi(AngleOf(from.forward) - theta), b = Mod2Pi(AngleOf(to.forward) - theta);

  const State start{from.position.x, from.position.y, AngleOf(from.forward)};
  std::optional<Word> best;
  for (auto family : {LSL, RSR, LSR, RSL, RLR, LRL}) {
    const std::optional<Word> w = family(d, a, b);
    if (!w || (best && w->total() >= best->total())) continue;
    // Every word that lands on the goal is a candidate; the check keeps a degenerate case
    // (rounding at a tangent) from giving a path to somewhere else.
    State s = start;
    for (int i = 0; i < 3; ++i) s = Advance(s, w->turns[i], w->lengths[i], radius);
    if (std::hypot(s.x - to.position.x, s.y - to.position.y) > 0.02f * radius + 1e-3f) continue;
    best = w;
  }
  std::vector<Vector2> points{from.position};
  if (best) {
    State s = start;
    for (int i = 0; i < 3; ++i) {
      const float length = best->lengths[i];
      const float piece = length * radius;
      const int n = static_cast<int>(std::ceil(piece / step));
      for (int k = 1; k <= n; ++k) {
        const State p = Advance(s, best->turns[i], length * static_cast<float>(k) / static_cast<float>(n), radius);
        points.push_back({p.x, p.y});
      }
      s = Advance(s, best->turns[i], length, radius);
    }
  }
  // The word ends on the goal to within rounding: end exactly there.
  if (best) points.back() = to.position;
  else points.push_back(to.position);
  return GroundPath(points);
}

}  // namespace furrow
