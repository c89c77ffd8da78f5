#pragma once
// Models as data: a MeshFilter's `parts` list the kit shapes of one rigid piece of a machine
// (everything that never moves apart is one mesh, one draw), each with its place, its turn
// and a palette colour by name:
//
//   {"type": "MeshFilter", "fields": {"parts": [
//     {"shape": "box", "size": [1.2, 0.9, 2.4], "bevel": 0.08, "position": [0, 1, 0.6], "color": "Paint"},
//     {"shape": "cylinder", "diameter": 0.14, "length": 1.1, "position": [0.4, 2, 1.1], "color": "Chassis"},
//     {"shape": "wheel", "diameter": 1.6, "length": 0.55, "rimDiameter": 1.0, "lugs": 11,
//      "color": "Rubber", "rimColor": "Cream"},
//     {"shape": "tube", "points": [[0, 0, 0], [0, 1, 0], [0.5, 1.4, 0]], "diameter": 0.2},
//     {"shape": "lathe", "profile": [[0, 0], [0.3, 0], [0.2, 0.5], [0, 0.6]], "sides": 10},
//     {"shape": "extrusion", "profile": [[-1, 0], [1, 0], [0.6, 0.7], [-0.8, 0.7]], "length": 1.6},
//     {"shape": "prism", "size": [2, 1, 1.2], "top": [2.6, 1.6], "mirrorX": true, "position": [1, 0, 0]},
//     {"shape": "panel", "size": [8, 0, 8.3], "color": "Asphalt"},
//     {"shape": "heightfield", "size": [800, 0, 800], "position": [900, 0, 0], "cells": 30,
//      "relief": {"seed": 4, "flatMin": [-530, -530], "flatMax": [530, 530], "rise": 160, "height": 70},
//      "colors": ["Grass", "Meadow", "Pine"], "steepColor": "Stone", "mottle": 0.3}]}}
//
// Shapes (kit_shapes.h): box (`size`, `bevel`); prism (`size` at the base, `top` x and z,
// `shift` of the top along z); cylinder along y (`diameter`, `length`, `sides`, `bevel`);
// wheel on an x axle (`diameter`, `length` its width, `rimDiameter`, `lugs`, `sides`,
// `rimColor`); tube through `points`; lathe of a (radius, y) `profile` about y; extrusion of
// a (z, y) `profile` along x over `length` (`bevel`); panel, a flat rectangle facing up (`size`
// x and z); heightfield, ground over `size` x and z in `cells` along its longer side, its heights
// the `relief` (relief.h) read at the part's position plus the point (so pieces laid side by
// side meet), each triangle coloured by its height among the `colors` bands with a `mottle`,
// and steep ones in `steepColor` (with `blend`, the colours shade softly between the bands). A lathe's `colors`, one per profile segment, paint it in
// bands (a pine's tiers). `rotation` is in degrees like a
// transform's; `mirrorX` adds the part's mirror image across x = 0 (the other side's wheel,
// lamp or step). Faces are flat; vertex colours carry the palette colour darkened by baked
// ambient occlusion, and the renderer multiplies them into any material.
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/geometry/relief.h"
#include "platform/scene/declaration.h"

namespace furrow {

enum class KitShape { Box, Prism, Cylinder, Wheel, Tube, Lathe, Extrusion, Panel, Heightfield };
FURROW_ENUM_NAMES(KitShape, "box", "prism", "cylinder", "wheel", "tube", "lathe", "extrusion", "panel",
                  "heightfield");

struct KitPart {
  KitShape shape = KitShape::Box;
  std::string color = "Paint";
  Vector3 position;
  Vector3 rotation;
  bool mirrorX = false;
  Vector3 size = Vector3::One();
  Vector2 top{1, 1};
  float shift = 0;
  float bevel = 0;
  float diameter = 1;
  float length = 1;
  int sides = 12;
  float rimDiameter = 0.6f;
  std::string rimColor = "Steel";
  int lugs = 0;
  std::vector<Vector3> points;
  std::vector<Vector2> profile;
  std::vector<std::string> colors;  // a lathe's segments; a heightfield's bands, low to high
  Relief relief;
  int cells = 16;
  float mottle = 0;
  bool blend = false;
  std::string steepColor;  // "" keeps steep ground in its band's colour
  static void Declare(Declaration<KitPart>& d);
};

// The mesh of `parts`; with `occlusion`, darkened where parts crowd each other.
std::shared_ptr<Mesh> BuildKitMesh(const std::vector<KitPart>& parts, bool occlusion = true);

// Text that is equal for two part lists exactly when they build the same mesh.
std::string KitKey(const std::vector<KitPart>& parts, bool occlusion);

}  // namespace furrow
