/*
 * Works out phases, fades and hours as pure functions of the cycle time, holding no state.
 * DayTimes::For cuts the day into quarters, and the phase, progress and sky functions measure
 * against those boundaries. The caller keeps the current phase and passes it back in.
 */
#include "world/day_cycle.h"

#include <cmath>

#include "platform/math/scalar.h"

namespace furrow {

DayTimes DayTimes::For(float dayLength) {
  // A 120 s day gives a quarter of 30, with day at 30, dusk at 60 and night at 90.
  DayTimes t;
  t.quarter = dayLength * 0.25f;
  t.dawn = 0;
  t.day = t.quarter;
  t.dusk = 2 * t.quarter;
  t.night = 3 * t.quarter;
  return t;
}

DayPhase NextPhase(DayPhase phase, float t, const DayTimes& times) {
  if (t > times.night && phase == DayPhase::Dusk) return DayPhase::Night;
  if (t > times.dusk && phase == DayPhase::Day) return DayPhase::Dusk;
  if (t > times.day && phase == DayPhase::Dawn) return DayPhase::Day;
  // The upper bound keeps a night at t = 95 from turning to dawn before the clock wraps.
  if (times.dawn < t && t < times.day && phase == DayPhase::Night) return DayPhase::Dawn;
  return phase;
}

float DawnProgress(float t, const DayTimes& times) {
  return times.quarter > 0 ? math::Clamp01((t - times.dawn) / times.quarter) : 1;
}

float DuskProgress(float t, const DayTimes& times) {
  return times.quarter > 0 ? math::Clamp01((t - times.dusk) / times.quarter) : 1;
}

SkyMix SkyMixFor(DayPhase phase, float t, const DayTimes& times) {
  // Half a phase each side of its middle, eased at both ends so no change of pace shows.
  auto half = [](float from, DayPhase first, DayPhase second) -> SkyMix {
    // Dawn progress 0.25 mixes halfway toward night; at 0.5 the amount is 0.
    if (from < 0.5f) return {first, math::SmoothStep(0, 1, 1 - 2 * from)};
    return {second, math::SmoothStep(0, 1, 2 * from - 1)};
  };
  switch (phase) {
    case DayPhase::Dawn: return half(DawnProgress(t, times), DayPhase::Night, DayPhase::Day);
    case DayPhase::Dusk: return half(DuskProgress(t, times), DayPhase::Day, DayPhase::Night);
    case DayPhase::Day:
    case DayPhase::Night: break;
  }
  return {phase, 0};
}

int WorldTimeHour(float t, float dayLength, float hoursPerDay, float dawnTimeOffset) {
  if (dayLength <= 0 || hoursPerDay <= 0) return 1;
  // With 24 hours and offset 3, t = 30 of 120 gives 3 + 6 = 9, so hour 10.
  const float hours = dawnTimeOffset + std::ceil(t / dayLength * hoursPerDay);
  return static_cast<int>(std::fmod(hours, hoursPerDay)) + 1;
}

}  // namespace furrow
