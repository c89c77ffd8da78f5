#pragma once
// A flat sprite in the world (map icons, signs): a quad in the object's x-y plane facing -z,
// sized by the sprite's pixels over its pixels per unit, tinted by `color`. Drawn from both
// sides.
#include "platform/math/color.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace furrow {

class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::Sprite) {}

  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  // Size of the quad in the object's units.
  Vector2 size() const;
  BoundingBox worldBounds() const override;
  MaterialPtr drawMaterial() const override;

  static void Declare(Declaration<SpriteRenderer>& d);
};

}  // namespace furrow
