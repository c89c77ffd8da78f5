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
// A flat grid in the x-z plane centred on the origin, facing up, `segments` cells per side
// (clamped to 1..kMaxPlaneSegments).
std::shared_ptr<Mesh> Plane(float size_x, float size_z, int segments);
// A UV sphere of the given diameter.
std::shared_ptr<Mesh> Sphere(float diameter, int rings = 12, int sectors = 24);
// A cylinder along y of the given diameter and height, centred on the origin.
std::shared_ptr<Mesh> Cylinder(float diameter, float height, int sectors = 24);
// A unit quad in the x-y plane facing -z (toward a camera looking along +z).
std::shared_ptr<Mesh> Quad(float width, float height);

}  // namespace furrow::shapes
