#pragma once
// A field: the scene object tagged "Farm" that goes round Plowable, Seedable, Plantsgrow and
// Harvest. A working implement's digger over the field paints the triangle under it in the
// work colour, each new triangle adding 0.25 to `digged`; at exactly 100 the field moves on.
// Crops grow for 60 seconds of game time; a field in Harvest returns to Plowable once no plant
// of its crop stands. The state shows as the material's main texture (the worked part shows
// the next state's texture) and as the tint of the field's map icon; the icon's sprite tells a
// bought field from a locked one.
//
// The field's object carries, besides this: a MeshFilter with a plane of unshared vertices (one
// colour per vertex, so painting one triangle leaves its neighbours alone), a MeshRenderer
// whose material blends by vertex colour, a MeshCollider on the same mesh (the diggers' rays
// report its triangles), a trigger volume for the vehicles' zone handlers, and a MinimapIcon.
#include <vector>

#include "platform/math/color.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "play/component_refs.h"
#include "play/game_types.h"
#include "vehicle/field_zone.h"

namespace furrow {

class CarController;
class SceneObject;
class SpriteRenderer;
class Transform;
struct Mesh;

class FarmGround final : public Component, public FieldZone {
 public:
  // What shows the state: the main texture and the map icon's tint per state, and the icon's
  // sprite for a bought and a locked field. All come from the scene.
  struct FarmTextures {
    TexturePtr Plowable;
    TexturePtr Seedable;
    TexturePtr Plantsgrow;
    TexturePtr Harvest;
    Color PlowableColor;
    Color SeedableColor;
    Color PlantsgrowColor;
    Color HarvestColor;
    SpritePtr UIUnlocked;
    SpritePtr UILocked;
    // The map icon's pattern per state, so that a state does not rest on its colour alone
    // (each falls back to UIUnlocked when unset).
    SpritePtr UIPlowable;
    SpritePtr UISeedable;
    SpritePtr UIPlantsgrow;
    SpritePtr UIHarvest;

    static void Declare(Declaration<FarmTextures>& d);
  };

  static constexpr Color kUnworked = Color::Black();
  static constexpr float kPaintStep = 0.25f;  // per newly painted triangle
  static constexpr float kComplete = 100.0f;  // exactly: 400 triangles
  static constexpr float kGrowTime = 60.0f;   // seconds of game time

  Farmstatus farmstatus = Farmstatus::Plowable;  // a saved game may set it before the first frame
  bool Locked = false;                           // not bought yet
  std::vector<Ref<Transform>> diggers;           // every implement's digger, checked each frame
  FarmTextures farmTextures;
  Ref<SceneObject> cornPlants;   // each direct child is one plant
  Ref<SceneObject> wheatPlants;  // each direct child is one plant
  float growUpTimer = 0;         // seconds until a growing crop is ripe
  bool finishHarvest = false;    // the last harvest test found no plant standing
  bool corn = false;
  bool wheat = false;
  Color mycolor = Color::White();  // the colour of worked triangles
  float digged = 0;                // worked percentage, 0..100

  // Every vertex back to unworked and `digged` to 0: at the start and at each change of state.
  void FarmRest();

  void Start() override;
  void Update() override;

  bool ZoneLocked() const override { return Locked; }
  Farmstatus ZoneStatus() const override { return farmstatus; }

  static void Declare(Declaration<FarmGround>& d);

 private:
  // The mesh of the field's own object (drawn, worked and hit by the diggers), or nullptr.
  Mesh* OwnMesh() const;
  SpriteRenderer* IconSprite() const;
  void ShowState(Farmstatus status);  // main texture, and the next state's on the worked part
  // The icon takes the state's tint; the frame's ShowIconSprite draws it in the palette the
  // player chose.
  void TintIcon(Farmstatus tint);
  void ShowIconSprite() const;
  void ShowCrop() const;              // the sown crop's plants
  void ResetPlants() const;           // every plant standing again, both groups hidden
  void SwitchImplementOff() const;    // of the vehicle that worked the field last
  void AdvanceTutorial(int from) const;

  void Grow(float dt);
  void TestHarvest();
  // Runs every digger; false when a ray failed, which ends the pass for this frame.
  bool DiggerPass();
  bool Dig(const Transform& digger);
  void TestCompletion();

  Ref<CarController> carScript;  // the vehicle whose digger last passed the checks
  Farmstatus iconTint_ = Farmstatus::Plowable;
  bool iconTinted_ = false;        // no tint yet: the icon keeps the template's colour
};

// The map's colour for a field state: the field's own, or the colour-blind-safe palette's
// (Okabe-Ito: sky blue, vermillion, bluish green, yellow) when `colourSafe`.
Color FieldStateTint(const FarmGround::FarmTextures& own, Farmstatus status, bool colourSafe);

}  // namespace furrow
