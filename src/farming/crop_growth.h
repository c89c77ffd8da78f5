#pragma once
// Shows a crop growing, on a field's group of plants: while the field grows (Plantsgrow), every
// plant's stand rises from `sprout` of its height to its full height, and the plants' colour
// turns from `youngColor` to their own, as the field's grow timer runs down. Only for show: the
// field's rules read nothing of it, and a ripe crop stands as its template has it.
//
// Each plant (a direct child of the group) holds its visible parts under child objects whose
// origin is on the ground; those are what grow. The group's plants get materials of their own,
// shared among them, so that tinting them leaves other fields' crops alone and the plants still
// draw together.
#include <vector>

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class FarmGround;

class CropGrowth final : public Component {
 public:
  float sprout = 0.25f;                      // height of a just sown crop, of its full height
  Color youngColor{0.55f, 0.85f, 0.35f, 1};  // tint of a just sown crop

  // 0 just sown .. 1 ripe: how far the field above the group has grown.
  float Ripeness() const;

  void OnEnable() override;
  void Update() override;

  static void Declare(Declaration<CropGrowth>& d);

 private:
  void TintOwnMaterials();
  void Show(float ripeness);

  Ref<FarmGround> field_;
  std::vector<MaterialPtr> tinted_;
  std::vector<Color> ripeColors_;
  float shown_ = -1;
  bool ownMaterials_ = false;
};

}  // namespace furrow
