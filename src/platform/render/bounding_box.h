#pragma once
// An axis-aligned box in world space, for culling and visibility.
#include <algorithm>

#include "platform/math/vector.h"

namespace furrow {

struct BoundingBox {
  Vector3 min{1, 1, 1}, max{-1, -1, -1};  // empty until something is added

  bool empty() const { return min.x > max.x; }
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  void Encapsulate(Vector3 p) {
    if (empty()) {
      min = max = p;
      return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Expand(float amount) {
    if (empty()) return;
    min -= Vector3{amount, amount, amount};
    max += Vector3{amount, amount, amount};
  }
};

}  // namespace furrow
