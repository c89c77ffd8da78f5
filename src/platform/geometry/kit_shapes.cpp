/*
 * Turns the kit's shapes into flat faces and rough occlusion boxes, all written to the MeshBuilder
 * passed in. A shape works out corner points in the part's own frame and hands each face over with
 * a direction that merely has to point outward: the builder flips the winding to suit and drops
 * faces without area, so corner order may go either way round. Cylinder and Wheel prepare a
 * profile for Lathe, and Extrusion has its ends cut by ear clipping. A colour set by one shape
 * stays on the builder for the next.
 */
#include "platform/geometry/kit_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/math/scalar.h"

namespace furrow::kit {

namespace {

Vector3 Axis(int k, float s) {
  Vector3 v;
  v[k] = s;
  return v;
}

// A block on three perpendicular unit axes: six faces.
void Block(MeshBuilder& b, Vector3 centre, const std::array<Vector3, 3>& axes, Vector3 half) {
  // The face across axis k is spanned by the other two axes, taken in cyclic order and scaled by
  // their half lengths. The axes must be unit length and perpendicular, or the block comes out
  // sheared.
  for (int k = 0; k < 3; ++k)
    for (float s : {-1.0f, 1.0f}) {
      const Vector3 n = axes[k] * s;
      const Vector3 u = axes[(k + 1) % 3] * half[(k + 1) % 3], v = axes[(k + 2) % 3] * half[(k + 2) % 3];
      const Vector3 c = centre + n * half[k];
      b.Face({c - u - v, c - u + v, c + u + v, c + u - v}, n);
    }
}

// A point on a circle about y at angle `a` (0 on +z, turning toward +x).
Vector3 OnCircle(float r, float y, float a) { return {r * std::sin(a), y, r * std::cos(a)}; }

float SignedArea(std::span<const Vector2> p) {
  // Shoelace sum: positive for a counter-clockwise walk, negative for a clockwise one. The square
  // (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 and gives 1.
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], c = p[(i + 1) % p.size()];
    area += a.x * c.y - c.x * a.y;
  }
  return area / 2;
}

