// Placing many copies of one template from compact data: each form puts its copies where the
// data says, under deterministic names, before anything starts; scattering repeats exactly and
// leaves the world's random numbers alone; bad data fails the load with its file, object and
// field and builds nothing; the test ground's posts stand where they always stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "platform/math/quaternion.h"
#include "platform/render/render_components.h"
#include "platform/scene/core_components.h"
#include "platform/scene/placement.h"
#include "platform/scene/placement_layout.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "sample_component.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

// Notes, as it starts, how many copies its placing object already has.
class CopyCounter : public Component {
 public:
  Ref<SceneObject> placer;
  // Stays -1 until Start runs with a placer set, so "not started" cannot be mistaken for "no
  // copies yet".
  int seenAtStart = -1;
  void Start() override { seenAtStart = placer ? placer->transform().childCount() : -1; }
  // Only the placer is declared as a field; the count is a result and is not read from scene data.
  static void Declare(Declaration<CopyCounter>& d) { d.Field("placer", &CopyCounter::placer); }
};

class PlacementTest : public ::testing::Test {
 protected:
  // Component types are registered before the templates and scenes that refer to them by name.
  void SetUp() override {
    RegisterCoreComponents();
    RegisterSample();
    ComponentRegistry::Global().Register<CopyCounter>("CopyCounter");
    AddTemplates(world);
  }
  // Static and given its world, so that a test can put the same templates into a second world.
  static void AddTemplates(World& w) {
    // The count of 9 is there to be recognised later on a copy, as proof that the component's
    // fields came along.
    w.scenes().templates().Add("Peg", Json::parse(R"({"name": "Peg", "tag": "Peg",
        "components": [{"type": "Sample", "fields": {"count": 9}}]})"));
    // Stands half a metre up and twice as tall as wide, whatever pose it is placed at.
    w.scenes().templates().Add("RaisedPeg", Json::parse(R"({"name": "RaisedPeg",
        "position": [0, 0.5, 0], "scale": [1, 2, 1]})"));
    // Its speed is text where a number is expected. Adding the template raises nothing here; the
    // fault shows when a placement tries to make copies.
    w.scenes().templates().Add("BrokenPeg", Json::parse(R"({"name": "BrokenPeg",
        "components": [{"type": "Sample", "fields": {"speed": "fast"}}]})"));
  }
  // Loads a scene of one placing object "P" with these Placement fields.
  static bool LoadPlacement(World& w, const std::string& fields, std::string* error = nullptr) {
    // The fields are pasted in as raw JSON text, so each test shows just the placement data it is
    // about. The object's name gives the path /P that errors and lookups use.
    const std::string scene = R"({"objects": [{"name": "P", "components": [{"type": "Placement", "fields": )" +
                              fields + "}]}]}";
    // "Placed.json" is only a label for the load, and it is the file name the expected error
    // messages begin with.
    return w.scenes().LoadFromJson(Json::parse(scene), "Placed.json", error);
  }
  // Dereferences the lookup at once, so call it only after a load that succeeded; the tests assert
  // the load first.
  SceneObject& Placer() { return *world.FindByPath("/P"); }
  World world;
};

// The pose is relative to the placing object, with the rotation in Euler degrees and one scale for
// all three axes.
struct Expected {
  const char* name;
  Vector3 position;
  Vector3 rotation;
  float scale;
};

// Compares copies by position in the child list, so their order is checked as well as their names
// and poses.
void ExpectCopies(const SceneObject& placer, const std::vector<Expected>& expected, const std::string& label) {
  const auto& children = placer.transform().children();
  // Stops this helper when the counts differ, before the loop could index past the shorter list.
  ASSERT_EQ(children.size(), expected.size()) << label;
  for (size_t i = 0; i < expected.size(); ++i) {
    const Transform& t = *children[i];
    const Expected& e = expected[i];
    EXPECT_EQ(t.sceneObject().name, e.name) << label << " copy " << i;
    EXPECT_LT(Vector3::Distance(t.localPosition(), e.position), 1e-3f)
        << label << " " << e.name << " at " << t.localPosition().x << ", " << t.localPosition().y << ", "
        << t.localPosition().z;
    // Measures the angle between the two rotations instead of comparing Euler angles, because
    // different triples can describe the same rotation.
    EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::Euler(e.rotation)), 0.05f) << label << " " << e.name;
    EXPECT_LT(Vector3::Distance(t.localScale(), Vector3::One() * e.scale), 1e-4f) << label << " " << e.name;
  }
}

