#pragma once
// The base of everything that draws in the world: a material, an order among transparent
// things, and whether any camera saw it in the last presented frame.
#include "platform/render/bounding_box.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace furrow {

class Renderer : public Component {
 public:
  MaterialPtr material;
  int sortingOrder = 0;  // transparent renderers draw in this order first, then far to near

  // True when some enabled camera whose culling mask holds this object's layer had this
  // renderer in view in the last presented frame (the same in headless and windowed runs).
  bool isVisible() const { return visible_; }
  // The world-space box around what it draws; empty when it draws nothing.
  virtual BoundingBox worldBounds() const = 0;
  // The material to draw with: `material`, or the kind's default.
  virtual MaterialPtr drawMaterial() const { return material; }

  static void Declare(Declaration<Renderer>& d);

 private:
  friend class VisibilityPass;
  bool visible_ = false;
};

}  // namespace furrow
