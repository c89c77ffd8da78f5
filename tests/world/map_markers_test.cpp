// The map layer: icons made under their objects at the icons' height, turning and following
// where asked, growing 1.8 times while the full map is shown, and going with their objects;
// lines on the layer below the icons; billboards facing the main camera.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/game_ui.h"
#include "game_components.h"
#include "platform/math/quaternion.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "world/minimap_icon.h"
#include "world/move_destination.h"

namespace furrow::test {
namespace {

// The templates sit under an inactive holder, so a map icon can only show if it is made as a
// separate object. Field sets nothing but its template and so tests the defaults, while Car asks
// to turn and follow and opts out of growing. The two template scales differ, (1, 1, 1) by default
// and (2, 2, 1), so a mixed-up icon shows in the checks.
const char* kMap = R"({"objects": [
  {"name": "Templates", "active": false, "children": [
    {"name": "Field Icon", "layer": 8}, {"name": "Car Icon", "layer": 8, "scale": [2, 2, 1]}]},
  {"name": "Full Map Camera", "active": false},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -20],
   "components": [{"type": "Camera"}, {"type": "GameUI", "fields": {"fullMapCamera": "/Full Map Camera"}}]},
  {"name": "Field", "position": [30, 0.2, 40], "rotation": [0, 20, 0],
   "components": [{"type": "MinimapIcon", "fields": {"iconTemplate": "/Templates/Field Icon"}}]},
  {"name": "Car", "position": [-5, 1, 8], "rotation": [0, -30, 0],
   "components": [{"type": "MinimapIcon", "fields": {"iconTemplate": "/Templates/Car Icon", "rotaton": true,
                                                     "position": true, "scaleFullMap": false}}]},
  {"name": "Path", "position": [3, 7, -4],
   "components": [{"type": "LineRenderer"}, {"type": "MoveDestination", "fields": {"target": "/Car"}}]},
  {"name": "Sign", "position": [6, 2, 6], "components": [{"type": "LookAt"}, {"type": "GizmoObject"}]}
]})";

class MapLayer : public ::testing::Test {
 protected:
  // Components are registered and the settings store is set before the scene loads. No frame runs
  // here, so the last assertion also requires that loading alone has made both icons, and the
  // tests may use them without a null check.
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kMap), "Map", &error)) << error;
    world.clock().timeScale = 1;
    field = world.FindByName("Field")->GetComponent<MinimapIcon>();
    car = world.FindByName("Car")->GetComponent<MinimapIcon>();
    ASSERT_TRUE(field && car && field->iconInstantiated && car->iconInstantiated);
  }
  void Frame() { world.RunFrame(1.0f / 60); }
  Transform& Icon(const MinimapIcon& icon) const { return icon.iconInstantiated->transform(); }
  static void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
  }

  // Declared before the world, which is given its address, so that it is destroyed after it.
  SettingsStore store;
  World world;
  MinimapIcon* field = nullptr;
  MinimapIcon* car = nullptr;
};

// No frame is run, so this checks the icons just as loading made them.
TEST_F(MapLayer, IconsAreMadeFlatUnderTheirObjectsAtTheIconHeight) {
  for (const MinimapIcon* icon : {field, car}) {
    const Transform& object = icon->transform();
    const Transform& made = Icon(*icon);
    const std::string what = object.sceneObject().name;
    // Only x and z come from the object. Field stands at height 0.2 and Car at 1, yet both icons
    // lie at -250.5.
    ExpectNear(made.position(), {object.position().x, -250.5f, object.position().z}, what);
    // The pitch of 90 lays the icon flat and the yaw is the object's own, 20 for Field and -30 for
    // Car. Field's icon gets its heading here too, though it does not turn later.
    EXPECT_LT(Quaternion::Angle(made.rotation(), Quaternion::Euler(90, object.eulerAngles().y, 0)), 0.01f) << what;
    EXPECT_EQ(made.sceneObject().layer, 8) << what;
    EXPECT_TRUE(made.sceneObject().activeInHierarchy()) << what;  // the template's holder is hidden, the icon not
  }
  // The scale kept as the base for growing is the template's, not a fixed 1.
  ExpectNear(field->currentScale, {1, 1, 1}, "field");
  ExpectNear(car->currentScale, {2, 2, 1}, "car");
}