// A short pose is read as x, y, z, then yaw, then scale: [0, 0, 0, 45, 2] is a copy at the origin
// turned 45 degrees and twice the size. A grid's yaw turns its steps as well as its copies, so
// with yaw 90 a column step of 2 along x becomes 2 toward -z.
TEST_F(PlacementTest, EachFormPlacesItsCopiesWhereTheDataSays) {
  struct Case {
    const char* label;
    const char* fields;
    // Listed in child order. The last case writes its grids before its lines, yet the lines'
    // copies come first: the order is fixed by form, not by the data. "Rail" numbers its own
    // copies, so the grid carries on at Peg 1.
    std::vector<Expected> copies;
  };
  // Round the corner, positions fall at 2.5, 7.5, 12.5 and 17.5 along 20 units. The third is 2.5
  // into the leg heading +x, whose right is -z, so offset 1 gives z 9. On the climb, the second
  // point lies over the first and is dropped, so the height runs from 0 to 10 and is 5 halfway;
  // starting from 3 it would be 6.5. With skipEvery 3, positions 0, 3 and 6 go and 1, 2, 4 and 5
  // stay, named without gaps.
  const Case cases[] = {
      {"poses: short and long forms",
       R"({"template": "Peg", "poses": [[1, 2, 3], [4, 0, 5, 90], [0, 0, 0, 45, 2],
           {"position": [1, 1, 1], "rotation": [10, 20, 30]}, {"position": [2, 0, 2], "yaw": 30, "scale": 0.5}]})",
       {{"Peg 0", {1, 2, 3}, {}, 1},
        {"Peg 1", {4, 0, 5}, {0, 90, 0}, 1},
        {"Peg 2", {0, 0, 0}, {0, 45, 0}, 2},
        {"Peg 3", {1, 1, 1}, {10, 20, 30}, 1},
        {"Peg 4", {2, 0, 2}, {0, 30, 0}, 0.5f}}},
      {"line: both sides, end included",
       R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0, 0, 100]], "spacing": 50, "offsets": [-2, 2]}]})",
       {{"Peg 0", {-2, 0, 0}, {}, 1},
        {"Peg 1", {2, 0, 0}, {}, 1},
        {"Peg 2", {-2, 0, 50}, {}, 1},
        {"Peg 3", {2, 0, 50}, {}, 1},
        {"Peg 4", {-2, 0, 100}, {}, 1},
        {"Peg 5", {2, 0, 100}, {}, 1}}},
      {"line: round a corner, facing along, offset to the right",
       R"({"template": "Peg", "name": "Fence", "lines": [{"points": [[0, 0, 0], [0, 0, 10], [10, 0, 10]],
           "spacing": 5, "start": 2.5, "offsets": [1]}]})",
       {{"Fence 0", {1, 0, 2.5f}, {}, 1},
        {"Fence 1", {1, 0, 7.5f}, {}, 1},
        {"Fence 2", {2.5f, 0, 9}, {0, 90, 0}, 1},
        {"Fence 3", {7.5f, 0, 9}, {0, 90, 0}, 1}}},
      {"line: climbs with its points, spacing on the ground, repeated points ignored",
       R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0, 3, 0], [30, 10, 0]], "spacing": 15,
           "alongLine": false, "yaw": 45, "scale": 3}]})",
       {{"Peg 0", {0, 0, 0}, {0, 45, 0}, 3}, {"Peg 1", {15, 5, 0}, {0, 45, 0}, 3}, {"Peg 2", {30, 10, 0}, {0, 45, 0}, 3}}},
      {"line: every third position left out",
       R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0, 0, -6]], "spacing": 1, "skipEvery": 3}]})",
       {{"Peg 0", {0, 0, -1}, {0, 180, 0}, 1},
        {"Peg 1", {0, 0, -2}, {0, 180, 0}, 1},
        {"Peg 2", {0, 0, -4}, {0, 180, 0}, 1},
        {"Peg 3", {0, 0, -5}, {0, 180, 0}, 1}}},
      {"line: a spacing without an exact float still reaches the end",
       R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0.3, 0, 0]], "spacing": 0.1}]})",
       {{"Peg 0", {0, 0, 0}, {0, 90, 0}, 1},
        {"Peg 1", {0.1f, 0, 0}, {0, 90, 0}, 1},
        {"Peg 2", {0.2f, 0, 0}, {0, 90, 0}, 1},
        {"Peg 3", {0.3f, 0, 0}, {0, 90, 0}, 1}}},
      {"grid: rows along z, columns along x",
       R"({"template": "Peg", "grids": [{"origin": [1, 0, 2], "columns": 3, "rows": 2, "step": [2, 5]}]})",
       {{"Peg 0", {1, 0, 2}, {}, 1},
        {"Peg 1", {3, 0, 2}, {}, 1},
        {"Peg 2", {5, 0, 2}, {}, 1},
        {"Peg 3", {1, 0, 7}, {}, 1},
        {"Peg 4", {3, 0, 7}, {}, 1},
        {"Peg 5", {5, 0, 7}, {}, 1}}},
      {"grid: a row turned a quarter to the right, with its copies",
       R"({"template": "Peg", "grids": [{"origin": [0, 1, 0], "columns": 3, "step": [2, 0], "yaw": 90, "scale": 2}]})",
       {{"Peg 0", {0, 1, 0}, {0, 90, 0}, 2}, {"Peg 1", {0, 1, -2}, {0, 90, 0}, 2}, {"Peg 2", {0, 1, -4}, {0, 90, 0}, 2}}},
      {"forms in order; a form with its own name counts on its own",
       R"({"template": "Peg", "poses": [[0, 0, 0]], "grids": [{"origin": [5, 0, 0], "columns": 2}],
           "lines": [{"name": "Rail", "points": [[0, 0, 0], [0, 0, 1]], "spacing": 1}]})",
       {{"Peg 0", {0, 0, 0}, {}, 1},
        {"Rail 0", {0, 0, 0}, {}, 1},
        {"Rail 1", {0, 0, 1}, {}, 1},
        {"Peg 1", {5, 0, 0}, {}, 1},
        {"Peg 2", {6, 0, 0}, {}, 1}}},
  };
  // The cases share one world: each load replaces the scene before it, so the placer found
  // afterwards has only the copies of its own case.
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(LoadPlacement(world, c.fields, &error)) << c.label << ": " << error;
    ExpectCopies(Placer(), c.copies, c.label);
  }
  // The copies come out of the template whole (tag, components and their fields).
  ASSERT_TRUE(LoadPlacement(world, R"({"template": "Peg", "poses": [[0, 0, 0]]})"));
  SceneObject& copy = Placer().transform().GetChild(0)->sceneObject();
  EXPECT_EQ(copy.tag, "Peg");
  // Asserted so that the field check below does not follow a null pointer.
  ASSERT_NE(copy.GetComponent<Sample>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Sample>()->count, 9);
}

