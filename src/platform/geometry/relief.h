#pragma once
// Gentle hills from a seeded noise, as plain numbers: flat (height 0) inside a rectangle, rising
// over `rise` metres beyond its edge toward `height`. It is read at points of the frame it is
// laid out in, so pieces of terrain built from one relief meet without a seam, whatever their
// size or grid.
#include "platform/math/vector.h"
#include "platform/scene/declaration.h"

namespace furrow {

struct Relief {
  int seed = 1;
  Vector2 flatMin, flatMax;  // the flat ground, x and z
  float rise = 100;          // metres from the flat's edge until the hills reach their height
  float height = 0;          // the hills' greatest height, metres
  float wavelength = 250;    // metres between neighbouring hills
  static void Declare(Declaration<Relief>& d);
};

// The ground's height at `p` (x, z).
float ReliefHeight(const Relief& relief, Vector2 p);

// A smooth seeded noise, 0..1, varying over about one unit of `p`.
float SmoothNoise(int seed, Vector2 p);

}  // namespace furrow
