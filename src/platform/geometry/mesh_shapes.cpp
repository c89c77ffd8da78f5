/*
 * Fills the vertex, normal, uv and index arrays of simple solids and flat surfaces. Box and Quad
 * are put together from AddQuad; the others lay out their vertices in a regular order and work out
 * the triangle indices from that order, so the vertex loop and the index loop of a shape have to
 * change together. Triangles run clockwise seen from the front. A corner is repeated where its
 * normal or uv differs between faces, since a vertex holds just one of each.
 */
#include "platform/geometry/mesh_shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace furrow::shapes {

namespace {
// Adds a quad a-b-c-d (clockwise seen from the front) as two triangles.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  // Read before the four corners go in, so the indices start at this quad's own first corner. The
  // third quad of a box has base 8 and the triangles 8, 9, 10 and 8, 10, 11.
  const int base = static_cast<int>(m.vertices.size());
  for (Vector3 v : {a, b, c, d}) {
    m.vertices.push_back(v);
    m.normals.push_back(normal);
  }
  m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size) {
  auto m = std::make_shared<Mesh>();
  const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
  AddQuad(*m, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, {0, 0, -1});  // back (-z)
  AddQuad(*m, {x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}, {0, 0, 1});      // front (+z)
  AddQuad(*m, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}, {-1, 0, 0}); // left
  AddQuad(*m, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, {1, 0, 0});      // right
  AddQuad(*m, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0, 1, 0});      // top
  AddQuad(*m, {-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {0, -1, 0}); // bottom
  return m;
}

std::shared_ptr<Mesh> Plane(float size_x, float size_z, int segments_x, int segments_z, bool unshared_vertices) {
  // The counts divide the uv below, so they are clamped before use: 0 or a negative count becomes
  // one cell. The upper limit also keeps indices well inside an int, with 1024 x 1024 x 6 =
  // 6291456 vertices at most.
  segments_x = std::clamp(segments_x, 1, kMaxPlaneSegments);
  segments_z = std::clamp(segments_z, 1, kMaxPlaneSegments);
  auto m = std::make_shared<Mesh>();
  // Corners per row, one more than the cells. With 2 cells along x, nx is 3, and cell (1, 0) has
  // the corners a = 1, b = 4, c = 5, d = 2.
  const int nx = segments_x + 1;
  auto corner_uv = [&](int ix, int iz) {
    return Vector2{static_cast<float>(ix) / static_cast<float>(segments_x),
                   static_cast<float>(iz) / static_cast<float>(segments_z)};
  };
  // Shifts uv 0..1 to run from -size / 2 to size / 2, so uv.x 0.25 on a width of 8 lands at x =
  // -2.
  auto corner = [&](Vector2 uv) { return Vector3{(uv.x - 0.5f) * size_x, 0, (uv.y - 0.5f) * size_z}; };
  auto add_vertex = [&](Vector2 uv) {
    m->vertices.push_back(corner(uv));
    m->normals.push_back(Vector3::Up());
    m->uv.push_back(uv);
  };
  if (!unshared_vertices)
    for (int iz = 0; iz <= segments_z; ++iz)
      for (int ix = 0; ix <= segments_x; ++ix) add_vertex(corner_uv(ix, iz));
  for (int iz = 0; iz < segments_z; ++iz)
    for (int ix = 0; ix < segments_x; ++ix) {
      // Corners a (ix, iz), b (ix, iz + 1), c (ix + 1, iz + 1), d (ix + 1, iz): the triangles
      // a-b-c and a-c-d are clockwise seen from above (+y) in the left-handed frame.
      const int cell[6][2] = {{ix, iz}, {ix, iz + 1}, {ix + 1, iz + 1}, {ix, iz}, {ix + 1, iz + 1}, {ix + 1, iz}};
      for (const auto& k : cell) {
        if (unshared_vertices) {
          // The index must be taken before add_vertex, while the vertex count still equals the
          // index the new vertex will get.
          m->triangles.push_back(static_cast<int>(m->vertices.size()));
          add_vertex(corner_uv(k[0], k[1]));
        } else {
          m->triangles.push_back(k[1] * nx + k[0]);
        }
      }
    }
  return m;
}