TEST_F(PlacementTest, TheTemplatesOwnPoseRidesOnThePlacedPose) {
  ASSERT_TRUE(LoadPlacement(world, R"({"template": "RaisedPeg", "poses": [[10, 0, 0, 90, 2]]})"));
  const Transform& copy = *Placer().transform().GetChild(0);
  EXPECT_LT(Vector3::Distance(copy.localPosition(), {10, 1, 0}), 1e-4f);  // half a metre up, doubled
  // The template's own scale is multiplied by the placed one: (1, 2, 1) times 2.
  EXPECT_LT(Vector3::Distance(copy.localScale(), {2, 4, 2}), 1e-4f);
  EXPECT_LT(Quaternion::Angle(copy.localRotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
}

TEST_F(PlacementTest, ScatteredCopiesStayInsideApartAndOutOfTheKeepOuts) {
  // A wood: a pentagon with a clearing (a rectangle) and a pond (a triangle) in it.
  const char* fields = R"({"template": "Peg", "name": "Tree", "scatter": [{
      "outline": [[0, 0], [100, 0], [120, 60], [50, 100], [-20, 60]], "count": 150, "seed": 7,
      "minSpacing": 4, "keepOut": [{"min": [20, 20], "max": [50, 40]}, {"outline": [[60, 50], [90, 50], [75, 80]]}],
      "y": 0.5, "randomYaw": true, "scale": [0.8, 1.2]}]})";
  ASSERT_TRUE(LoadPlacement(world, fields));
  const auto& trees = Placer().transform().children();
  // The outline encloses 10000 square units, less 600 for the clearing and 450 for the pond. Discs
  // of radius 2 round 150 trees take about 1885 of the remaining 8950, so running short would mean
  // the search gives up too early.
  ASSERT_EQ(trees.size(), 150u) << "the wood has room for all of them";
  // The same areas are written out again here, so the checks do not depend on how the placement
  // read its data.
  PlacementArea wood, clearing, pond;
  wood.outline = {{0, 0}, {100, 0}, {120, 60}, {50, 100}, {-20, 60}};
  clearing.min = {20, 20};
  clearing.max = {50, 40};
  pond.outline = {{60, 50}, {90, 50}, {75, 80}};
  // Each starts beyond what the data can give, so the first copies replace them.
  float min_gap = 1e9f, min_scale = 9, max_scale = 0;
  for (size_t i = 0; i < trees.size(); ++i) {
    const Vector3 p = trees[i]->localPosition();
    EXPECT_EQ(trees[i]->sceneObject().name, "Tree " + std::to_string(i));
    // An area is flat: its second coordinate is the world's z, not y.
    EXPECT_TRUE(AreaContains(wood, {p.x, p.z}));
    EXPECT_FALSE(AreaContains(clearing, {p.x, p.z}));
    EXPECT_FALSE(AreaContains(pond, {p.x, p.z}));
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // Checks every pair. All copies share one height, so the distance in space equals the distance
    // on the ground.
    for (size_t j = 0; j < i; ++j) min_gap = std::min(min_gap, Vector3::Distance(p, trees[j]->localPosition()));
    min_scale = std::min(min_scale, trees[i]->localScale().x);
    max_scale = std::max(max_scale, trees[i]->localScale().x);
  }
  EXPECT_GE(min_gap, 4);
  EXPECT_GE(min_scale, 0.8f);
  EXPECT_LE(max_scale, 1.2f);
  // Staying in range is not enough, since one constant scale would do that. Some copies must fall
  // in the lowest quarter of 0.8 to 1.2 and some in the highest.
  EXPECT_LT(min_scale, 0.9f) << "scales spread over the range";
  EXPECT_GT(max_scale, 1.1f);
  // The data writes back as it was read (the dump, a copy of the wood).
  SceneObject* copy = world.scenes().Instantiate(Placer());
  ASSERT_NE(copy, nullptr);
  // The second keep-out is the pond, so its three corners show that lists nested inside a scatter
  // entry survive the copying.
  EXPECT_EQ(copy->GetComponent<Placement>()->scatter[0].keepOut[1].outline.size(), 3u);
  // A placement that built its copies again on the duplicate would leave 300 children here.
  EXPECT_EQ(copy->transform().childCount(), 150);

  // A rectangle too small for the count takes what fits and stops.
  ASSERT_TRUE(LoadPlacement(world, R"({"template": "Peg", "scatter": [{"min": [0, 0], "max": [10, 10],
      "count": 500, "minSpacing": 3}]})"));
  // Points 3 apart in a 10 by 10 square carry discs of radius 1.5 that fit into 13 by 13, which
  // allows at most 23. Reaching 30 would mean that the spacing is not kept; the lower limit
  // catches a search that stops almost at once.
  EXPECT_GT(Placer().transform().childCount(), 5);
  EXPECT_LT(Placer().transform().childCount(), 30);
}

