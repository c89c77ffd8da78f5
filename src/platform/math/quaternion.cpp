#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace furrow {

// With x right, y up and z forward, the usual quaternion formulas already give the turning
// senses of the game's convention (about y: +z toward +x; about x: +z toward -y; about z: +x
// toward +y), so no sign flips are needed anywhere below.

namespace {

struct Matrix3 {
  float m[3][3];
};

Matrix3 ToMatrix(Quaternion q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

Quaternion FromMatrix(const Matrix3& a) {
  const float trace = a.m[0][0] + a.m[1][1] + a.m[2][2];
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q.w = 0.25f * s;
    q.x = (a.m[2][1] - a.m[1][2]) / s;
    q.y = (a.m[0][2] - a.m[2][0]) / s;
    q.z = (a.m[1][0] - a.m[0][1]) / s;
  } else if (a.m[0][0] > a.m[1][1] && a.m[0][0] > a.m[2][2]) {
    float s = std::sqrt(1.0f + a.m[0][0] - a.m[1][1] - a.m[2][2]) * 2;
    q.w = (a.m[2][1] - a.m[1][2]) / s;
    q.x = 0.25f * s;
    q.y = (a.m[0][1] + a.m[1][0]) / s;
    q.z = (a.m[0][2] + a.m[2][0]) / s;
  } else if (a.m[1][1] > a.m[2][2]) {
    float s = std::sqrt(1.0f + a.m[1][1] - a.m[0][0] - a.m[2][2]) * 2;
    q.w = (a.m[0][2] - a.m[2][0]) / s;
    q.x = (a.m[0][1] + a.m[1][0]) / s;
    q.y = 0.25f * s;
    q.z = (a.m[1][2] + a.m[2][1]) / s;
  } else {
    float s = std::sqrt(1.0f + a.m[2][2] - a.m[0][0] - a.m[1][1]) * 2;
    q.w = (a.m[1][0] - a.m[0][1]) / s;
    q.x = (a.m[0][2] + a.m[2][0]) / s;
    q.y = (a.m[1][2] + a.m[2][1]) / s;
    q.z = 0.25f * s;
  }
  return q.Normalized();
}

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r + 0.0f;  // never -0
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrLength() == 0.0f) return Identity();
  const float half = degrees * math::kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x_deg, float y_deg, float z_deg) {
  // z first, then x, then y.
  return AngleAxis(y_deg, Vector3::Up()) * AngleAxis(x_deg, Vector3::Right()) *
         AngleAxis(z_deg, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
  // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[1][0] / R[1][1] give z, R[0][2] / R[2][2] give y.
  const Matrix3 r = ToMatrix(Normalized());
  const float sx = std::clamp(-r.m[1][2], -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ex = std::asin(sx);
    ey = std::atan2(r.m[0][2], r.m[2][2]);
    ez = std::atan2(r.m[1][0], r.m[1][1]);
  } else {
    // Looking straight up or down: roll and yaw turn about the same axis; put it all in yaw.
    ex = sx > 0 ? math::kPi / 2 : -math::kPi / 2;
    ey = std::atan2(-r.m[2][0], r.m[0][0]);
    ez = 0.0f;
  }
  return {Wrap360(ex * math::kRadToDeg), Wrap360(ey * math::kRadToDeg),
          Wrap360(ez * math::kRadToDeg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 z = forward.Normalized();
  if (z.SqrLength() == 0.0f) return Identity();
  Vector3 x = Vector3::Cross(up, z).Normalized();
  if (x.SqrLength() == 0.0f) {
    // forward is parallel to up: pick any perpendicular right vector.
    x = Vector3::Cross(std::fabs(z.y) < 0.9f ? Vector3::Up() : Vector3::Right(), z).Normalized();
  }
  Vector3 y = Vector3::Cross(z, x);
  Matrix3 m{{{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}}};
  return FromMatrix(m);
}

Quaternion Quaternion::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = math::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * math::kRadToDeg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float max_degrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, max_degrees / angle));
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  const Vector3 q{x, y, z};
  const Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

}  // namespace furrow
