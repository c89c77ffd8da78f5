// Numbers outside what a field can hold are load errors, never values wrapped round, cut off
// or turned into infinity; fields with a declared range refuse what lies outside it.
#include <gtest/gtest.h>

#include "platform/geometry/mesh.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "sample_component.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

// One value to load into one declared field. The value stays JSON text until the test parses it,
// so 18446744073709551615 or 1e39 reaches the loader as the parser reads it, not as a C++ literal
// already converted. The message is searched for inside the error, so a row may give only its
// beginning.
struct RangeCase {
  const char* type;
  const char* field;
  const char* value;    // JSON text
  const char* message;  // "" when it loads
};

// The large numbers are picked for what a careless narrowing would make of them: 4294967297 is
// 2^32 + 1 and would wrap to 1, a valid count and a valid mode, while 4294967296 would wrap to 0
// and read as false. 1e39 lies above the largest float, about 3.4e38. JSON has no literal for
// infinity or NaN, so the rect rows spell them as strings.
const RangeCase kCases[] = {
    {"Sample", "count", "2147483647", ""},
    {"Sample", "count", "3.0", ""},
    {"Sample", "count", "4294967297", "Sample.count: expected a whole number from -2147483648 to 2147483647"},
    {"Sample", "count", "2147483648", "Sample.count: expected a whole number"},
    {"Sample", "count", "-2147483649", "Sample.count: expected a whole number"},
    {"Sample", "count", "1e30", "Sample.count: expected a whole number"},
    {"Sample", "count", "18446744073709551615", "Sample.count: expected a whole number"},
    {"Sample", "count", "2.5", "Sample.count: expected a whole number"},
    {"Sample", "mode", "2", ""},
    {"Sample", "mode", "7", "Sample.mode: no value number 7 (there are 3)"},
    {"Sample", "mode", "4294967297", "Sample.mode: no value number 4294967297"},
    {"Sample", "mode", "-1", "Sample.mode: expected a value name"},
    {"Sample", "on", "1", ""},
    {"Sample", "on", "2", "Sample.on: expected true or false"},
    {"Sample", "on", "4294967296", "Sample.on: expected true or false"},
    {"Sample", "speed", "3.4e38", ""},
    {"Sample", "speed", "1e39", "Sample.speed: a number beyond the range of a float"},
    {"Sample", "speed", "-1e300", "Sample.speed: a number beyond the range of a float"},
    {"MeshFilter", "segments", "24", ""},
    {"MeshFilter", "segments", "1024", ""},
    {"MeshFilter", "segments", "0", "MeshFilter.segments: must be from 1 to 1024"},
    {"MeshFilter", "segments", "100000", "MeshFilter.segments: must be from 1 to 1024"},
    {"MeshFilter", "segments", "2147483647", "MeshFilter.segments: must be from 1 to 1024"},
    {"Camera", "rect", "[0, 0, 0.5, 0.5]", ""},
    {"Camera", "rect", "[0, 0, \"inf\", 1]", "Camera.rect: x, y, width and height must each be from 0 to 1"},
    {"Camera", "rect", "[0, 0, 1e30, 1]", "Camera.rect: x, y, width and height must each be from 0 to 1"},
    {"Camera", "rect", "[\"nan\", 0, 1, 1]", "Camera.rect: x, y, width and height must each be from 0 to 1"},
    {"Camera", "rect", "[-0.5, 0, 1, 1]", "Camera.rect: x, y, width and height must each be from 0 to 1"},
};

// Each test gets a fresh world, but the cases looped over inside one test share it.
class FieldRanges : public testing::Test {
 protected:
  void SetUp() override {
    // The scenes name their components by type, so the types are registered before a test loads
    // anything. This runs again for each test in the same process.
    RegisterSample();
    RegisterRenderComponents();
  }
  World world;
};

