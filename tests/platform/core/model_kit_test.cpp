// The model kit: every shape is a closed solid whose faces look outward (the renderer culls
// the back ones, so one inward face is a hole), mirrored parts stay solid, occlusion darkens
// where parts crowd, ground (panels and heightfields) faces up, is flat where its relief is and
// meets its neighbours without a seam, lathes take their bands' colours, and bad part data fails
// the load with the field named.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geometry/mesh.h"
#include "platform/geometry/model_kit.h"
#include "platform/geometry/palette.h"
#include "platform/math/scalar.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

// The signed volume enclosed by the triangles: positive when every face looks outward.
float SignedVolume(const Mesh& m) {
  // Summed in double: each term is six times the signed volume of the tetrahedron from the origin
  // to one triangle, and on a closed mesh the parts outside the solid cancel. So the result does
  // not depend on where the part stands, and large terms of opposite sign lose little precision.
  double v = 0;
  // Adding 2 to the index, rather than subtracting from the unsigned size, keeps an empty list
  // from wrapping round to a huge count.
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    const Vector3 a = m.vertices[static_cast<size_t>(m.triangles[t])];
    const Vector3 b = m.vertices[static_cast<size_t>(m.triangles[t + 1])];
    const Vector3 c = m.vertices[static_cast<size_t>(m.triangles[t + 2])];
    v += Vector3::Dot(a, Vector3::Cross(b, c));
  }
  return static_cast<float>(v / 6);
}

// The same with each triangle's winding checked against its stored normal.
bool NormalsFollowWinding(const Mesh& m) {
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    const auto a = static_cast<size_t>(m.triangles[t]), b = static_cast<size_t>(m.triangles[t + 1]),
               c = static_cast<size_t>(m.triangles[t + 2]);
    // The cross product points to the side from which a, b, c are wound and is twice the
    // triangle's area long. A triangle without area gives zero, which counts as a failure below.
    const Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (Vector3::Dot(n, m.normals[a]) <= 0) return false;
  }
  return true;
}

// Reads one part through the field codec. A part that fails to load is reported with the codec's
// message, but the test goes on with whatever was read.
KitPart Part(const char* json) {
  KitPart p;
  LoadContext ctx(nullptr);
  FieldCodec<KitPart>::Load(p, Json::parse(json), ctx);
  EXPECT_FALSE(ctx.failed()) << ctx.error();
  return p;
}

// One row of the volume table: the part as scene data, and the volume worked out by geometry
// rather than taken from the mesh.
struct SolidCase {
  const char* part;
  float volume;     // the solid's volume, within `tolerance` of it
  // Flat sides fall short of a curve, so round shapes need room. A 48-sided outline inscribed in a
  // circle of radius 1 covers 24 * sin(7.5°), about 3.133, which is 0.009 under pi and within the
  // 0.02 allowed.
  float tolerance;
};

const float kPi = math::kPi;
// The prism is a cut pyramid: 1/3 * (4 + 1 + sqrt(4 * 1)) = 7/3, and shifting its top sideways
// changes nothing. The bent tube is a 16-sided section of about 0.0306 along 2 units of centre
// line, hence 0.0612. The L profile is listed once in each direction, because both orders must
// come out facing outward. A mirrored row expects twice the volume; a reflected copy with its
// winding left reversed would count as negative and cancel the first.
const SolidCase kSolids[] = {
    {R"({"shape": "box", "size": [1, 2, 3]})", 6, 1e-4f},
    {R"({"shape": "box", "size": [1, 2, 3], "bevel": 0.1})", 5.86f, 0.05f},
    {R"({"shape": "prism", "size": [2, 1, 2], "top": [1, 1]})", 7.0f / 3.0f, 1e-3f},
    {R"({"shape": "prism", "size": [2, 1, 2], "top": [1, 1], "shift": 0.5})", 7.0f / 3.0f, 1e-3f},
    {R"({"shape": "cylinder", "diameter": 2, "length": 1, "sides": 48})", kPi, 0.02f},
    {R"({"shape": "cylinder", "diameter": 2, "length": 1, "sides": 48, "bevel": 0.1})", 3.05f, 0.04f},
    {R"({"shape": "lathe", "profile": [[0, 0], [1, 0], [0, 1]], "sides": 64})", kPi / 3, 0.01f},
    {R"({"shape": "tube", "points": [[0, 0, 0], [0, 0, 2]], "diameter": 0.2, "sides": 32})", kPi * 0.02f, 1e-3f},
    {R"({"shape": "tube", "points": [[0, 0, 0], [0, 1, 0], [1, 1, 0]], "diameter": 0.2, "sides": 16})", 0.0612f, 0.002f},
    {R"({"shape": "extrusion", "profile": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]], "length": 1})", 3, 1e-4f},
    {R"({"shape": "extrusion", "profile": [[0, 2], [1, 2], [1, 1], [2, 1], [2, 0], [0, 0]], "length": 1, "bevel": 0.05})", 2.98f, 0.005f},
    {R"({"shape": "box", "size": [1, 2, 3], "rotation": [30, 45, 10], "position": [2, 0, 0]})", 6, 1e-3f},
    {R"({"shape": "box", "size": [1, 2, 3], "rotation": [30, 45, 10], "position": [2, 0, 0], "mirrorX": true})", 12, 2e-3f},
    {R"({"shape": "wheel", "diameter": 1.6, "length": 0.5, "rimDiameter": 1, "sides": 48})", 0.9f, 0.1f},
    {R"({"shape": "extrusion", "profile": [[0, 0], [2, 0], [2, 1], [0, 2]], "length": 0.1, "position": [3, 0, 0], "mirrorX": true})", 0.6f, 1e-4f},
    {R"({"shape": "lathe", "profile": [[0, 0], [1, 0], [0, 1]], "sides": 64, "position": [2, 0, 0], "mirrorX": true})", 2 * kPi / 3, 0.02f},
    {R"({"shape": "extrusion", "profile": [[3, 0.05], [5, 0.05], [5.1, 0.22], [4.2, 1.15], [3, 1.45]], "length": 0.08, "bevel": 0.02})", 0.16f, 0.01f},
};

