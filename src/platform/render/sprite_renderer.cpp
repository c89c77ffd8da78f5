/*
 * Works out the size, world bounds and material of a flat sprite quad, and lists its fields for
 * scene data.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/render_math.h"
#include "platform/scene/declaration.h"

namespace furrow {

Vector2 SpriteRenderer::size() const {
  // Without a sprite the quad is one unit square; 200 by 50 pixels at 100 pixels per unit gives 2
  // by 0.5.
  if (!sprite) return {1, 1};
  return {sprite->rect.width / sprite->pixelsPerUnit, sprite->rect.height / sprite->pixelsPerUnit};
}

BoundingBox SpriteRenderer::worldBounds() const {
  const Vector2 s = size();
  BoundingBox local;
  // Two opposite corners span the flat box.
  local.Encapsulate({-s.x / 2, -s.y / 2, 0});
  local.Encapsulate({s.x / 2, s.y / 2, 0});
  return TransformBox(local, localToWorld());
}

MaterialPtr SpriteRenderer::drawMaterial() const {
  static const MaterialPtr fallback = BuiltinMaterial("Sprite");
  return material ? material : fallback;
}

void SpriteRenderer::Declare(Declaration<SpriteRenderer>& d) {
  d.Inherit<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace furrow