TEST_F(PlacementTest, ScatteringRepeatsExactlyAndLeavesTheWorldsRandomNumbersAlone) {
  const char* fields = R"({"template": "Peg", "scatter": [{"min": [-50, -50], "max": [50, 50], "count": 40,
      "seed": 3, "minSpacing": 2, "randomYaw": true, "scale": [0.5, 2]}]})";
  auto poses = [](World& w) {
    // Position, yaw and scale of each copy in child order, which covers everything the scatter
    // entry draws at random.
    std::vector<std::array<float, 5>> out;
    for (const Transform* t : w.FindByPath("/P")->transform().children())
      out.push_back({t->localPosition().x, t->localPosition().y, t->localPosition().z, t->localEulerAngles().y,
                     t->localScale().x});
    return out;
  };
  // Another world, whose own random source was seeded and drawn from differently.
  World other;
  // The fixture filled only its own world with templates. The component types need no second
  // registration, as the registry is global.
  AddTemplates(other);
  // A different seed and one extra draw leave this world's stream in another state, so equal
  // layouts can come only from the seed in the data.
  other.random().Seed(99);
  other.random().Value();
  ASSERT_TRUE(LoadPlacement(world, fields));
  ASSERT_TRUE(LoadPlacement(other, fields));
  // Compared exactly, with no tolerance: the same seed has to give the same floats.
  EXPECT_EQ(poses(world), poses(other));
  // Two empty lists would be equal too, so the full count is needed to make the comparison count.
  EXPECT_EQ(poses(world).size(), 40u);

  // Loading the props drew nothing from the world's stream.
  World untouched;
  // Both streams are set to the same point just before the load. One number drawn while loading
  // would move this world's next value away from the untouched one.
  world.random().Seed(5);
  untouched.random().Seed(5);
  ASSERT_TRUE(LoadPlacement(world, fields));
  EXPECT_EQ(world.random().Value(), untouched.random().Value());

  // Another seed is another wood.
  std::string reseeded = fields;
  // The 9 is the length of the text being replaced, "seed": 3 with its quotes and space.
  reseeded.replace(reseeded.find("\"seed\": 3"), 9, "\"seed\": 4");
  ASSERT_TRUE(LoadPlacement(other, reseeded));
  // The first world still holds the layout for seed 3 from its last load.
  EXPECT_NE(poses(world), poses(other));
}