TEST_F(MapLayer, IconsGrowWhileTheFullMapIsShown) {
  GameUI* hub = GameUI::manager.in(world);
  ASSERT_NE(hub, nullptr);
  struct Step {
    bool shown;
    Vector3 field, car;  // the car's icon does not scale with the map
  } steps[] = {{false, {1, 1, 1}, {2, 2, 1}}, {true, {1.8f, 1.8f, 1.8f}, {2, 2, 1}}, {false, {1, 1, 1}, {2, 2, 1}}};
  // Hidden, shown and hidden again: the last step proves that the icon returns to its base scale
  // and that the factor does not pile up.
  for (const Step& s : steps) {
    hub->ShowMap(s.shown);  // the hub shows the full map's camera with the map
    // Two frames let the icons catch up with the camera's change, whichever of the components
    // updates first.
    Frame();
    Frame();
    const std::string what = s.shown ? "map shown" : "map hidden";
    ExpectNear(Icon(*field).localScale(), s.field, what);
    ExpectNear(Icon(*car).localScale(), s.car, what);
  }
}

TEST_F(MapLayer, IconsFollowAndTurnOnlyWhereAsked) {
  Transform& fieldObject = world.FindByName("Field")->transform();
  Transform& carObject = world.FindByName("Car")->transform();
  // Taken before the move, as the field's icon has to keep exactly this place and turn.
  const Vector3 fieldIconAt = Icon(*field).position();
  const Quaternion fieldIconTurn = Icon(*field).rotation();
  fieldObject.SetPositionAndRotation({60, 3, 10}, Quaternion::Euler(0, 80, 0));
  // The car's new height of 40 and its pitch of 5 must not reach the icon, which takes only x, z
  // and the yaw.
  carObject.SetPositionAndRotation({12, 40, -7}, Quaternion::Euler(5, 110, 0));
  Frame();
  ExpectNear(Icon(*field).position(), fieldIconAt, "the field's icon stays where it was made");
  EXPECT_LT(Quaternion::Angle(Icon(*field).rotation(), fieldIconTurn), 0.01f);
  ExpectNear(Icon(*car).position(), {12, -250.5f, -7}, "the car's icon follows, at the icon height");
  EXPECT_LT(Quaternion::Angle(Icon(*car).rotation(), Quaternion::Euler(90, carObject.eulerAngles().y, 0)), 0.01f);
}

TEST_F(MapLayer, AnIconGoesWithItsObject) {
  // The reference is copied out because the car's component goes with its object, so it can't be
  // asked for its icon afterwards. A Ref tests false once its object is gone.
  Ref<SceneObject> icon = car->iconInstantiated;
  world.Destroy(*world.FindByName("Car"));
  Frame();
  EXPECT_FALSE(icon);
  EXPECT_TRUE(field->iconInstantiated);
}

TEST_F(MapLayer, LinesLieOnTheLayerBelowTheIconsWhateverTheHeights) {
  Frame();
  const LineRenderer& line = *world.FindByName("Path")->GetComponent<LineRenderer>();
  // The path's object stands at height 7 and the car at 1, but both ends of the line are put at
  // -255, which is 4.5 below the icons.
  ExpectNear(line.GetPosition(0), {3, -255, -4}, "from the path's object");
  ExpectNear(line.GetPosition(1), {-5, -255, 8}, "to its target");
  EXPECT_LT(MoveDestination::kLineHeight, field->iconHeight);
  // The target's new height of 60 is ignored in the same way, and one frame is enough for the line
  // to follow.
  world.FindByName("Car")->transform().SetPosition({20, 60, 20});
  Frame();
  ExpectNear(line.GetPosition(1), {20, -255, 20}, "the moved target");
}

TEST_F(MapLayer, ABillboardFacesTheMainCamera) {
  Frame();
  const Transform& sign = world.FindByName("Sign")->transform();
  const Vector3 toCamera = (Vector3(0, 10, -20) - sign.position()).Normalized();
  // A dot product of 0.9999 allows less than one degree between the two directions.
  EXPECT_GT(Vector3::Dot(sign.forward(), toCamera), 0.9999f);
  // The direction alone would also accept a sign hanging upside down.
  EXPECT_GT(sign.up().y, 0);
}

}  // namespace
}  // namespace furrow::test
