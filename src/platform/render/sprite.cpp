/*
 * Makes sprites from textures, shares one sprite per texture for lookups by name, and converts
 * sprites to and from scene JSON. A bare name goes through FindSprite to the shared cache, while
 * an object with a "texture" key builds a separate sprite through MakeSprite and then applies its
 * own keys.
 */
#include "platform/render/sprite.h"

#include <map>
#include <mutex>

#include "platform/runtime/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

// Sprites keyed by texture address. Each sprite holds its texture, which keeps that address from
// being reused by another texture while the entry stands. Entries are not removed here, so they
// last as long as the program.
struct SpriteCache {
  std::mutex mutex;
  std::map<const Texture*, SpritePtr> by_texture;
};
SpriteCache& Cache() {
  static SpriteCache cache;
  return cache;
}

// Built-in pictures meant to be drawn sliced.
std::array<float, 4> DefaultBorder(const std::string& name) {
  if (name == "RoundedPanel") return {16, 16, 16, 16};
  return {0, 0, 0, 0};
}

}  // namespace

// The pixel rectangle as fractions of the texture: {32, 16, 64, 32} in a 128 by 64 texture gives
// {0.25, 0.25, 0.5, 0.5}. Without a texture it is the full unit square.
Rect Sprite::uv() const {
  if (!texture) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

SpritePtr MakeSprite(TexturePtr texture, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = name.empty() && texture ? texture->name() : std::move(name);
  if (texture) s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  // Moved only now because the name and the size above are read through it.
  s->texture = std::move(texture);
  s->border = DefaultBorder(s->name);
  return s;
}

SpritePtr FindSprite(std::string_view name, const std::string& asset_folder, std::string& error) {
  TexturePtr texture = FindTexture(name, asset_folder, error);
  if (!texture) return nullptr;
  SpriteCache& cache = Cache();
  // Held across both the lookup and the insertion, so two threads asking for one texture get the
  // same sprite. That sprite is shared: a change to it shows wherever the name was used.
  std::lock_guard lock(cache.mutex);
  SpritePtr& slot = cache.by_texture[texture.get()];
  if (!slot) slot = MakeSprite(texture);
  return slot;
}

Json FieldCodec<SpritePtr>::Save(const SpritePtr& s, SaveContext& ctx) {
  if (!s) return nullptr;
  const bool whole = s->texture && s->rect == Rect(0, 0, static_cast<float>(s->texture->width()),
                                                    static_cast<float>(s->texture->height()));
  // For a 64 by 32 texture, rect {0, 0, 64, 32} at 100 pixels per unit can be written as the bare
  // name, while {0, 0, 32, 32} needs the object form.
  if (whole && s->name == s->texture->name() && s->pixelsPerUnit == 100) return s->name;
  Json out{{"texture", FieldCodec<TexturePtr>::Save(s->texture, ctx)},
           {"rect", FieldCodec<Rect>::Save(s->rect, ctx)},
           {"pixelsPerUnit", FloatToJson(s->pixelsPerUnit)}};
  if (s->hasBorder()) out["border"] = FieldCodec<std::array<float, 4>>::Save(s->border, ctx);
  return out;
}

void FieldCodec<SpritePtr>::Load(SpritePtr& s, const Json& j, LoadContext& ctx) {
  const std::string folder = ctx.world() ? ctx.world()->scenes().assetFolder() : std::string();
  if (j.is_null()) {
    s.reset();
  } else if (j.is_string()) {
    std::string error;
    s = FindSprite(j.get<std::string>(), folder, error);
    // An unknown name is logged but does not fail the load; the field gets a white sprite of its
    // own, outside the cache.
    if (!s) {
      log::Error(ctx.Location() + ": " + error + "; using a white sprite");
      s = MakeSprite(WhiteTexture());
    }
  } else if (j.is_object() && j.contains("texture")) {
    TexturePtr texture;
    {
      LoadContext::FieldScope scope(ctx, "texture");
      FieldCodec<TexturePtr>::Load(texture, j["texture"], ctx);
    }
    // Stops before a sprite is built from a texture that did not load, leaving s as it was.
    if (ctx.failed()) return;
    std::string name = texture ? texture->name() : std::string();
    if (j.contains("name")) {
      LoadContext::FieldScope scope(ctx, "name");
      FieldCodec<std::string>::Load(name, j["name"], ctx);
    }
    if (ctx.failed()) return;
    auto sprite = MakeSprite(texture, name);  // the name's slicing first: "border" may replace it
    for (auto it = j.begin(); it != j.end() && !ctx.failed(); ++it) {
      LoadContext::FieldScope scope(ctx, it.key());
      if (it.key() == "texture" || it.key() == "name" || IsNoteKey(it.key())) continue;
      if (it.key() == "rect") {
        FieldCodec<Rect>::Load(sprite->rect, *it, ctx);
      } else if (it.key() == "border") {
        FieldCodec<std::array<float, 4>>::Load(sprite->border, *it, ctx);
      } else if (it.key() == "pixelsPerUnit") {
        FieldCodec<float>::Load(sprite->pixelsPerUnit, *it, ctx);
        // Written as a negated test so that NaN is refused too, which a plain <= 0 would let
        // through.
        if (!ctx.failed() && !(sprite->pixelsPerUnit > 0)) ctx.Fail("must be above 0");
      } else {
        ctx.Fail("no such key (a sprite has texture, name, rect, border and pixelsPerUnit)");
      }
    }
    // Assigned only once every key has loaded, so a failure midway never leaves a half-filled
    // sprite in the field.
    if (!ctx.failed()) s = sprite;
  } else {
    ctx.Fail("expected a sprite name or {\"texture\": name, \"rect\": [x, y, w, h]}");
  }
}

}  // namespace furrow
