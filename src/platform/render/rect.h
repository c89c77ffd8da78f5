#pragma once
// An axis-aligned rectangle: x, y of its lower-left corner, width and height. Camera viewports
// use it in 0..1 of the screen, sprites in pixels of their texture, UI rectangles in their
// element's own units.
#include <nlohmann/json.hpp>

#include "platform/math/vector.h"
#include "platform/scene/field_codec.h"

namespace furrow {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// Rectangles read as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
  static Json Save(Rect r, SaveContext&) {
    return Json::array({FloatToJson(r.x), FloatToJson(r.y), FloatToJson(r.width), FloatToJson(r.height)});
  }
  static void Load(Rect& r, const Json& j, LoadContext& ctx) {
    float f[4];
    if (JsonToFloats(j, f, 4)) r = {f[0], f[1], f[2], f[3]};
    else ctx.Fail("expected a rectangle [x, y, width, height]");
  }
};

}  // namespace furrow