// Ear clipping of a simple polygon (counter-clockwise): triangles as index triples.
std::vector<std::array<size_t, 3>> Triangulate(std::span<const Vector2> p) {
  std::vector<std::array<size_t, 3>> out;
  std::vector<size_t> left(p.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = i;
  auto cross = [](Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  size_t guard = 0;
  // Each pass removes one corner or leaves through the break below, so n corners take at most n -
  // 3 passes; the guard is only a backstop.
  while (left.size() > 3 && guard++ < 4 * p.size() * p.size()) {
    bool clipped = false;
    for (size_t i = 0; i < left.size() && !clipped; ++i) {
      const size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      const Vector2 a = p[ia], bb = p[ib], c = p[ic];
      // Straight corners fail this test as well, since a triangle there would have no area.
      if (cross(a, bb, c) <= 1e-9f) continue;  // a reflex corner is no ear
      bool inside = false;
      for (size_t j : left) {
        if (j == ia || j == ib || j == ic) continue;
        // The candidate is counter-clockwise after the test above, so a point is inside when it
        // lies left of all three edges. A point exactly on an edge counts as inside and blocks the
        // ear.
        if (cross(a, bb, p[j]) >= 0 && cross(bb, c, p[j]) >= 0 && cross(c, a, p[j]) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.push_back({ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) break;  // not simple after all: keep what was clipped
  }
  if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
  return out;
}

}  // namespace

// Every corner of the box becomes three points, one on each of the faces that meet there. The six
// faces, the edge strips and the corner triangles all take their points from `corner`, so they
// join without gaps. With size 2 and bevel 0.1, corner (+,+,+) gives (1, 0.9, 0.9), (0.9, 1, 0.9)
// and (0.9, 0.9, 1).
void BevelBox(MeshBuilder& b, Vector3 size, float bevel) {
  const Vector3 h = size / 2;
  // At the limit a side of length 1 has half 0.5 and cut 0.45, so a face still reaches 0.05 either
  // side of its middle and never turns inside out.
  const float cut = std::clamp(bevel, 0.0f, 0.45f * std::min({size.x, size.y, size.z}));
  b.Occupies({}, h);
  // The corner with signs s, moved in by the cut along every axis but k.
  auto corner = [&](Vector3 s, int k) {
    Vector3 p;
    for (int i = 0; i < 3; ++i) p[i] = s[i] * (i == k ? h[i] : h[i] - cut);
    return p;
  };
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      auto at = [&](float si, float sj) {
        Vector3 v = Axis(k, s);
        v[i] = si;
        v[j] = sj;
        return corner(v, k);
      };
      b.Face({at(-1, -1), at(-1, 1), at(1, 1), at(1, -1)}, Axis(k, s));
    }
    // The four edges along axis k.
    if (cut <= 0) continue;
    for (float si : {-1.0f, 1.0f})
      for (float sj : {-1.0f, 1.0f}) {
        // The signs of the edge's two ends, which differ only along k. Asking `corner` for i gives
        // the strip's side on face i, and asking for j its side on face j.
        Vector3 lo, hi;
        lo[i] = hi[i] = si;
        lo[j] = hi[j] = sj;
        lo[k] = -1;
        hi[k] = 1;
        b.Face({corner(lo, i), corner(hi, i), corner(hi, j), corner(lo, j)}, Axis(i, si) + Axis(j, sj));
      }
  }
  // Without a cut the three points of each corner coincide and there is no triangle to fill.
  if (cut <= 0) return;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const Vector3 s{sx, sy, sz};
        b.Triangle(corner(s, 0), corner(s, 1), corner(s, 2), s);
      }
}

// Both rings list their corners in the same order, so side i simply joins corners i and i + 1 of
// each.
void Prism(MeshBuilder& b, Vector3 size, Vector2 top, float shift) {
  const float hy = size.y / 2;
  const Vector3 lo[4] = {{-size.x / 2, -hy, -size.z / 2}, {-size.x / 2, -hy, size.z / 2},
                         {size.x / 2, -hy, size.z / 2}, {size.x / 2, -hy, -size.z / 2}};
  const Vector3 hi[4] = {{-top.x / 2, hy, shift - top.y / 2}, {-top.x / 2, hy, shift + top.y / 2},
                         {top.x / 2, hy, shift + top.y / 2}, {top.x / 2, hy, shift - top.y / 2}};
  // The box encloses bottom and top together. With size.z 2, top.y 1 and shift 0.5, the bottom
  // spans -1 to 1 and the top 0 to 1; the box spans -1 to 1.5.
  b.Occupies({0, 0, shift / 2}, {std::max(size.x, top.x) / 2, hy, (std::max(size.z, top.y) + std::fabs(shift)) / 2});
  b.Face({lo[0], lo[1], lo[2], lo[3]}, Vector3::Down());
  // A top of no width or depth is allowed: this face then vanishes in the builder, and sides whose
  // upper corners meet become triangles.
  b.Face({hi[0], hi[1], hi[2], hi[3]}, Vector3::Up());
  const Vector3 centre{0, 0, shift / 2};
  for (int i = 0; i < 4; ++i) {
    const int n = (i + 1) % 4;
    const Vector3 mid = (lo[i] + lo[n] + hi[i] + hi[n]) / 4;
    b.Face({lo[i], lo[n], hi[n], hi[i]}, Vector3{mid.x - centre.x, 0, mid.z - centre.z});
  }
}

void Lathe(MeshBuilder& b, std::span<const Vector2> profile, int sides, std::span<const Color> colors) {
  if (profile.size() < 2) return;
  sides = std::clamp(sides, 3, 64);
  float r_max = 0, y_lo = profile[0].y, y_hi = profile[0].y;
  for (Vector2 p : profile) {
    r_max = std::max(r_max, p.x);
    y_lo = std::min(y_lo, p.y);
    y_hi = std::max(y_hi, p.y);
  }
  b.Occupies({0, (y_lo + y_hi) / 2, 0}, {r_max, (y_hi - y_lo) / 2, r_max});
  const float step = 2 * math::kPi / static_cast<float>(sides);
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    // Colours count only when there is exactly one per segment; a span of another length is
    // ignored. The last segment's colour stays set on the builder afterwards.
    if (colors.size() + 1 == profile.size()) b.SetColor(colors[i]);
    const Vector2 p = profile[i], q = profile[i + 1];
    // The solid lies left of the walk: its outside is to the right, (dy, -dr).
    const float nr = q.y - p.y, ny = -(q.x - p.x);
    // A flat ring that does not reach the axis falls through to the quads below.
    if (p.y == q.y && (p.x == 0 || q.x == 0)) {
      // A flat disc on the axis: one polygon, not a fan of slivers.
      const float r = std::max(p.x, q.x);
      std::vector<Vector3> ring;
      for (int j = 0; j < sides; ++j) ring.push_back(OnCircle(r, p.y, step * static_cast<float>(j)));
      b.Face(ring, {0, ny, 0});
      continue;
    }
    for (int j = 0; j < sides; ++j) {
      // The outward direction is taken at the facet's middle angle, where it is square to the flat
      // facet rather than to one of its edges.
      const float a0 = step * static_cast<float>(j), a1 = a0 + step, am = a0 + step / 2;
      const Vector3 out = OnCircle(nr, 0, am) + Vector3{0, ny, 0};
      // Where one end of the segment lies on the axis, two of these corners meet and the builder
      // makes a triangle of them.
      b.Face({OnCircle(p.x, p.y, a0), OnCircle(q.x, q.y, a0), OnCircle(q.x, q.y, a1), OnCircle(p.x, p.y, a1)}, out);
    }
  }
}

void Cylinder(MeshBuilder& b, float diameter, float length, int sides, float bevel) {
  const float r = diameter / 2, h = length / 2;
  // Diameter 1, length 2 and bevel 0.1 give the profile (0,-1), (0.4,-1), (0.5,-0.9), (0.5,0.9),
  // (0.4,1), (0,1).
  const float cut = std::clamp(bevel, 0.0f, 0.45f * std::min(r, h));
  std::vector<Vector2> profile{{0, -h}, {r - cut, -h}};
  if (cut > 0) profile.push_back({r, -h + cut});
  if (cut > 0) profile.push_back({r, h - cut});
  else profile.push_back({r, h});
  profile.push_back({r - cut, h});
  profile.push_back({0, h});
  if (cut <= 0) {
    profile.erase(profile.begin() + 3);  // {r - 0, h} is the corner itself
  }
  Lathe(b, profile, sides);
}

void Wheel(MeshBuilder& b, const WheelShape& w) {
  const float r = w.diameter / 2, half = w.width / 2;
  // Keeps the rim inside the tyre, whatever the given diameters, so the tyre's side wall always
  // has some height and the profile does not fold over.
  const float rim = std::clamp(w.rimDiameter / 2, 0.05f * r, 0.95f * r);
  const float shoulder = std::min(0.3f * half, 0.3f * (r - rim));
  // The rim's disc is sunk by `dish`, and the hub stands out from the disc by `hub_out`. For the
  // default shape these are 0.0375 and 0.0624, so the hub ends about 0.025 beyond the tyre's side.
  const float dish = 0.25f * half, hub = std::max(0.18f * rim, 0.04f), hub_out = 0.6f * hub + 0.03f;
  // Laid out about y, turned onto the x axle below; the tyre's segments first, then the rim's.
  const std::vector<Vector2> profile{
      {0, -half + dish - hub_out}, {hub, -half + dish - hub_out}, {hub, -half + dish}, {0.85f * rim, -half + dish},
      {rim, -half},  // the rim's lip, then the tyre
      {r - shoulder, -half}, {r, -half + shoulder}, {r, half - shoulder}, {r - shoulder, half},
      {rim, half},  // the tyre's inner bead, then the dished rim out to the hub
      {0.85f * rim, half - dish}, {hub, half - dish}, {hub, half - dish + hub_out}, {0, half - dish + hub_out}};
  // Fourteen points make thirteen segments. Segments 4 to 8 run from the lip at point 4 to the
  // bead at point 9: side wall, shoulder, tread, shoulder, side wall. Adding a profile point means
  // moving these indices too.
  std::vector<Color> colors(profile.size() - 1, w.rim);
  for (size_t i = 4; i < 9; ++i) colors[i] = w.tyre;
  // The axle along x: the lathe about y is turned onto it.
  b.BeginTurn(Quaternion::AngleAxis(-90, Vector3::Forward()));
  Lathe(b, profile, w.sides, colors);
  // The lugs below are laid out with the axle already along x, so the turn has to end before them.
  b.EndTurn();
  if (w.lugs <= 0) return;
  // Lugs in two staggered rows, each slanting toward the middle: a chevron tread.
  b.SetColor(w.tyre);
  const float pitch = 2 * math::kPi / static_cast<float>(w.lugs);
  const float lug_h = std::max(0.04f * r, 0.015f), lug_w = 0.32f * pitch * r, lug_l = 0.5f * w.width;
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < w.lugs; ++k) {
      // The second row is offset by half a pitch: 12 lugs stand 30 degrees apart, with the rows 15
      // degrees out of step.
      const float a = pitch * (static_cast<float>(k) + (side > 0 ? 0.5f : 0.0f));
      const Vector3 radial{0, std::cos(a), std::sin(a)}, tangent{0, -std::sin(a), std::cos(a)};
      const float slant = side * 25 * math::kDegToRad;
      // `along` and `across` are the axle direction and the tangent turned together by the slant,
      // so with `radial` they stay the three perpendicular unit axes that Block needs.
      const Vector3 along = Vector3::Right() * std::cos(slant) + tangent * std::sin(slant);
      const Vector3 across = Vector3::Right() * -std::sin(slant) + tangent * std::cos(slant);
      // The lug's underside lies at radius r - 0.005, slightly sunk below the tyre's nominal
      // radius.
      const Vector3 centre = Vector3::Right() * (side * 0.27f * w.width) + radial * (r + lug_h / 2 - 0.005f);
      Block(b, centre, {along, radial, across}, {lug_l / 2, lug_h / 2, lug_w / 2});
    }
}

