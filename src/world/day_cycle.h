#pragma once
// The day's clock on plain numbers: four phases of a quarter day each (dawn, day, dusk, night
// from the start of the day), the transition a frame may make, the light's fade through dawn
// and dusk, and the hour of the world clock.
#include "platform/scene/field_codec.h"

namespace furrow {

enum class DayPhase { Night, Dawn, Day, Dusk };
FURROW_ENUM_NAMES(DayPhase, "Night", "Dawn", "Day", "Dusk");

struct DayTimes {
  float dawn = 0, day = 0, dusk = 0, night = 0, quarter = 0;
  static DayTimes For(float dayLength);
};

// The phase to enter on a frame at cycle time `t`, or `phase` itself. At most one step along
// the ring night, dawn, day, dusk, each only from its predecessor, on the first frame past the
// next phase's start; dawn only while t lies inside the dawn.
DayPhase NextPhase(DayPhase phase, float t, const DayTimes& times);

// How far the light has come from night toward full day, 0..1: rising through the dawn,
// falling through the dusk; nothing for the day and the night (they hold what they set).
float DawnProgress(float t, const DayTimes& times);
float DuskProgress(float t, const DayTimes& times);

// The sky shown at cycle time `t` in `phase`: the phase's own sky, mixed `amount` (0..1) of the
// way toward the sky of `toward`, so the colours run on through every change of sky: the
// night's sky gives way to the dawn's over the dawn's first half and the dawn's to the day's
// over its second, and back the same way through the dusk. Day and night show their own.
struct SkyMix {
  DayPhase toward;
  float amount = 0;
};
SkyMix SkyMixFor(DayPhase phase, float t, const DayTimes& times);

// The world clock's hour, 1..hoursPerDay.
int WorldTimeHour(float t, float dayLength, float hoursPerDay, float dawnTimeOffset);

}  // namespace furrow
