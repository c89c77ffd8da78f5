#pragma once
// Generated meshes for the game's own assets (everything is built from primitives).
#include <memory>

#include "platform/geometry/mesh.h"

namespace furrow::shapes {

// A box centred on the origin with the given edge lengths; 24 vertices so faces stay flat.
std::shared_ptr<Mesh> Box(Vector3 size);
// Cells per side of a plane at most: a million cells, two million triangles, still a mesh the
// renderer and a mesh collider take in one go.
constexpr int kMaxPlaneSegments = 1024;
// A flat grid in the x-z plane centred on the origin, facing up, with `segments_x` cells along
// x and `segments_z` along z (each clamped to 1..kMaxPlaneSegments); each cell is two
// triangles. Neighbouring triangles share their corner vertices, unless `unshared_vertices`:
// then triangle t owns vertices 3t, 3t+1 and 3t+2, so a colour set on one triangle's vertices
// stays on that triangle (worked ground is painted so).
std::shared_ptr<Mesh> Plane(float size_x, float size_z, int segments_x, int segments_z,
                            bool unshared_vertices = false);
// The same with `segments` cells along each side.
inline std::shared_ptr<Mesh> Plane(float size_x, float size_z, int segments) {
  return Plane(size_x, size_z, segments, segments);
}
// A UV sphere of the given diameter.
std::shared_ptr<Mesh> Sphere(float diameter, int rings = 12, int sectors = 24);
// A cylinder along y of the given diameter and height, centred on the origin.
std::shared_ptr<Mesh> Cylinder(float diameter, float height, int sectors = 24);
// A unit quad in the x-y plane facing -z (toward a camera looking along +z).
std::shared_ptr<Mesh> Quad(float width, float height);

}  // namespace furrow::shapes