std::shared_ptr<Mesh> Sphere(float diameter, int rings, int sectors) {
  auto m = std::make_shared<Mesh>();
  const float r = diameter / 2;
  for (int i = 0; i <= rings; ++i) {
    const float phi = math::kPi * static_cast<float>(i) / rings;  // 0 at the top
    // The last column stands where the first does but has u = 1 instead of 0. Without it the final
    // sector would squeeze the whole texture backwards into one strip.
    for (int j = 0; j <= sectors; ++j) {
      const float theta = 2 * math::kPi * static_cast<float>(j) / sectors;
      Vector3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
      m->vertices.push_back(n * r);
      m->normals.push_back(n);
      m->uv.push_back({static_cast<float>(j) / sectors, 1 - static_cast<float>(i) / rings});
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sectors; ++j) {
      // Each ring holds sectors + 1 vertices, so c lies directly below a. At the poles a whole
      // ring falls together, which leaves one of the two triangles in each cell there without
      // area.
      const int a = i * (sectors + 1) + j, b = a + 1, c = a + sectors + 1, d = c + 1;
      // a and b on the upper ring, b further round toward +x; clockwise seen from outside.
      m->triangles.insert(m->triangles.end(), {a, d, b, a, c, d});
    }
  return m;
}

std::shared_ptr<Mesh> Cylinder(float diameter, float height, int sectors) {
  auto m = std::make_shared<Mesh>();
  const float r = diameter / 2, h = height / 2;
  for (int j = 0; j <= sectors; ++j) {
    const float theta = 2 * math::kPi * static_cast<float>(j) / sectors;
    Vector3 n{std::sin(theta), 0, std::cos(theta)};
    m->vertices.push_back({n.x * r, -h, n.z * r});
    m->vertices.push_back({n.x * r, h, n.z * r});
    m->normals.insert(m->normals.end(), {n, n});
    m->uv.insert(m->uv.end(), {{static_cast<float>(j) / sectors, 0}, {static_cast<float>(j) / sectors, 1}});
  }
  for (int j = 0; j < sectors; ++j) {
    // The side vertices alternate bottom and top, so each step round moves the index by 2: j = 3
    // gives a = 6, b = 7, c = 8, d = 9.
    const int a = 2 * j, b = a + 1, c = a + 2, d = a + 3;
    // a bottom and b top at this angle, c and d one step round; clockwise seen from outside.
    m->triangles.insert(m->triangles.end(), {a, d, b, a, c, d});
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? h : -h;
    const Vector3 n = cap ? Vector3::Up() : Vector3::Down();
    // Caps get their own rim vertices because their normals point along y, not outward like the
    // side's. With 24 sectors the side takes 50 vertices, so the bottom centre is 50 and the top
    // centre 76.
    const int centre = static_cast<int>(m->vertices.size());
    m->vertices.push_back({0, y, 0});
    m->normals.push_back(n);
    m->uv.push_back({0.5f, 0.5f});
    for (int j = 0; j <= sectors; ++j) {
      const float theta = 2 * math::kPi * static_cast<float>(j) / sectors;
      m->vertices.push_back({std::sin(theta) * r, y, std::cos(theta) * r});
      m->normals.push_back(n);
      m->uv.push_back({0.5f + std::sin(theta) / 2, 0.5f + std::cos(theta) / 2});
    }
    for (int j = 0; j < sectors; ++j) {
      const int a = centre + 1 + j, b = a + 1;
      // The same rim order looks clockwise from above and anticlockwise from below, so the bottom
      // cap swaps a and b.
      if (cap) m->triangles.insert(m->triangles.end(), {centre, a, b});
      else m->triangles.insert(m->triangles.end(), {centre, b, a});
    }
  }
  return m;
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  const float x = width / 2, y = height / 2;
  AddQuad(*m, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, {0, 0, -1});
  return m;
}

}  // namespace furrow::shapes
