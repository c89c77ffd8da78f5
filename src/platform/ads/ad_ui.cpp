/*
 * Creates the ad screens' UI objects in code. Overlay supplies the canvas, Child places each
 * object under its parent, and Box, Label and Press add the widgets on top of that, with Press
 * itself made of a Box and a Label. The references returned are to objects that live in the world,
 * not to copies.
 */
#include "platform/ads/ad_ui.h"

#include "platform/render/sprite.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace furrow::ad_ui {

namespace {

// The anchors are fractions of the parent's rectangle and the size is added to the anchored span,
// so Place::Fill, with size 0, covers the parent exactly.
SceneObject& Child(SceneObject& parent, const std::string& name, const Place& place) {
  SceneObject& o = parent.world().CreateObject(name, &parent.transform());
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = place.anchorMin;
  rt.anchorMax = place.anchorMax;
  rt.anchoredPosition = place.position;
  rt.sizeDelta = place.size;
  return o;
}

SpritePtr Rounded(World& world) {
  std::string error;
  return FindSprite("RoundedPanel", world.scenes().assetFolder(), error);
}

}  // namespace

SceneObject& Overlay(World& world, Ref<SceneObject>& slot, const char* name, int order) {
  // While the slot's object lives it is returned as it is, and name and order are ignored. Once it
  // is gone, a new canvas is made and the slot refilled.
  if (SceneObject* o = slot.get()) return *o;
  SceneObject& o = world.CreateObject(name);
  auto& canvas = o.AddComponent<Canvas>();
  canvas.sortingOrder = order;
  // The ad services' screens keep the size they are served at: their cards and forms are laid
  // out for the reference screen alone, and a banner has the size the network gives it.
  canvas.followsUiScale = false;
  o.AddComponent<RectTransform>();
  world.KeepAcrossScenes(o);
  slot = Ref<SceneObject>(o);
  return o;
}

Image& Box(SceneObject& parent, const std::string& name, const Place& place, Color color, bool rounded) {
  SceneObject& o = Child(parent, name, place);
  auto& image = o.AddComponent<Image>();
  image.color = color;
  if (rounded) {
    image.sprite = Rounded(parent.world());
    // Sliced drawing keeps the rounded corners in shape at different panel sizes.
    image.type = ImageType::Sliced;
  }
  return image;
}

Text& Label(SceneObject& parent, const std::string& name, const std::string& text, const Place& place, int size,
            Color color, TextAnchor alignment, bool bold) {
  SceneObject& o = Child(parent, name, place);
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = alignment;
  // Text does not catch the pointer, so a press on a caption reaches the button behind it.
  t.raycastTarget = false;
  if (bold) t.fontStyle = FontStyle::Bold;
  return t;
}

Button& Press(SceneObject& parent, const std::string& name, const std::string& caption, const Place& place,
              Color color, Color text_color, std::function<void()> click, int text_size) {
  Image& back = Box(parent, name, place, color, true);
  auto& button = back.sceneObject().AddComponent<Button>();
  button.onClick.AddListener(std::move(click));
  // The caption must remain the button's first child, because BuildCard finds it by that position.
  Label(back.sceneObject(), "Caption", caption, Place::Fill(), text_size, text_color, TextAnchor::MiddleCenter, true);
  return button;
}

}  // namespace furrow::ad_ui