TEST(ModelKit, EveryShapeIsAClosedSolidFacingOut) {
  for (const SolidCase& c : kSolids) {
    SCOPED_TRACE(c.part);
    const auto mesh = BuildKitMesh({Part(c.part)}, false);
    // An empty mesh stops the test here, since the winding check would pass on it without looking
    // at anything.
    ASSERT_GT(mesh->triangleCount(), 0);
    // A face turned inward takes its share away instead of adding it, so the volume comes out too
    // small even when the triangle count is right.
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.tolerance);
    EXPECT_TRUE(NormalsFollowWinding(*mesh));
    EXPECT_TRUE(mesh->colorsAreAlbedo);
    // Colours are stored per vertex, so the two lists must run in step.
    EXPECT_EQ(mesh->colors.size(), mesh->vertices.size());
  }
}

TEST(ModelKit, LugsAddToATyreAndAMirroredWheelIsTheSameWheel) {
  const KitPart plain = Part(R"({"shape": "wheel", "diameter": 1.6, "length": 0.5, "rimDiameter": 1, "sides": 20})");
  KitPart lugged = plain;
  lugged.lugs = 11;
  const auto a = BuildKitMesh({plain}, false), b = BuildKitMesh({lugged}, false);
  // The lugs add 264 triangles, 24 for each of the 11, and the rest of the wheel must keep its own
  // count.
  EXPECT_EQ(b->triangleCount() - a->triangleCount(), 2 * 11 * 12);
  EXPECT_GT(SignedVolume(*b), SignedVolume(*a));
  // A lug stands proud of the tread: the lugged wheel is taller.
  float top_a = 0, top_b = 0;
  // Both wheels come from the same part data apart from the lugs, so their highest points can be
  // compared directly.
  for (Vector3 v : a->vertices) top_a = std::max(top_a, v.y);
  for (Vector3 v : b->vertices) top_b = std::max(top_b, v.y);
  EXPECT_GT(top_b, top_a + 0.02f);
}

TEST(ModelKit, PaletteColoursAreNamedAndOcclusionDarkensWhereAPartMeetsAnother) {
  const KitPart floor = Part(R"({"shape": "box", "size": [4, 0.2, 4], "color": "White"})");
  // The post is 2 high and centred at y 1.1, so it runs from 0.1 to 2.1 and stands exactly on the
  // floor's upper face at 0.1. Its +x face is at x 0.2, which the search below relies on.
  const KitPart post = Part(R"({"shape": "box", "size": [0.4, 2, 0.4], "position": [0, 1.1, 0], "color": "White"})");
  // The colour of the post's +x face at its foot and at its top.
  auto side_colour = [](const Mesh& m, float y) {
    // Several faces meet at a corner of the box, so position alone is not enough: the normal picks
    // the vertex that belongs to the +x face. One channel is returned, as only brightness is
    // compared.
    for (size_t v = 0; v < m.vertices.size(); ++v)
      if (m.normals[v].x > 0.99f && std::fabs(m.vertices[v].x - 0.2f) < 1e-4f && std::fabs(m.vertices[v].y - y) < 1e-4f)
        return m.colors[v].r;
    ADD_FAILURE() << "no vertex at " << y;
    return 0.0f;
  };
  const auto alone = BuildKitMesh({post}, true), both = BuildKitMesh({floor, post}, true);
  // With nothing nearby, foot and top must be equally bright; otherwise the darkening measured
  // next could come from the post itself.
  EXPECT_NEAR(side_colour(*alone, 0.1f), side_colour(*alone, 2.1f), 1e-5f);
  EXPECT_LT(side_colour(*both, 0.1f), side_colour(*both, 2.1f) - 0.05f);  // the foot, by the floor
  EXPECT_NEAR(side_colour(*both, 2.1f), side_colour(*alone, 2.1f), 1e-5f);  // the open top
  const auto plain = BuildKitMesh({post}, false);
  EXPECT_NEAR(side_colour(*plain, 2.1f), 0.9f, 1e-5f);  // "White" itself without the bake
}

