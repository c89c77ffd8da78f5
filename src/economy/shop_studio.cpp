/*
 * Follows the shop panel each frame: the camera goes on and off with it, and the hub's chosen
 * vehicle decides which copy stands on the turntable. Update picks the offer and Show swaps the
 * copy only when that choice changes. A closed panel or a vehicle number out of range passes null
 * down the same path, which destroys the copy.
 */
#include "economy/shop_studio.h"

#include "economy/game_ui.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

void ShopStudio::Update() {
  const bool open = shopPanel && shopPanel->activeInHierarchy();
  if (Camera* camera = studioCamera.get(); camera && camera->enabled() != open) camera->SetEnabled(open);
  if (!open) {
    Show(nullptr);
    return;
  }
  const GameUI* hub = GameUI::manager.in(world());
  const SceneObject* offer = nullptr;
  if (hub && hub->DefVehicleNumber >= 0 && hub->DefVehicleNumber < static_cast<int>(hub->vehiclesSetting.size()))
    offer = hub->vehiclesSetting[static_cast<size_t>(hub->DefVehicleNumber)].Vehicle.get();
  Show(offer);
  if (Transform* table = turntable.get())
    table->SetLocalEulerAngles(table->localEulerAngles() + Vector3{0, turnSpeed * world().clock().unscaledDeltaTime, 0});
}

void ShopStudio::Show(const SceneObject* vehicle) {
  // While look_ is empty the same offer does not return here, so a copy that could not be made is
  // tried again on the next frame.
  if (vehicle == lookOf_ && (look_ || !vehicle)) return;
  if (SceneObject* old = look_.get()) world().Destroy(*old);
  look_.reset();
  lookOf_ = vehicle;
  if (!vehicle || !turntable) return;
  SceneObject* look = world().scenes().InstantiateLook(*vehicle, turntable.get(), layer);
  if (!look) return;
  look->transform().SetLocalPosition(Vector3::Zero());
  look->transform().SetLocalRotation(Quaternion::Identity());
  look_ = Ref<SceneObject>(look);
}

void ShopStudio::Declare(Declaration<ShopStudio>& d) {
  d.Field("shopPanel", &ShopStudio::shopPanel)
      .Field("studioCamera", &ShopStudio::studioCamera)
      .Field("turntable", &ShopStudio::turntable)
      .Field("layer", &ShopStudio::layer, Within(0, 31))
      .Field("turnSpeed", &ShopStudio::turnSpeed);
}

}  // namespace furrow