void Tube(MeshBuilder& b, std::span<const Vector3> points, float diameter, int sides) {
  if (points.size() < 2) return;
  sides = std::clamp(sides, 3, 32);
  const float r = diameter / 2;
  const size_t n = points.size();
  std::vector<std::vector<Vector3>> rings(n);
  std::vector<Vector3> tangents(n);
  for (size_t i = 0; i < n; ++i) {
    // Inner points take the direction from their previous to their next neighbour; the two ends
    // have only one segment to go by.
    const Vector3 prev = points[i == 0 ? 0 : i - 1], next = points[i + 1 == n ? n - 1 : i + 1];
    tangents[i] = (next - prev).Normalized();
  }
  // A frame carried along the path without twisting.
  Vector3 normal = std::fabs(tangents[0].y) < 0.9f ? Vector3::Up() : Vector3::Right();
  for (size_t i = 0; i < n; ++i) {
    const Vector3 t = tangents[i];
    // Each ring starts from the previous ring's normal with its part along t removed, so the rings
    // must be made in path order. That keeps point j of one ring facing point j of the next.
    normal = (normal - t * Vector3::Dot(normal, t)).Normalized();
    const Vector3 binormal = Vector3::Cross(t, normal);
    // A bent joint is mitred: its ring stretches across the bend so the tube keeps its
    // thickness round it.
    float widen = 1;
    Vector3 bend;
    if (i > 0 && i + 1 < n) {
      const Vector3 in = (points[i] - points[i - 1]).Normalized(), out = (points[i + 1] - points[i]).Normalized();
      // A right-angled bend between equal segments has the tangent 45 degrees from each, so widen
      // is 1 / 0.707, about 1.41. The floor of 0.5 keeps sharper bends from stretching beyond
      // twice the radius.
      widen = 1 / std::max(Vector3::Dot(in, t), 0.5f);
      bend = Vector3::ProjectOnPlane(out - in, t).Normalized();
    }
    for (int j = 0; j < sides; ++j) {
      const float a = 2 * math::kPi * static_cast<float>(j) / static_cast<float>(sides);
      Vector3 o = (normal * std::cos(a) + binormal * std::sin(a)) * r;
      // Only the part of the offset along the bend grows, from 1 to `widen` times its length;
      // across it the ring keeps radius r.
      o += bend * (Vector3::Dot(o, bend) * (widen - 1));
      rings[i].push_back(points[i] + o);
    }
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector3 d = points[i + 1] - points[i];
    // One box per segment, its z axis turned onto the segment, lets the occlusion follow the
    // bends.
    b.Occupies((points[i] + points[i + 1]) / 2, {r, r, d.Length() / 2}, Quaternion::LookRotation(d));
    for (int j = 0; j < sides; ++j) {
      const int k = (j + 1) % sides;
      const Vector3 mid = (rings[i][j] + rings[i][k] + rings[i + 1][j] + rings[i + 1][k]) / 4;
      const Vector3 axis_point = (points[i] + points[i + 1]) / 2;
      const Vector3 out = Vector3::ProjectOnPlane(mid - axis_point, d.Normalized());
      b.Face({rings[i][j], rings[i + 1][j], rings[i + 1][k], rings[i][k]}, out);
    }
  }
  // The first tangent points into the tube, hence the minus.
  b.Face(rings.front(), -tangents.front());
  b.Face(rings.back(), tangents.back());
}

