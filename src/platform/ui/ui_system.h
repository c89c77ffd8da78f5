#pragma once
// The UI of a world (a world service): lays every screen canvas out for the screen's size,
// keeps the list of what to draw in order, and turns the touches of the world's input into
// pointer events on the widgets. Headless and windowed runs use it alike, so a scripted
// touch at a screen point hits the widget a finger there would.
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/rect.h"
#include "platform/scene/handle.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_draw_item.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_parts.h"
#include "platform/ui/ui_scale.h"

namespace furrow {

class World;
class Component;
class SceneObject;
class Transform;
class Canvas;
class CanvasGroup;
class Selectable;
class Toggle;
class RectTransform;
class TextMetrics;

class UiSystem {
 public:
  // Lays out every canvas for the screen and the player's UI scale.
  void Layout(World& world, const UiScreen& screen);
  // At 100 % on a screen of `width` × `height` pixels.
  void Layout(World& world, int width, int height, float dpi_scale = 1) { Layout(world, {width, height, dpi_scale, 0, 1}); }
  // Delivers pointer events for this frame's touches (after Layout).
  void ProcessPointers(World& world);
  // The gamepad's moves through the panels on screen (after the pointers).
  void Navigate(World& world) { pad_.Frame(world, *this); }
  // The pad's focus, drawn as a ring (screen pixels, bottom-left origin), while it has one.
  std::optional<Rect> focusRing() const { return pad_.focusRing(); }
  const Selectable* focused() const { return pad_.focused(); }
  // The object of the topmost graphic under a screen point that takes pointers, or nullptr.
  SceneObject* Raycast(Vector2 screen) const;

  const std::vector<UiDrawItem>& drawList() const { return items_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // How wide texts are and where they break, as the layout and the painter measure them.
  const TextMetrics& textMetrics() const { return layout_.metrics(); }

  // A finger must move this far (pixels) before a drag begins.
  float dragThreshold = 10;

 private:
  struct Pointer {
    int id;
    Ref<Component> press;  // gets up (and click) events
    Ref<Component> drag;   // gets drag events
    Vector2 pressPosition, position;
    bool dragging = false;
    bool eligibleForClick = true;
  };
  const UiParts& PartsOf(const SceneObject& obj) { return parts_.Of(obj, layouts_); }
  void ApplyGroups(const SceneObject& obj, float& alpha, bool& blocks);
  // Fills in the controls above (or on) a graphic that change how it is drawn.
  void FindControls(const Transform& at, const Component& graphic, UiDrawItem& item);
  void LayoutChildren(Transform& parent, Rect parent_rect, Canvas* canvas, float alpha, bool blocks,
                      const std::optional<Rect>& clip);
  // Scrolls the window the pad's focus is in so that the focused control shows.
  void RevealFocus();
  void Begin(Vector2 position, int id);
  void Move(Pointer& p, Vector2 position, Vector2 delta);
  void End(Pointer& p, Vector2 position, bool released);
  PointerEventData Event(const Pointer& p, Vector2 delta = {}) const;

  std::vector<UiDrawItem> items_;
  std::vector<Canvas*> canvases_;
  UiPartsCache parts_;
  UiLayout layout_{parts_};
  uint64_t layouts_ = 0;
  int forget_countdown_ = 0;
  std::vector<Pointer> pointers_;
  PadNavigator pad_;
  int width_ = 1280, height_ = 720;
};

}  // namespace furrow
