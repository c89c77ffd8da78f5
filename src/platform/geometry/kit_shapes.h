#pragma once
// The model kit's shapes, each written into a MeshBuilder in the part's own frame, centred on
// its origin unless said otherwise. Flat faces throughout; edges may be chamfered (`bevel`,
// metres), because a chamfer catches the light where a sharp corner looks computer-made.
#include <span>

#include "platform/geometry/mesh_builder.h"
#include "platform/geometry/relief.h"

namespace furrow::kit {

// A box of the given edge lengths, its 12 edges and 8 corners cut by `bevel`.
void BevelBox(MeshBuilder& b, Vector3 size, float bevel);
// A tapered box: `size` at the bottom (x, z) and its height (y); the top face is `top`
// (x, z) wide and deep, centred over the bottom and moved `shift` along z.
void Prism(MeshBuilder& b, Vector3 size, Vector2 top, float shift);
// A capped cylinder along y, its rims chamfered by `bevel`.
void Cylinder(MeshBuilder& b, float diameter, float length, int sides, float bevel);
// A profile of (radius, height) points turned about y, walked from the bottom up the outside
// (the solid lies to its left); `colors` gives each of its segments' colour (one each, or
// empty for the builder's colour).
void Lathe(MeshBuilder& b, std::span<const Vector2> profile, int sides, std::span<const Color> colors = {});

struct WheelShape {
  float diameter = 1;
  float width = 0.3f;
  float rimDiameter = 0.6f;
  int lugs = 0;  // tread lugs on each half of the tread, staggered into chevrons
  int sides = 16;
  Color tyre;
  Color rim;
};
// A wheel on an axle along x: a tyre with rounded shoulders and optional lugs, and a dished
// rim with its hub.
void Wheel(MeshBuilder& b, const WheelShape& w);
// A tube of `sides` sides through `points` (at least two), capped at both ends.
void Tube(MeshBuilder& b, std::span<const Vector3> points, float diameter, int sides);
// An outline of (z, y) points, a simple polygon either way round, extruded along x over
// `length` and centred on x = 0; its rims chamfered by `bevel`.
void Extrusion(MeshBuilder& b, std::span<const Vector2> outline, float length, float bevel);

// A flat rectangle facing up, `size` x and z, on the part's y = 0: ground that is only ever
// seen from above (a road's surface and its lines, a yard, a pond's water) in two triangles.
void Panel(MeshBuilder& b, Vector2 size);

struct HeightfieldShape {
  Vector2 size{1, 1};  // x and z extent, centred on the part's origin
  int cells = 1;       // grid cells along the longer side, as square as the size allows
  Vector2 origin;      // where the part's origin lies in the relief's frame
  Relief relief;
  // Height bands from low to high, shared evenly over the relief's height; a triangle's level is
  // its height over the relief's, raised by a broad seeded noise of up to `mottle` (0..1), so
  // even flat ground shows patches.
  std::span<const Color> bands;
  float mottle = 0;
  bool blend = false;  // colours blend softly between the bands, corner to corner, not face by face
  bool hasSteep = false;
  Color steep;  // the colour of slopes steeper than about 35 degrees
};
// A grid of flat-shaded triangles over the relief, each one colour: low-poly ground.
void Heightfield(MeshBuilder& b, const HeightfieldShape& h);

}  // namespace furrow::kit