TEST_F(FieldRanges, ValuesOutsideAFieldAreErrorsInScenesAndInTheScript) {
  for (const RangeCase& c : kCases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value);
    const Json value = Json::parse(c.value);
    // The additional braces around an object make it a one-element array: nlohmann reads a braced
    // list as an object only if every element is a pair starting with a string.
    const Json scene = {{"objects", {{{"name", "T"}, {"components", {{{"type", c.type}, {"fields", {{c.field, value}}}}}}}}}};
    std::string error;
    LogCapture quiet;
    const bool loaded = world.scenes().LoadFromJson(scene, "Ranges", &error);
    if (*c.message == '\0') {
      EXPECT_TRUE(loaded) << error;
      continue;
    }
    EXPECT_FALSE(loaded);
    // The error leads with the scene name given to the load and the object's path, as in "Ranges:
    // /T: Sample.count: ...".
    EXPECT_NE(error.find(std::string("Ranges: /T: ") + c.message), std::string::npos) << "got: " << error;
  }
}

// The script's "set" and an animator go through the same declared field: a refused value
// leaves the field as it was.
TEST_F(FieldRanges, ARefusedValueLeavesTheFieldAsItWas) {
  SceneObject& object = world.CreateObject("T");
  auto* mesh = &object.AddComponent<MeshFilter>();
  auto* camera = &object.AddComponent<Camera>();
  auto* sample = &object.AddComponent<Sample>();
  // Starting values that neither wrapping nor clamping would produce: 4294967297 would wrap to 1
  // and 2147483647 would clamp to 1024, so a partial write shows.
  mesh->segments = 8;
  sample->count = 5;
  // SetField answers with the error text, empty when the value was taken.
  EXPECT_NE(SetField(*mesh, "segments", 2147483647), "");
  EXPECT_NE(SetField(*camera, "rect", Json::array({0, 0, "inf", 1})), "");
  EXPECT_NE(SetField(*sample, "count", 4294967297LL), "");
  EXPECT_EQ(mesh->segments, 8);
  EXPECT_EQ(camera->rect, Rect(0, 0, 1, 1));
  EXPECT_EQ(sample->count, 5);
  EXPECT_EQ(SetField(*mesh, "segments", 16), "");
  EXPECT_EQ(mesh->segments, 16);
}

TEST_F(FieldRanges, ListsHoldAtMost65536Items) {
  for (const size_t items : {size_t{65536}, size_t{65537}}) {
    const Json scene = {{"objects", {{{"name", "T"},
                                      {"components", {{{"type", "Sample"}, {"fields", {{"axles", Json(std::vector<Json>(items, Json::object()))}}}}}}}}}};
    std::string error;
    LogCapture quiet;
    // One check for both sizes: 65536 must load and 65537 must not.
    EXPECT_EQ(world.scenes().LoadFromJson(scene, "Lists", &error), items == 65536) << error;
    if (items > 65536) {
      EXPECT_NE(error.find("Lists: /T: Sample.axles: a list of more than 65536 items"), std::string::npos) << error;
    }
  }
}

TEST_F(FieldRanges, AnObjectsLayerIsAWholeNumberFrom0To31) {
  for (const char* layer : {"31", "0", "4294967297", "32", "-1", "1.5", "1e30"}) {
    SCOPED_TRACE(layer);
    const Json scene = Json::parse(std::string(R"({"objects": [{"name": "T", "layer": )") + layer + "}]}");
    std::string error;
    LogCapture quiet;
    const bool loaded = world.scenes().LoadFromJson(scene, "Layers", &error);
    const int n = std::atoi(layer);
    // Only plain whole numbers survive the round trip through atoi: "1.5" and "1e30" both read as
    // 1, which does not print back as the same text. "32" and "-1" do survive it and fall to the
    // range check.
    if (std::string(layer) == std::to_string(n) && n >= 0 && n < 32) {
      ASSERT_TRUE(loaded) << error;
      // "31" loads before "0" in the same world, so the second check also needs the new scene's
      // object to be the one found at /T.
      EXPECT_EQ(world.FindByPath("/T")->layer, n);
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_NE(error.find("Layers: /T: \"layer\" must be a whole number 0..31"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace furrow::test