// The message is a fragment that has to appear somewhere in the load error, not the whole text.
struct BadPart {
  const char* part;
  const char* message;
};

TEST(ModelKit, BadPartsFailTheLoadNamingTheField) {
  // The misspelt "colour" must be refused rather than ignored, and the lathe's list must be read
  // past its valid first name to find the unknown second one.
  const BadPart cases[] = {
      {R"({"shape": "box", "color": "Pink"})", "MeshFilter.parts[0].color: no palette colour \"Pink\""},
      {R"({"shape": "ball"})", "MeshFilter.parts[0].shape"},
      {R"({"shape": "cylinder", "diameter": 0})", "MeshFilter.parts[0].diameter: must be above 0"},
      {R"({"shape": "wheel", "lugs": 100})", "MeshFilter.parts[0].lugs: must be from 0 to 64"},
      {R"({"shape": "box", "colour": "White"})", "colour"},
      {R"({"shape": "lathe", "colors": ["Pine", "Pink"]})", "MeshFilter.parts[0].colors: no palette colour \"Pink\""},
      {R"({"shape": "heightfield", "cells": 0})", "MeshFilter.parts[0].cells: must be from 1 to 512"},
      {R"({"shape": "heightfield", "relief": {"height": -1}})", "MeshFilter.parts[0].relief.height"},
  };
  // The scene names its component by the string "MeshFilter", so the type has to be registered
  // before the first load.
  RegisterRenderComponents();
  for (const BadPart& c : cases) {
    SCOPED_TRACE(c.part);
    World world;
    // A braced list of pairs that begin with strings becomes a JSON object, other lists an array.
    // Json::array states outright that the parts are a list, even with a single entry.
    const Json scene = {{"objects", {{{"name", "T"},
                                      {"components", {{{"type", "MeshFilter"},
                                                       {"fields", {{"parts", Json::array({Json::parse(c.part)})}}}}}}}}}};
    std::string error;
    LogCapture quiet;
    EXPECT_FALSE(world.scenes().LoadFromJson(scene, "Kit", &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

TEST(ModelKit, LatheBandsTakeTheirOwnColours) {
  const auto mesh = BuildKitMesh({Part(R"({"shape": "lathe", "profile": [[0, 0], [2, 0.5], [1, 3], [0, 6]], "sides": 5,
                                           "colors": ["Wood", "Pine", "White"]})")},
                                 false);
  // The expected colours are looked up by name, so changing a palette value does not break this
  // test.
  Color wood, pine, white;
  palette::Find("Wood", wood);
  palette::Find("Pine", pine);
  palette::Find("White", white);
  // Each band's faces lie between its two profile heights.
  for (size_t v = 0; v < mesh->vertices.size(); ++v) {
    // Four profile points make three bands: y 0 to 0.5, 0.5 to 3 and 3 to 6. A vertex at a shared
    // height such as 0.5 may carry either neighbour's colour, so both ranges include their ends.
    const Color c = mesh->colors[v];
    const float y = mesh->vertices[v].y;
    if (c == wood) EXPECT_LE(y, 0.5f + 1e-4f);
    else if (c == pine) EXPECT_TRUE(y >= 0.5f - 1e-4f && y <= 3 + 1e-4f) << y;
    else if (c == white) EXPECT_GE(y, 3 - 1e-4f);
    else ADD_FAILURE() << "a colour of no band at " << y;
  }
}

TEST(ModelKit, GroundFacesUpIsFlatWhereItsReliefIsAndMeetsItsNeighbours) {
  // A panel: two triangles, up.
  const auto panel = BuildKitMesh({Part(R"({"shape": "panel", "size": [8, 0, 4], "color": "Asphalt"})")}, false);
  ASSERT_EQ(panel->triangleCount(), 2);
  for (Vector3 n : panel->normals) EXPECT_GT(n.y, 0.999f);
  for (Vector3 v : panel->vertices) {
    EXPECT_NEAR(v.y, 0, 1e-6f);
    EXPECT_NEAR(std::fabs(v.x), 4, 1e-5f);
    EXPECT_NEAR(std::fabs(v.z), 2, 1e-5f);
  }

  // A meadow inside the relief's flat, and two pieces of hills beyond it on different grids.
  const char* relief = R"("relief": {"seed": 3, "flatMin": [-100, -100], "flatMax": [100, 100], "rise": 60, "height": 40})";
  auto field = [&](const char* where) {
    // All three pieces get the same relief text; only with the same seed and flat area can their
    // heights agree where they meet.
    return Part((std::string(R"({"shape": "heightfield", "colors": ["Grass", "Meadow", "Stone"], )") + where + ", " + relief + "}")
                    .c_str());
  };
  // Centred on the origin and 200 wide, the meadow covers exactly the flat from -100 to 100. The
  // next two pieces run from x 100 to 200 and from 200 to 300.
  const auto meadow = BuildKitMesh({field(R"("size": [200, 0, 200], "cells": 10)")}, false);
  const auto near = BuildKitMesh({field(R"("size": [100, 0, 200], "position": [150, 0, 0], "cells": 8)")}, false);
  const auto far = BuildKitMesh({field(R"("size": [100, 0, 200], "position": [250, 0, 0], "cells": 4)")}, false);
  EXPECT_EQ(meadow->triangleCount(), 2 * 10 * 10);
  Color grass;
  palette::Find("Grass", grass);
  for (size_t v = 0; v < meadow->vertices.size(); ++v) {
    EXPECT_EQ(meadow->vertices[v].y, 0);
    EXPECT_EQ(meadow->colors[v], grass) << "flat ground is the lowest band";
  }
  float highest = 0;
  for (const auto* m : {near.get(), far.get()})
    for (size_t v = 0; v < m->vertices.size(); ++v) {
      EXPECT_GT(m->normals[v].y, 0) << "ground seen from below";
      EXPECT_GE(m->vertices[v].y, 0);
      EXPECT_LE(m->vertices[v].y, 40);
      highest = std::max(highest, m->vertices[v].y);
    }
  // Level ground would pass the height limits above, so some point must really rise.
  EXPECT_GT(highest, 10) << "no hills";
  // Where the pieces meet (x 200), every corner of the coarser grid is on the finer one (the
  // parts' positions are in their meshes' frame).
  int edge = 0, shared = 0;
  for (Vector3 a : far->vertices) {
    if (std::fabs(a.x - 200) > 1e-3f) continue;
    ++edge;
    for (Vector3 b : near->vertices)
      if (Vector3::Distance(b, a) < 1e-3f) {
        ++shared;
        break;
      }
  }
  // Four cells along the edge have only 5 distinct corners, so a count above 8 also needs corners
  // repeated between triangles.
  EXPECT_GT(edge, 8);
  EXPECT_EQ(shared, edge);
  // The meadow's edge meets the hills' first row at the flat's edge, at height 0.
  for (Vector3 b : near->vertices) {
    if (std::fabs(b.x - 100) < 1e-3f) {
      EXPECT_NEAR(b.y, 0, 1e-4f);
    }
  }
}

TEST(ModelKit, FiltersWithTheSamePartsShareOneMesh) {
  RegisterRenderComponents();
  World world;
  const Json wheel = Json::parse(R"([{"shape": "wheel", "diameter": 1, "length": 0.3, "lugs": 8}])");
  Json other = wheel;
  other[0]["lugs"] = 9;
  auto object = [&](const char* name, const Json& parts) {
    return Json{{"name", name}, {"components", {{{"type", "MeshFilter"}, {"fields", {{"parts", parts}}}}}}};
  };
  std::string error;
  ASSERT_TRUE(world.scenes().LoadFromJson({{"objects", {object("A", wheel), object("B", wheel), object("C", other)}}},
                                          "Kit", &error))
      << error;
  auto mesh_of = [&](const char* name) { return world.FindByName(name)->GetComponent<MeshFilter>()->mesh; };
  // Two empty handles would also compare equal, so A's mesh has to exist before the comparisons
  // mean anything.
  ASSERT_TRUE(mesh_of("A"));
  EXPECT_EQ(mesh_of("A"), mesh_of("B"));
  EXPECT_NE(mesh_of("A"), mesh_of("C"));
}

}  // namespace
}  // namespace furrow::test
