/*
 * Turns the field's grow timer into a height and a tint for its plants. The first OnEnable finds
 * the field and gives the plants their own materials; after that Update redraws only when the
 * ripeness differs from the value last shown.
 */
#include "farming/crop_growth.h"

#include <algorithm>
#include <map>

#include "farming/farm_ground.h"
#include "platform/math/scalar.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"

namespace furrow {

// With 45 of the 60 seconds left this gives 1 - 45/60 = 0.25. A group without a field, or a field
// in another state, counts as ripe.
float CropGrowth::Ripeness() const {
  const FarmGround* field = field_.get();
  if (!field || field->farmstatus != Farmstatus::Plantsgrow) return 1;
  return math::Clamp01(1 - field->growUpTimer / FarmGround::kGrowTime);
}

void CropGrowth::TintOwnMaterials() {
  std::vector<MeshRenderer*> renderers;
  sceneObject().GetComponentsInChildren<MeshRenderer>(renderers, true);
  std::map<const Material*, MaterialPtr> own;
  for (MeshRenderer* r : renderers) {
    if (!r->material) continue;
    MaterialPtr& copy = own[r->material.get()];
    if (!copy) {
      copy = r->material->Clone();
      copy->assetName.clear();  // this group's own, no longer the shared one
      // Pushed together with the ripe colour, so that one index fits both lists in Show.
      tinted_.push_back(copy);
      ripeColors_.push_back(copy->color);
    }
    r->material = copy;
  }
}

void CropGrowth::OnEnable() {
  // The crop shows at its height from the frame its field shows it, not a frame later.
  if (!ownMaterials_) {
    // Done once: a second run would take colours already tinted for the ripe ones.
    ownMaterials_ = true;
    if (const Transform* parent = transform().parent())
      if (FarmGround* field = parent->sceneObject().GetComponent<FarmGround>()) field_ = Ref<FarmGround>(field);
    TintOwnMaterials();
  }
  Show(Ripeness());
}

void CropGrowth::Update() {
  const float ripeness = Ripeness();
  if (ripeness != shown_) Show(ripeness);
}

void CropGrowth::Show(float ripeness) {
  shown_ = ripeness;
  // A sprout of 0.25 at ripeness 0.5 gives a height of 0.625.
  const float height = math::Lerp(sprout, 1, ripeness);
  for (Transform* plant : transform().children())
    for (Transform* stand : plant->children()) {
      const Vector3 s = stand->localScale();
      stand->SetLocalScale({s.x, height, s.z});
    }
  const Color tint = Color::Lerp(youngColor, Color::White(), ripeness);
  // Starts from the stored ripe colour, so that tints do not pile up from frame to frame.
  for (size_t i = 0; i < tinted_.size(); ++i) tinted_[i]->color = ripeColors_[i] * tint;
}

void CropGrowth::Declare(Declaration<CropGrowth>& d) {
  d.Field("sprout", &CropGrowth::sprout).Field("youngColor", &CropGrowth::youngColor);
}

}  // namespace furrow
