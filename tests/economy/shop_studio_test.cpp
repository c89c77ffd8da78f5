// The shop's picture: the offer on show stands in the studio as a look-only copy while the
// shop is open, follows the browsing, and goes when the shop closes; the parked original is
// left as it was.
#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "economy/shop_studio.h"
#include "game_components.h"
#include "platform/audio/audio_source.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

SceneObject& ParkedVehicle(World& world, const std::string& name) {
  SceneObject& v = world.CreateObject(name);
  v.SetActive(false);
  v.AddComponent<RigidBody>();
  v.AddComponent<CarController>();
  SceneObject& body = world.CreateObject("Body", &v.transform());
  body.AddComponent<MeshFilter>().shape = "box";
  body.AddComponent<MeshRenderer>();
  // The sound hangs two levels below the root, so its absence from the copy shows that the
  // stripping reaches deeper children too.
  world.CreateObject("Engine Sound", &body.transform()).AddComponent<AudioSource>();
  return v;
}

// Nothing calls the studio directly: the test changes the panel or the hub's offer number, runs a
// frame, and looks at the camera and the turntable's children.
TEST(ShopStudio, ShowsTheOfferOnShowAsALookOnlyCopyWhileTheShopIsOpen) {
  RegisterGameComponents();
  World world;
  GameUI& hub = world.CreateObject("Main Camera").AddComponent<GameUI>();
  SceneObject& big = ParkedVehicle(world, "Big Tractor");
  SceneObject& pickup = ParkedVehicle(world, "Pickup");
  // List order matters: entry 0 is the tractor, shown first because the offer number is left alone
  // until later, and entry 1 is the pickup.
  hub.vehiclesSetting.resize(2);
  hub.vehiclesSetting[0].Vehicle = Ref<SceneObject>(&big);
  hub.vehiclesSetting[1].Vehicle = Ref<SceneObject>(&pickup);

  SceneObject& panel = world.CreateObject("Shop");
  panel.SetActive(false);
  SceneObject& studioObject = world.CreateObject("Studio");
  Camera& camera = world.CreateObject("Studio Camera", &studioObject.transform()).AddComponent<Camera>();
  Transform& table = world.CreateObject("Turntable", &studioObject.transform()).transform();
  ShopStudio& studio = studioObject.AddComponent<ShopStudio>();
  studio.shopPanel = Ref<SceneObject>(&panel);
  studio.studioCamera = Ref<Camera>(&camera);
  studio.turntable = Ref<Transform>(&table);
  studio.layer = 11;

  world.RunFrame(0.02f);
  EXPECT_FALSE(camera.enabled());
  EXPECT_EQ(table.childCount(), 0);

  panel.SetActive(true);
  world.RunFrame(0.02f);
  EXPECT_TRUE(camera.enabled());
  ASSERT_EQ(table.childCount(), 1);
  SceneObject& look = table.GetChild(0)->sceneObject();
  EXPECT_EQ(look.name, "Big Tractor");
  EXPECT_TRUE(look.activeInHierarchy());
  // The parked original has both of these components, so finding neither here means they were left
  // out of the copy.
  EXPECT_EQ(look.GetComponent<CarController>(), nullptr);
  EXPECT_EQ(look.GetComponent<RigidBody>(), nullptr);
  SceneObject& lookBody = look.transform().GetChild(0)->sceneObject();
  EXPECT_NE(lookBody.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(lookBody.layer, 11);
  EXPECT_EQ(lookBody.transform().GetChild(0)->sceneObject().GetComponent<AudioSource>(), nullptr);
  // The original stays parked and whole.
  EXPECT_FALSE(big.activeSelf());
  EXPECT_NE(big.GetComponent<CarController>(), nullptr);

  // Only the number changes while the panel stays open, so the swap has to come from the studio
  // noticing it.
  hub.DefVehicleNumber = 1;
  world.RunFrame(0.02f);
  world.RunFrame(0.02f);  // the old copy goes at the end of the frame that replaced it
  ASSERT_EQ(table.childCount(), 1);
  EXPECT_EQ(table.GetChild(0)->sceneObject().name, "Pickup");

  panel.SetActive(false);
  // Two frames run here as well, so a copy removed at a frame's end is gone before the count.
  world.RunFrame(0.02f);
  world.RunFrame(0.02f);
  EXPECT_FALSE(camera.enabled());
  EXPECT_EQ(table.childCount(), 0);
}

}  // namespace
}  // namespace furrow::test
