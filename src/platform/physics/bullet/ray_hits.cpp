#include "platform/physics/bullet/ray_hits.h"

#include <cmath>

namespace furrow::physics {

bool EnterBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
              btScalar& fraction, btVector3& normal) {
  // In the box's own frame, in double precision: far from the box's centre a float slab test
  // would bring back the error we are here to avoid.
  const btTransform inv = pose.inverse();
  const btVector3 a = inv * from, b = inv * to;
  double t_enter = -1e300, t_exit = 1e300;
  int enter_axis = -1;
  double enter_sign = 0;
  for (int i = 0; i < 3; ++i) {
    const double p = a[i], d = static_cast<double>(b[i]) - a[i], h = half[i];
    if (std::fabs(d) < 1e-12) {
      if (p < -h || p > h) return false;  // parallel to this slab and outside it
      continue;
    }
    double t1 = (-h - p) / d, t2 = (h - p) / d;
    double face = -1;  // the face at -h is entered when moving toward +
    if (t1 > t2) {
      std::swap(t1, t2);
      face = 1;
    }
    if (t1 > t_enter) {
      t_enter = t1;
      enter_axis = i;
      enter_sign = face;
    }
    t_exit = std::min(t_exit, t2);
  }
  if (enter_axis < 0 || t_enter > t_exit || t_enter < 0 || t_enter > 1) return false;
  btVector3 local(0, 0, 0);
  local[enter_axis] = static_cast<btScalar>(enter_sign);
  normal = pose.getBasis() * local;
  fraction = static_cast<btScalar>(t_enter);
  return true;
}

}  // namespace furrow::physics