TEST_F(PlacementTest, CopiesExistBeforeAnythingStartsAndACopyOfThePlacerKeepsItsOwn) {
  // The watcher is listed before the placer, so it cannot owe the copies it sees to a later place
  // in the file.
  const std::string scene = R"({"objects": [
      {"name": "Watcher", "components": [{"type": "CopyCounter", "fields": {"placer": "/P"}}]},
      {"name": "P", "components": [{"type": "Placement", "fields": {"template": "Peg",
        "grids": [{"columns": 4, "rows": 2}]}}],
       "children": [{"name": "Sign"}]}]})";
  ASSERT_TRUE(world.scenes().LoadFromJson(Json::parse(scene), "Placed.json"));
  // Four columns by two rows make 8 copies, and the child "Sign" written in the scene is the
  // ninth.
  EXPECT_EQ(Placer().transform().childCount(), 9) << "built at load, before the first frame";
  // Start has not run yet at this point; the frame makes the watcher take its count.
  world.RunFrame(0.02f);
  EXPECT_EQ(world.FindByName("Watcher")->GetComponent<CopyCounter>()->seenAtStart, 9);

  SceneObject* copy = world.scenes().Instantiate(Placer());
  ASSERT_NE(copy, nullptr);
  // Placing again on the duplicate would give 17 children: the 9 copied ones and 8 new.
  EXPECT_EQ(copy->transform().childCount(), 9) << "the copies came along; none was made twice";
  // Numbering starts at 0, so Peg 7 is the last of the eight.
  EXPECT_NE(copy->transform().Find("Peg 7"), nullptr);
}

