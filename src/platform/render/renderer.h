#pragma once
// The base of everything that draws in the world: a material, an order among transparent
// things, and whether any camera saw it in the last presented frame.
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "platform/render/bounding_box.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace furrow {

// What a renderer draws, so the drawing code can tell them apart without a type test.
enum class RendererKind { Mesh, Sprite, Line, Particles, Blob };

class Renderer : public Component {
 public:
  MaterialPtr material;
  int sortingOrder = 0;  // transparent renderers draw in this order first, then far to near

  // True when some enabled camera whose culling mask holds this object's layer had this
  // renderer in view in the last presented frame (the same in headless and windowed runs).
  // Only renderers someone asks are worked out: the first call looks at the cameras of the
  // last presented frame; from then on every presented frame settles it.
  bool isVisible() const;
  // The world-space box around what it draws; empty when it draws nothing.
  virtual BoundingBox worldBounds() const = 0;
  // The material to draw with: `material`, or the kind's default.
  virtual MaterialPtr drawMaterial() const { return material; }

  RendererKind kind() const { return kind_; }
  // The object's local-to-world matrix, worked out again only after its world pose changed.
  const glm::mat4& localToWorld() const;

  static void Declare(Declaration<Renderer>& d);

 protected:
  explicit Renderer(RendererKind kind) : kind_(kind) {}

 private:
  friend class VisibilityPass;
  RendererKind kind_;
  mutable bool visible_ = false;
  mutable bool watched_ = false;  // a visibility pass settles it every frame
  mutable bool matrix_valid_ = false;
  mutable unsigned matrix_version_ = 0;
  mutable glm::mat4 local_to_world_{1.0f};
};

}  // namespace furrow
