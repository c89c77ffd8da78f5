#include "platform/render/blob_shadow.h"

#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/scene/declaration.h"
#include "platform/scene/ground_probe.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

// The probe starts this far above the footprint's middle, so a machine sunk a little into a
// slope still finds the ground it stands on (its own colliders are passed over).
constexpr float kProbeLift = 1.5f;
// Above the ground along its normal, clear of its triangles at any distance.
constexpr float kLift = 0.03f;
// How much wider a blob grows by the time it has faded out.
constexpr float kSpread = 0.35f;

}  // namespace

const BlobPlacement& BlobShadow::placement() const {
  const unsigned pose = transform().worldVersion();
  if (!placed_ || pose != placed_pose_) {
    Place();
    placed_pose_ = pose;
    placed_ = true;
  }
  return placement_;
}

void BlobShadow::Place() const {
  BlobPlacement p;
  const Transform& t = transform();
  const Vector3 middle = t.TransformPoint(center);
  const float reach = std::max(fadeHeight, 0.0f);
  GroundPoint ground{{middle.x, 0, middle.z}, {0, 1, 0}};
  bool found = middle.y >= -kProbeLift;
  if (GroundProbe* probe = world().Service<GroundProbe>())
    found = probe->GroundBelow(middle + Vector3{0, kProbeLift, 0}, kProbeLift + reach, &t, ground);
  p.height = std::max(0.0f, middle.y - ground.point.y);
  const float rise = reach > 0 ? math::Clamp01(p.height / reach) : 1;
  p.opacity = math::Clamp01(opacity) * (1 - rise);
  p.shown = found && p.opacity > 0.004f;
  if (p.shown) {
    Vector3 n = ground.normal.Normalized();
    if (n.SqrLength() == 0) n = Vector3::Up();
    // The heading laid flat on the ground; a machine standing on its nose keeps its up instead.
    Vector3 along = Vector3::ProjectOnPlane(t.forward(), n);
    if (along.SqrLength() < 1e-4f) along = Vector3::ProjectOnPlane(t.up(), n);
    along = along.Normalized();
    const Vector3 across = Vector3::Cross(n, along).Normalized();
    const float grow = 1 + kSpread * rise;
    const Vector3 half_across = across * (size.x * 0.5f * grow), half_along = along * (size.y * 0.5f * grow);
    const Vector3 at = ground.point + n * kLift;
    p.corners[0] = at - half_across - half_along;
    p.corners[1] = at + half_across - half_along;
    p.corners[2] = at + half_across + half_along;
    p.corners[3] = at - half_across + half_along;
    p.normal = n;
  }
  placement_ = p;
}

BoundingBox BlobShadow::worldBounds() const {
  const BlobPlacement& p = placement();
  BoundingBox box;
  if (!p.shown) return box;
  for (const Vector3& c : p.corners) box.Encapsulate(c);
  return box;
}

void BlobShadow::Declare(Declaration<BlobShadow>& d) {
  d.Inherit<Renderer>()
      .Field("size", &BlobShadow::size)
      .Field("center", &BlobShadow::center)
      .Field("opacity", &BlobShadow::opacity, Within(0.0f, 1.0f))
      .Field("fadeHeight", &BlobShadow::fadeHeight, Within(0.0f, 100.0f));
}

}  // namespace furrow