TEST_F(PlacementTest, BadDataNamesTheFileObjectAndFieldAndBuildsNothing) {
  struct Case {
    const char* fields;
    const char* message;
  };
  // The long line has 1000000 steps of 1 and counts both ends, hence 1000001. The limit of 100000
  // also holds for the sum: two grids of 80000 each pass alone but fail together, and that error
  // names the whole Placement instead of one entry. The second keep-out has room in z, yet its
  // minimum and maximum x are both 5, so it is refused. The list indexes in the messages must
  // point to the faulty entry, as with poses[1] after a good first pose.
  const Case cases[] = {
      {R"({"template": "Peg", "poses": [[1, 2]]})", "Placed.json: /P: Placement.poses[0]: expected [x, y, z]"},
      {R"({"template": "Peg", "poses": [{"yaw": 3}]})", "Placement.poses[0]: a pose needs a \"position\""},
      {R"({"template": "Peg", "poses": [{"position": [0, 0, 0], "yaw": 3, "rotation": [0, 3, 0]}]})",
       "Placement.poses[0]: give \"rotation\" or \"yaw\", not both"},
      {R"({"template": "Peg", "poses": [[0, 0, 0], [0, 0, 0, 0, -1]]})", "Placement.poses[1].scale: must be more than 0"},
      {R"({"template": "Peg", "poses": [["nan", 0, 0]]})", "Placement.poses[0]: must be finite numbers"},
      {R"({"template": "Peg", "lines": {"points": []}})", "Placement.lines: expected a list"},
      {R"({"template": "Peg", "lines": [{"points": [[0, 0, 0]], "spacing": 1}]})",
       "Placement.lines[0].points: needs 2 or more [x, y, z] points"},
      {R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0, 5, 0]], "spacing": 1}]})",
       "Placement.lines[0].points: has no length on the ground"},
      {R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0, 0, 9]]}]})", "Placement.lines[0].spacing: must be more than 0"},
      {R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0, 0, 9]], "spacing": 1, "skipEvery": 1}]})",
       "Placement.lines[0].skipEvery: must be 0 (none) or 2 or more"},
      {R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0, 0, 9]], "spasing": 1}]})",
       "Placement.lines[0].spasing: no such field"},
      {R"({"template": "Peg", "lines": [{"points": [[0, 0, 0], [0, 0, 1e6]], "spacing": 1}]})",
       "Placement.lines[0]: places 1000001 copies; at most 100000"},
      {R"({"template": "Peg", "scatter": [{"count": 3}]})", "Placement.scatter[0]: needs an \"outline\""},
      {R"({"template": "Peg", "scatter": [{"outline": [[0, 0], [1, 0], [0, 1]], "min": [0, 0], "count": 3}]})",
       "Placement.scatter[0]: give an \"outline\" or a rectangle"},
      {R"({"template": "Peg", "scatter": [{"outline": [[0, 0], [1, 1], [2, 2]], "count": 3}]})",
       "Placement.scatter[0].outline: encloses no ground"},
      {R"({"template": "Peg", "scatter": [{"min": [0, 0], "max": [9, 9], "count": 0}]})", "Placement.scatter[0].count: must be 1 or more"},
      {R"({"template": "Peg", "scatter": [{"min": [0, 0], "max": [9, 9], "count": 3,
           "keepOut": [{"min": [1, 1], "max": [2, 2]}, {"min": [5, 5], "max": [5, 9]}]}]})",
       "Placement.scatter[0].keepOut[1].max: must be above \"min\" in both x and z"},
      {R"({"template": "Peg", "scatter": [{"min": [0, 0], "max": [9, 9], "count": 3, "scale": [2, 1]}]})",
       "Placement.scatter[0].scale: expected [min, max] with 0 < min <= max"},
      {R"({"template": "Peg", "grids": [{"columns": 0}]})", "Placement.grids[0].columns: must be 1 or more"},
      {R"({"template": "Peg", "grids": [{"columns": 1000, "rows": 1000}]})", "Placement.grids[0]: places 1000000 copies"},
      {R"({"template": "Peg", "grids": [{"columns": 400, "rows": 200}, {"columns": 400, "rows": 200}]})",
       "Placed.json: /P: Placement: places up to 160000 copies; at most 100000"},
      {R"({"poses": [[0, 0, 0]]})", "Placed.json: /P: Placement.template: missing"},
      {R"({"template": "NoSuchPeg", "poses": [[0, 0, 0]]})", "Placed.json: /P: Placement.template: template \"NoSuchPeg\""},
  };
  // Loads a good scene first, so that there is something a failed load could damage.
  ASSERT_TRUE(world.scenes().LoadFromJson(Json::parse(R"({"objects": [{"name": "Before"}]})"), "Before.json"));
  for (const Case& c : cases) {
    std::string error;
    // A new capture for each case, so the line count below covers this load alone.
    LogCapture log;
    EXPECT_FALSE(LoadPlacement(world, c.fields, &error)) << c.fields;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    // One newline means one logged line: a bad placement is reported once and not followed by
    // further messages.
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    // The failed scene must neither add its placer nor clear the old scene; the assert also guards
    // the index below.
    ASSERT_EQ(world.roots().size(), 1u) << c.fields;
    EXPECT_EQ(world.roots()[0]->name, "Before");
  }
}