void Extrusion(MeshBuilder& b, std::span<const Vector2> outline, float length, float bevel) {
  if (outline.size() < 3) return;
  std::vector<Vector2> p(outline.begin(), outline.end());
  // The edge normals and Triangulate below both depend on this direction.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());  // counter-clockwise from here on
  const size_t n = p.size();
  float lo_z = p[0].x, hi_z = p[0].x, lo_y = p[0].y, hi_y = p[0].y;
  for (Vector2 q : p) {
    lo_z = std::min(lo_z, q.x);
    hi_z = std::max(hi_z, q.x);
    lo_y = std::min(lo_y, q.y);
    hi_y = std::max(hi_y, q.y);
  }
  const float half = length / 2;
  const float cut = std::clamp(bevel, 0.0f, 0.45f * std::min({half, hi_z - lo_z, hi_y - lo_y}));
  b.Occupies({0, (lo_y + hi_y) / 2, (lo_z + hi_z) / 2}, {half, (hi_y - lo_y) / 2, (hi_z - lo_z) / 2});
  // Each edge's outward normal in the (z, y) plane: right of the walk.
  std::vector<Vector2> edge_normal(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 d = p[(i + 1) % n] - p[i];
    // The floor avoids dividing by zero where two neighbouring points coincide.
    const float len = std::max(d.Length(), 1e-6f);
    edge_normal[i] = {d.y / len, -d.x / len};
  }
  // The caps' outline, moved in by the cut along each corner's bisector.
  std::vector<Vector2> inset(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = edge_normal[(i + n - 1) % n], c = edge_normal[i];
    Vector2 m = a + c;
    const float len = m.Length();
    m = len > 1e-6f ? m / len : c;
    // Dividing by the cosine between bisector and normal moves both adjoining edges in by the full
    // cut. At a square corner it is 0.707, so the point moves 1.41 cuts. The floor of 0.35 holds
    // very sharp corners to under 3 cuts.
    inset[i] = p[i] - m * (cut / std::max(Vector2::Dot(m, c), 0.35f));
  }
  // An outline point holds z in its x and height in its y.
  auto at = [](Vector2 q, float x) { return Vector3{x, q.y, q.x}; };
  const float side = half - cut;
  for (size_t i = 0; i < n; ++i) {
    const size_t k = (i + 1) % n;
    const Vector3 out{0, edge_normal[i].y, edge_normal[i].x};
    b.Face({at(p[i], -side), at(p[k], -side), at(p[k], side), at(p[i], side)}, out);
    if (cut <= 0) continue;
    // The chamfer joins the full outline at `side` to the inset one at `half`. Without a cut the
    // two coincide.
    for (float s : {-1.0f, 1.0f})
      b.Face({at(p[i], s * side), at(p[k], s * side), at(inset[k], s * half), at(inset[i], s * half)},
             out + Vector3{s, 0, 0});
  }
  // One triangulation serves both ends, since the builder turns each triangle to face along its
  // own s.
  for (const auto& tri : Triangulate(inset))
    for (float s : {-1.0f, 1.0f})
      b.Triangle(at(inset[tri[0]], s * half), at(inset[tri[1]], s * half), at(inset[tri[2]], s * half), {s, 0, 0});
}

