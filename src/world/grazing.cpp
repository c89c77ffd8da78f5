#include "world/grazing.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace furrow {

namespace {

constexpr float kArrived = 0.25f;  // m: close enough to the spot to graze there
constexpr float kMargin = 0.6f;    // m: spots stay this far inside the pen's fence
constexpr float kHeadRate = 40;    // degrees a second the head moves at most

// 0..1, from a xorshift: the same sequence on every machine.
float Next01(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

float Between(uint32_t& s, float lo, float hi) { return lo + (hi - lo) * Next01(s); }

Vector2 Inside(const GrazingRules& r, Vector2 p) {
  const float lox = std::min(r.areaMin.x + kMargin, (r.areaMin.x + r.areaMax.x) / 2);
  const float hix = std::max(r.areaMax.x - kMargin, (r.areaMin.x + r.areaMax.x) / 2);
  const float loz = std::min(r.areaMin.y + kMargin, (r.areaMin.y + r.areaMax.y) / 2);
  const float hiz = std::max(r.areaMax.y - kMargin, (r.areaMin.y + r.areaMax.y) / 2);
  return {std::clamp(p.x, lox, hix), std::clamp(p.y, loz, hiz)};
}

// The signed turn from `from` to `to`, degrees in -180..180.
float TurnBetween(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

Grazer StartGrazer(Vector2 at, float heading, uint32_t seed, const GrazingRules& rules) {
  Grazer g;
  g.random = seed ? seed : 1;
  for (int i = 0; i < 3; ++i) Next01(g.random);  // neighbouring seeds part ways
  g.at = Inside(rules, at);
  g.heading = heading;
  g.goal = g.at;
  g.grazing = Between(g.random, 0.2f, rules.grazeMax);
  g.bob = Next01(g.random);
  return g;
}

void StepGrazer(Grazer& g, const GrazingRules& rules, float dt) {
  if (!(dt > 0)) return;
  float headTarget = 0;
  if (g.grazing > 0) {
    g.grazing = std::max(0.0f, g.grazing - dt);
    g.bob = std::fmod(g.bob + dt / std::max(rules.bobPeriod, 0.1f), 1.0f);
    headTarget = rules.bobAngle * (0.6f + 0.4f * std::cos(2 * math::kPi * g.bob));
    if (g.grazing == 0) {
      // Somewhere else in the pen, within a stride.
      const float a = Between(g.random, 0, 2 * math::kPi), reach = Between(g.random, 0.3f, 1) * rules.stride;
      g.goal = Inside(rules, g.at + Vector2{std::sin(a), std::cos(a)} * reach);
    }
  } else {
    const Vector2 to = g.goal - g.at;
    const float distance = to.Length();
    if (distance < kArrived) {
      g.grazing = Between(g.random, rules.grazeMin, rules.grazeMax);
    } else {
      const float want = std::atan2(to.x, to.y) * math::kRadToDeg;
      const float turn = TurnBetween(g.heading, want);
      const float step = rules.turnRate * dt;
      g.heading = std::fmod(g.heading + std::clamp(turn, -step, step) + 360.0f, 360.0f);
      // It walks on as it turns, slower the more it still has to turn.
      const float h = g.heading * math::kDegToRad;
      const float pace = rules.walkSpeed * std::max(0.0f, std::cos(turn * math::kDegToRad));
      const float move = std::min(pace * dt, distance);
      g.at = Inside(rules, g.at + Vector2{std::sin(h), std::cos(h)} * move);
    }
  }
  const float headStep = kHeadRate * dt;
  g.head += std::clamp(headTarget - g.head, -headStep, headStep);
}

}  // namespace furrow