TEST_F(PlacementTest, ABrokenTemplateIsLoggedOnceAndNoneOfItsCopiesIsMade) {
  LogCapture log;
  // The load itself succeeds. A template that exists but cannot be built costs only its copies,
  // unlike an unknown template name, which fails the whole scene.
  ASSERT_TRUE(LoadPlacement(world, R"({"template": "BrokenPeg", "grids": [{"columns": 300}]})"));
  EXPECT_EQ(Placer().transform().childCount(), 0);
  // The message names the template, the placing object and then the field, using the path of the
  // first copy that was tried.
  EXPECT_TRUE(log.Contains("template BrokenPeg placed by /P: /P/BrokenPeg 0: Sample.speed: expected a number"))
      << log.text();
  // The objects are counted after a frame, so any removal that waits for the frame has had its
  // chance.
  world.RunFrame(0.02f);
  // The one object left is the placer.
  EXPECT_EQ(world.AllObjects().size(), 1u) << "nothing of the copies is left behind";
}

// The test ground's marker posts, now placed from two lines, stand where the 62 posts written
// out one by one stood: every 40 m on both sides of the strip, red every 200 m.
TEST(TestGroundPosts, StandEveryFortyMetresOnBothSidesRedEveryTwoHundred) {
  // This test has no fixture, so it registers the component types and makes its world itself.
  RegisterCoreComponents();
  RegisterRenderComponents();
  World world;
  std::string error;
  ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
  Json scene;
  ASSERT_TRUE(ReadJsonFile(FURROW_SOURCE_DIR "/assets/scenes/TestGround.json", scene, error)) << error;
  Json posts;
  // Only the posts are taken from the scene, so the rest of the test ground does not have to load
  // here.
  for (const Json& object : scene["objects"])
    if (object["name"] == "Marker Posts") posts = object;
  ASSERT_TRUE(world.scenes().LoadFromJson({{"objects", Json::array({posts})}}, "TestGround posts", &error)) << error;
  // Keyed by whole coordinates, so each expected place can be looked up whatever order the copies
  // come in.
  std::map<std::pair<int, int>, std::string> found;  // (x, z) -> name
  for (const Transform* post : world.FindByPath("/Marker Posts")->transform().children()) {
    const Vector3 p = post->position();
    EXPECT_FLOAT_EQ(p.y, 0.75f);
    // The cast drops the fraction, so a post at 21.9 would be filed under 21 and missed below. The
    // insertion fails when two posts share a place, which the size alone would not explain.
    EXPECT_TRUE(found.emplace(std::pair{static_cast<int>(p.x), static_cast<int>(p.z)}, post->sceneObject().name).second);
  }
  // From z 0 to 1200 in steps of 40 there are 31 rows, and two sides make 62.
  ASSERT_EQ(found.size(), 62u);
  for (int z = 0; z <= 1200; z += 40)
    for (int x : {-22, 22}) {
      const auto post = found.find({x, z});
      ASSERT_NE(post, found.end()) << x << ", " << z;
      // Searching backward from index 0 can match only at the start, so this tests the name's
      // prefix. Rows 0, 200 and so on up to 1200 are red: 7 rows, 14 posts.
      EXPECT_EQ(post->second.rfind(z % 200 == 0 ? "Red Post " : "Post ", 0), 0u) << post->second;
    }
}

}  // namespace
}  // namespace furrow::test
