#pragma once
// What lies under a point: the ground a shadow rests on. A world service that the physics
// provides (PhysicsWorld sets itself up as one); where no world has it, callers take the plane
// y = 0 for the ground.
#include "platform/math/vector.h"

namespace furrow {

class Transform;

struct GroundPoint {
  Vector3 point;
  Vector3 normal{0, 1, 0};  // facing up out of the ground
};

class GroundProbe {
 public:
  // The first solid surface straight below `from`, at most `depth` metres down, that is no part
  // of `own`: neither that object, nor what hangs under it, nor the body it rides with.
  virtual bool GroundBelow(Vector3 from, float depth, const Transform* own, GroundPoint& out) = 0;

 protected:
  ~GroundProbe() = default;
};

}  // namespace furrow
