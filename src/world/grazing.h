#pragma once
// An animal's idle life in its pen, on plain numbers: it grazes where it stands for a while, its
// head going down and up, then walks slowly to another spot of the pen, turning toward it as it
// goes, and grazes again. It never leaves the pen, and with no time passing (a paused game) it
// stands as it is.
#include <cstdint>

#include "platform/math/vector.h"

namespace furrow {

struct GrazingRules {
  Vector2 areaMin{-5, -5}, areaMax{5, 5};  // the pen's inside (x, z)
  float walkSpeed = 0.4f;                  // m/s
  float turnRate = 50;                     // degrees a second
  float grazeMin = 4, grazeMax = 10;       // seconds grazing in one spot
  float stride = 6;                        // the next spot is at most this far, metres
  float bobPeriod = 2.5f;                  // seconds of one dip of the head
  float bobAngle = 35;                     // how far the head dips, degrees
};

struct Grazer {
  Vector2 at;           // where it stands (x, z)
  float heading = 0;    // degrees: 0 faces +z, turning toward +x
  Vector2 goal;         // where it walks to
  float grazing = 0;    // seconds of grazing left here; 0 while it walks
  float bob = 0;        // how far through a dip of the head, 0..1
  float head = 0;       // the head's dip now, degrees (down is positive)
  uint32_t random = 1;  // its own seeded random source, never the world's
};

// A grazer standing at `at` facing `heading`, starting part way through its grazing (seeded).
Grazer StartGrazer(Vector2 at, float heading, uint32_t seed, const GrazingRules& rules);

// Moves the grazer on by `dt` seconds.
void StepGrazer(Grazer& g, const GrazingRules& rules, float dt);

}  // namespace furrow
