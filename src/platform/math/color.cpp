/*
 * Blends two colours linearly, alpha included, holding t to 0..1 so it cannot extrapolate.
 */
#include "platform/math/color.h"

#include "platform/math/scalar.h"

namespace furrow {

Color Color::Lerp(Color a, Color b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace furrow
