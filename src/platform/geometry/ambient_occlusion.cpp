/*
 * Darkens a mesh's vertex colours where boxes of other parts are close and where the surface faces
 * down. For each vertex it gathers the boxes whose bounds are within reach, tests points along
 * seven directions against them, and multiplies the colour by the result. Baking the same mesh
 * twice darkens it twice.
 */
#include "platform/geometry/ambient_occlusion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/scalar.h"

namespace furrow {

namespace {

// How far the rays look (metres) and what each step's hit weighs: near contact darkens most.
constexpr std::array<float, 3> kReach{0.07f, 0.2f, 0.45f};
constexpr std::array<float, 3> kWeight{1.0f, 0.7f, 0.4f};
// Rays per vertex: along the normal and a ring of six tilted 55 degrees from it.
constexpr int kRing = 6;
constexpr float kTilt = 55 * math::kDegToRad;
// How dark full occlusion gets, and the floor of the facing term (a face turned straight down).
constexpr float kStrength = 0.6f;
constexpr float kDownFacing = 0.78f;

struct Bounds {
  Vector3 lo, hi;
  bool Near(Vector3 p, float margin) const {
    return p.x >= lo.x - margin && p.x <= hi.x + margin && p.y >= lo.y - margin && p.y <= hi.y + margin &&
           p.z >= lo.z - margin && p.z <= hi.z + margin;
  }
};

// The axis-aligned box around all eight rotated corners; the bits of i choose each corner's signs.
Bounds BoundsOf(const OrientedBox& box) {
  Bounds b{box.centre, box.centre};
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{i & 1 ? box.half.x : -box.half.x, i & 2 ? box.half.y : -box.half.y,
                         i & 4 ? box.half.z : -box.half.z};
    const Vector3 p = box.centre + box.rotation * corner;
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
  }
  return b;
}

}  // namespace

void BakeAmbientOcclusion(Mesh& mesh, const std::vector<int>& vertex_parts, const std::vector<OrientedBox>& boxes,
                          const std::vector<int>& box_parts) {
  // Without a colour and a normal for each vertex the mesh is left untouched.
  if (mesh.colors.size() != mesh.vertices.size() || mesh.normals.size() != mesh.vertices.size()) return;
  std::vector<Bounds> bounds;
  bounds.reserve(boxes.size());
  for (const OrientedBox& b : boxes) bounds.push_back(BoundsOf(b));
  std::vector<size_t> near;
  float total_weight = 0;
  for (float w : kWeight) total_weight += w;
  // The score if all points were hit: 2.1 for each of 7 rays, or 14.7.
  total_weight *= 1 + kRing;
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    const Vector3 p = mesh.vertices[v], n = mesh.normals[v];
    // Boxes of the vertex's own part are skipped, or it would shade itself. A vertex with no
    // listed part gets -1.
    const int own = v < vertex_parts.size() ? vertex_parts[v] : -1;
    near.clear();
    for (size_t b = 0; b < boxes.size(); ++b)
      if (box_parts[b] != own && bounds[b].Near(p, kReach.back())) near.push_back(b);
    float hit = 0;
    if (!near.empty()) {
      // A nearly vertical normal is crossed with Right, since its cross product with Up would be
      // close to zero.
      const Vector3 t = (std::fabs(n.y) < 0.9f ? Vector3::Cross(n, Vector3::Up()) : Vector3::Cross(n, Vector3::Right()))
                            .Normalized();
      const Vector3 s = Vector3::Cross(n, t);
      for (int r = 0; r <= kRing; ++r) {
        Vector3 dir = n;
        if (r > 0) {
          const float a = 2 * math::kPi * static_cast<float>(r) / kRing;
          dir = n * std::cos(kTilt) + (t * std::cos(a) + s * std::sin(a)) * std::sin(kTilt);
        }
        for (size_t k = 0; k < kReach.size(); ++k) {
          const Vector3 q = p + dir * kReach[k];
          for (size_t b : near)
            if (boxes[b].Contains(q)) {
              hit += kWeight[k];
              // A point inside several boxes counts once.
              break;
            }
        }
      }
    }
    // Half the full score already counts as full occlusion: a hit of 7.35 gives 0.4, and 3.675
    // gives 0.7.
    const float open = 1 - kStrength * std::min(hit / total_weight * 2.0f, 1.0f);
    // An upward normal gives 1, a level one 0.89 and a downward one 0.78.
    const float facing = kDownFacing + (1 - kDownFacing) * (0.5f + 0.5f * n.y);
    Color& c = mesh.colors[v];
    const float f = open * facing;
    c = {c.r * f, c.g * f, c.b * f, c.a};
  }
}

}  // namespace furrow
