#pragma once
// Small builders for the ad services' screens (cards, banners, the consent form, the
// inspector): plain UI objects of our own widgets under one overlay canvas that is drawn above
// every scene and kept across scene loads.
#include <functional>
#include <string>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/handle.h"
#include "platform/ui/text.h"

namespace furrow {

class Button;
class Image;
class SceneObject;
class World;

namespace ad_ui {

struct Place {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 position{0, 0};
  Vector2 size{100, 100};
  static Place Fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
  static Place Centre(Vector2 position, Vector2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
};

// An overlay canvas (1280 x 720 reference, not scaled by the player's UI scale) drawn in `order`
// above the scenes' canvases, made on first use and kept in `slot`: banners in one, full-screen
// cards above them in another.
SceneObject& Overlay(World& world, Ref<SceneObject>& slot, const char* name, int order);
// A plain rectangle, or a rounded panel.
Image& Box(SceneObject& parent, const std::string& name, const Place& place, Color color, bool rounded = false);
Text& Label(SceneObject& parent, const std::string& name, const std::string& text, const Place& place, int size,
            Color color, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// A rounded button with a caption; `click` runs when it is pressed.
Button& Press(SceneObject& parent, const std::string& name, const std::string& caption, const Place& place,
              Color color, Color text_color, std::function<void()> click, int text_size = 24);

}  // namespace ad_ui
}  // namespace furrow