void Panel(MeshBuilder& b, Vector2 size) {
  const float x = size.x / 2, z = size.y / 2;
  // A thin slab under the surface, so what stands on it is shaded at its foot.
  b.Occupies({0, -0.05f, 0}, {x, 0.05f, z});
  b.Face({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}}, Vector3::Up());
}

void Heightfield(MeshBuilder& b, const HeightfieldShape& h) {
  const float longer = std::max(h.size.x, h.size.y);
  // For 100 by 30 with 8 cells a cell is 12.5, giving 8 cells along x and lround(2.4) = 2 along z,
  // each 15 deep.
  const float cell = longer / static_cast<float>(std::max(h.cells, 1));
  const int nx = std::max(1, static_cast<int>(std::lround(h.size.x / cell)));
  const int nz = std::max(1, static_cast<int>(std::lround(h.size.y / cell)));
  const float dx = h.size.x / static_cast<float>(nx), dz = h.size.y / static_cast<float>(nz);
  const Vector2 corner{-h.size.x / 2, -h.size.y / 2};
  std::vector<Vector3> grid(static_cast<size_t>((nx + 1) * (nz + 1)));
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      const Vector2 local{corner.x + dx * static_cast<float>(i), corner.y + dz * static_cast<float>(j)};
      grid[static_cast<size_t>(j * (nx + 1) + i)] = {local.x, ReliefHeight(h.relief, h.origin + local), local.y};
    }
  auto at = [&](int i, int j) { return grid[static_cast<size_t>(j * (nx + 1) + i)]; };
  // Flat relief has no height to divide by; with 1 its level comes from the mottle alone wherever
  // p.y is 0.
  const float top = h.relief.height > 0 ? h.relief.height : 1;
  const int bands = static_cast<int>(h.bands.size());
  // A point's level: its height over the relief's, raised by the broad mottle.
  auto level = [&](Vector3 p) {
    const Vector2 place = h.origin + Vector2{p.x, p.z};
    return p.y / top + h.mottle * SmoothNoise(h.relief.seed + 17, place * (1 / 90.0f));
  };
  auto band = [&](float l) {
    // With four bands level 0.5 picks band 2, and level 1 would pick band 4 but is held to 3.
    // There must be at least one band.
    return h.bands[static_cast<size_t>(std::clamp(static_cast<int>(l * static_cast<float>(bands)), 0, bands - 1))];
  };
  // Between the bands' middles, a blend of the two.
  auto blended = [&](float l) {
    // A band's pure colour sits at its middle: with four bands, level 0.125 gives t = 0 and band 0
    // alone, while 0.5 gives t = 1.5, an even mix of bands 1 and 2.
    const float t = std::clamp(l * static_cast<float>(bands) - 0.5f, 0.0f, static_cast<float>(bands - 1));
    const int k = std::min(static_cast<int>(t), bands - 1);
    return k + 1 < bands ? Color::Lerp(h.bands[static_cast<size_t>(k)], h.bands[static_cast<size_t>(k + 1)], t - static_cast<float>(k))
                         : h.bands[static_cast<size_t>(k)];
  };
  auto triangle = [&](Vector3 a, Vector3 c, Vector3 d) {
    const Vector3 n = Vector3::Cross(c - a, d - a).Normalized();
    // Steepness comes first, so it overrides both banded and blended colours. The limit 0.82 is
    // about the cosine of 35 degrees.
    if (h.hasSteep && std::fabs(n.y) < 0.82f) {
      b.SetColor(h.steep);
    } else if (bands > 0 && h.blend) {
      b.Triangle(a, c, d, Vector3::Up(), {blended(level(a)), blended(level(c)), blended(level(d))});
      return;
    } else if (bands > 0) {
      b.SetColor(band(level((a + c + d) / 3)));
    }
    b.Triangle(a, c, d, Vector3::Up());
  };
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const Vector3 p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
      // The cells' diagonals alternate, so the facets do not all lean one way.
      if ((i + j) % 2 == 0) {
        triangle(p00, p01, p11);
        triangle(p00, p11, p10);
      } else {
        triangle(p00, p01, p10);
        triangle(p10, p01, p11);
      }
    }
}

}  // namespace furrow::kit
