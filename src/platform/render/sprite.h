#pragma once
// Sprites: a rectangle of a texture with a size in pixels, drawn by UI images and sprite
// renderers. A sliced sprite keeps its border (left, bottom, right, top in pixels) unstretched.
//
// Scene data names a sprite after its texture ("Dot": the whole texture), or describes one:
// {"texture": "Atlas", "rect": [x, y, w, h], "border": [l, b, r, t], "pixelsPerUnit": 100}.
// The same name always gives the same sprite, so code may compare sprites by identity.
#include <array>
#include <memory>
#include <string>

#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace furrow {

struct Sprite {
  std::string name;
  TexturePtr texture;
  Rect rect;                                // pixels of the texture, origin bottom-left
  std::array<float, 4> border{0, 0, 0, 0};  // left, bottom, right, top, pixels
  float pixelsPerUnit = 100;                // texture pixels per world unit (sprite renderers)

  // The sprite's rectangle in 0..1 texture coordinates.
  Rect uv() const;
  bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

using SpritePtr = std::shared_ptr<Sprite>;

// A sprite covering all of `texture`.
SpritePtr MakeSprite(TexturePtr texture, std::string name = {});
// The shared whole-texture sprite of a texture name (built-in or a PNG of the asset folder).
SpritePtr FindSprite(std::string_view name, const std::string& asset_folder, std::string& error);

template <>
struct FieldCodec<SpritePtr> {
  static Json Save(const SpritePtr& s, SaveContext&);
  static void Load(SpritePtr& s, const Json& j, LoadContext& ctx);
};

}  // namespace furrow
