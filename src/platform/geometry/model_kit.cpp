/*
 * Turns a list of part descriptions into one coloured mesh, and into a text key that tells lists
 * apart. BuildKitMesh sends each part, and its mirror image if asked for, through AddShape into a
 * shared MeshBuilder, then takes the result out and darkens it by occlusion. Declare names the
 * fields for loading and attaches their checks. A new field that affects the mesh therefore needs
 * a place in Declare, in the building code and in KitKey.
 */
#include "platform/geometry/model_kit.h"

#include <cstdio>

#include "platform/geometry/ambient_occlusion.h"
#include "platform/geometry/kit_shapes.h"
#include "platform/geometry/mesh_builder.h"
#include "platform/geometry/palette.h"
#include "platform/math/quaternion.h"

namespace furrow {

namespace {

// Find leaves its output alone when the name is unknown, so an unknown or empty name gives white.
Color PaletteColor(const std::string& name) {
  Color c = Color::White();
  palette::Find(name, c);
  return c;
}

std::vector<Color> PaletteColors(const std::vector<std::string>& names) {
  std::vector<Color> out;
  for (const std::string& n : names) out.push_back(PaletteColor(n));
  return out;
}

void AddShape(MeshBuilder& b, const KitPart& p) {
  switch (p.shape) {
    case KitShape::Box: kit::BevelBox(b, p.size, p.bevel); break;
    case KitShape::Prism: kit::Prism(b, p.size, p.top, p.shift); break;
    case KitShape::Cylinder: kit::Cylinder(b, p.diameter, p.length, p.sides, p.bevel); break;
    case KitShape::Wheel: {
      kit::WheelShape w;
      w.diameter = p.diameter;
      w.width = p.length;
      w.rimDiameter = p.rimDiameter;
      w.lugs = p.lugs;
      w.sides = p.sides;
      // The wheel has two colours, so both are passed in the shape: the part's own colour goes to
      // the tyre and rimColor to the rim.
      w.tyre = PaletteColor(p.color);
      w.rim = PaletteColor(p.rimColor);
      kit::Wheel(b, w);
      break;
    }
    case KitShape::Tube: kit::Tube(b, p.points, p.diameter, p.sides); break;
    case KitShape::Lathe: {
      const std::vector<Color> colors = PaletteColors(p.colors);
      kit::Lathe(b, p.profile, p.sides, colors);
      break;
    }
    case KitShape::Extrusion: kit::Extrusion(b, p.profile, p.length, p.bevel); break;
    case KitShape::Panel: kit::Panel(b, {p.size.x, p.size.z}); break;
    case KitShape::Heightfield: {
      const std::vector<Color> bands = PaletteColors(p.colors);
      kit::HeightfieldShape h;
      h.size = {p.size.x, p.size.z};
      h.cells = p.cells;
      // The relief is sampled at the part's position plus the local point, which makes neighbours
      // agree on their shared edge: with pieces 800 wide at x = 0 and x = 800, it is 0 + 400 for
      // one and 800 - 400 for the other.
      h.origin = {p.position.x, p.position.z};
      h.relief = p.relief;
      h.bands = bands;
      h.mottle = p.mottle;
      h.blend = p.blend;
      // PaletteColor turns an empty name into white, so this flag has to say whether a steep
      // colour was given at all.
      h.hasSteep = !p.steepColor.empty();
      h.steep = PaletteColor(p.steepColor);
      kit::Heightfield(b, h);
      break;
    }
  }
}

// Stops at the first bad name and returns its message; an empty list passes.
std::string CheckNames(const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (std::string why = palette::CheckName(n); !why.empty()) return why;
  return {};
}

std::string CheckSteep(const std::string& name) { return name.empty() ? std::string() : palette::CheckName(name); }

// Written as v > 0 so that NaN, which fails every comparison, is refused too.
std::string CheckPositive(const float& v) { return v > 0 ? std::string() : std::string("must be above 0"); }

}  // namespace

void KitPart::Declare(Declaration<KitPart>& d) {
  d.Field("shape", &KitPart::shape)
      .Field("color", &KitPart::color, palette::CheckName)
      .Field("position", &KitPart::position)
      .Field("rotation", &KitPart::rotation)
      .Field("mirrorX", &KitPart::mirrorX)
      .Field("size", &KitPart::size)
      .Field("top", &KitPart::top)
      .Field("shift", &KitPart::shift)
      .Field("bevel", &KitPart::bevel, Within(0.0f, 10.0f))
      .Field("diameter", &KitPart::diameter, CheckPositive)
      .Field("length", &KitPart::length, CheckPositive)
      .Field("sides", &KitPart::sides, Within(3, 64))
      .Field("rimDiameter", &KitPart::rimDiameter, CheckPositive)
      .Field("rimColor", &KitPart::rimColor, palette::CheckName)
      .Field("lugs", &KitPart::lugs, Within(0, 64))
      .Field("points", &KitPart::points)
      .Field("profile", &KitPart::profile)
      .Field("colors", &KitPart::colors, CheckNames)
      .Field("relief", &KitPart::relief)
      .Field("cells", &KitPart::cells, Within(1, 512))
      .Field("mottle", &KitPart::mottle, Within(0.0f, 1.0f))
      .Field("blend", &KitPart::blend)
      .Field("steepColor", &KitPart::steepColor, CheckSteep);
}

std::shared_ptr<Mesh> BuildKitMesh(const std::vector<KitPart>& parts, bool occlusion) {
  MeshBuilder b;
  for (const KitPart& p : parts)
    for (bool mirrored : {false, true}) {
      if (mirrored && !p.mirrorX) continue;
      // A mirrored copy counts as a part of its own, so its vertices and boxes get a different
      // number from the original's. Two parts of which the first is mirrored are numbered 1, 2 and
      // 3.
      b.BeginPart();
      b.SetFrame(p.position, Quaternion::Euler(p.rotation), mirrored);
      b.SetColor(PaletteColor(p.color));
      AddShape(b, p);
    }
  // These three are copied, not held by reference, because Finish empties the builder and the bake
  // below still needs them.
  const std::vector<int> vertex_parts = b.vertexParts();
  const std::vector<OrientedBox> boxes = b.occluders();
  const std::vector<int> box_parts = b.occluderParts();
  std::shared_ptr<Mesh> mesh = b.Finish();
  if (occlusion) BakeAmbientOcclusion(*mesh, vertex_parts, boxes, box_parts);
  mesh->colorsAreAlbedo = true;
  // Comes last, after the bake and the flag have made their changes to the mesh.
  mesh->MarkGeometryChanged();
  return mesh;
}

std::string KitKey(const std::vector<KitPart>& parts, bool occlusion) {
  std::string key = occlusion ? "o" : "-";
  char buf[64];
  auto add = [&](float v) {
    // Nine significant digits are enough to tell any two different floats apart: 0.1f is written
    // as 0.100000001. Fewer digits could give two different meshes the same key.
    std::snprintf(buf, sizeof buf, "%.9g,", static_cast<double>(v));
    key += buf;
  };
  auto add3 = [&](Vector3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
  };
  for (const KitPart& p : parts) {
    // Every field is written, whether or not this shape uses it. A default part with occlusion
    // starts the key as o|0Paint/Steels0,0,0, and goes on from there.
    key += "|" + std::to_string(static_cast<int>(p.shape)) + p.color + "/" + p.rimColor + (p.mirrorX ? "m" : "s");
    add3(p.position);
    add3(p.rotation);
    add3(p.size);
    for (float v : {p.top.x, p.top.y, p.shift, p.bevel, p.diameter, p.length, p.rimDiameter}) add(v);
    key += std::to_string(p.sides) + ":" + std::to_string(p.lugs) + ":";
    for (Vector3 q : p.points) add3(q);
    // Marks where the points end. Two points and three profile pairs are both six numbers, and
    // only this separator keeps them apart.
    key += ";";
    for (Vector2 q : p.profile) {
      add(q.x);
      add(q.y);
    }
    for (const std::string& c : p.colors) key += c + ",";
    key += ";" + std::to_string(p.cells) + ":" + std::to_string(p.relief.seed) + ":" + p.steepColor + (p.blend ? "b" : "f");
    for (float v : {p.mottle, p.relief.flatMin.x, p.relief.flatMin.y, p.relief.flatMax.x, p.relief.flatMax.y,
                    p.relief.rise, p.relief.height, p.relief.wavelength})
      add(v);
  }
  return key;
}

}  // namespace furrow
