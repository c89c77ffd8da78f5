#pragma once
// A blob shadow: a soft dark ellipse on the ground under a machine, the size of its footprint and
// turned with its heading. It lies on whatever ground is below (the world's GroundProbe, past the
// machine's own colliders; the plane y = 0 without one), flat on it however the machine tilts,
// and fades and spreads as the machine rises off it (a lifted implement). The quality levels
// draw it unless they draw no shadows; it is drawn with the blended things, first.
//
//   {"type": "BlobShadow", "fields": {"size": [2.4, 4.2], "center": [0, 0, 0.3]}}
#include "platform/math/vector.h"
#include "platform/render/renderer.h"

namespace furrow {

struct BlobPlacement {
  bool shown = false;    // false: no ground below within reach, or risen past `fadeHeight`
  Vector3 corners[4];    // on the ground: back left, back right, front right, front left
  Vector3 normal{0, 1, 0};
  float opacity = 0;     // after the fade with height
  float height = 0;      // of the footprint's middle above the ground
};

class BlobShadow final : public Renderer {
 public:
  BlobShadow() : Renderer(RendererKind::Blob) {}

  Vector2 size{2, 3};     // across and along the machine's heading, metres
  Vector3 center;         // the footprint's middle, in the object's own coordinates
  float opacity = 0.65f;  // darkness at the middle, standing on the ground
  float fadeHeight = 3;   // gone once the middle is this far above the ground

  // Where it lies now (worked out again after the object moved).
  const BlobPlacement& placement() const;
  BoundingBox worldBounds() const override;

  static void Declare(Declaration<BlobShadow>& d);

 private:
  void Place() const;
  mutable bool placed_ = false;
  mutable unsigned placed_pose_ = 0;
  mutable BlobPlacement placement_;
};

}  // namespace furrow
