/*
 * Awake copies the template, places and turns the copy and records its scale. Update then adjusts
 * that copy as the flags allow, and OnDestroy destroys it. They share iconInstantiated, so when no
 * copy was made, or it no longer exists, the later two do nothing.
 */
#include "world/minimap_icon.h"

#include "platform/math/quaternion.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "play/play_state.h"

namespace furrow {

namespace {

// The icon's sprite faces up out of the layer: a quarter turn about x lays it flat.
constexpr float kLieFlat = 90;

// False without a hub or its camera, so icons then keep their recorded scale.
bool FullMapShown(const World& world) {
  const PlayState* hub = PlayState::manager.in(world);
  const SceneObject* camera = hub ? hub->fullMapCamera.get() : nullptr;
  return camera && camera->activeInHierarchy();
}

}  // namespace

void MinimapIcon::Turn(Transform& icon) const {
  icon.SetRotation(Quaternion::Euler(kLieFlat, transform().eulerAngles().y, 0));
}

// The object's own height is dropped, so the icon stays on its layer.
void MinimapIcon::Place(Transform& icon) const {
  const Vector3 at = transform().position();
  icon.SetPosition({at.x, iconHeight, at.z});
}

void MinimapIcon::Awake() {
  const SceneObject* model = iconTemplate.get();
  if (!model) return;
  SceneObject* icon = world().scenes().Instantiate(*model);
  if (!icon) return;
  Place(icon->transform());
  Turn(icon->transform());
  iconInstantiated = icon;
  // Update multiplies this recorded scale, not the icon's current one, so the 1.8 factor does not
  // compound from frame to frame.
  currentScale = icon->transform().localScale();
}

void MinimapIcon::Update() {
  SceneObject* icon = iconInstantiated.get();
  if (!icon) return;
  if (rotaton) Turn(icon->transform());
  if (position) Place(icon->transform());
  if (scaleFullMap)
    icon->transform().SetLocalScale(FullMapShown(world()) ? currentScale * kFullMapScale : currentScale);
}

void MinimapIcon::OnDestroy() {
  if (SceneObject* icon = iconInstantiated.get()) world().Destroy(*icon);
}

void MinimapIcon::Declare(Declaration<MinimapIcon>& d) {
  d.Field("rotaton", &MinimapIcon::rotaton)
      .Field("position", &MinimapIcon::position)
      .Field("scaleFullMap", &MinimapIcon::scaleFullMap)
      .Field("iconHeight", &MinimapIcon::iconHeight)
      .Field("iconTemplate", &MinimapIcon::iconTemplate)
      .Field("iconInstantiated", &MinimapIcon::iconInstantiated)
      .Field("currentScale", &MinimapIcon::currentScale);
}

}  // namespace furrow
