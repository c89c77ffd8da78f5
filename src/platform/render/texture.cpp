/*
 * Creates, caches, reads and writes RGBA textures, and maps them to and from scene data. Scene
 * loading goes through the codec to FindTexture or FindRenderTarget, which share one locked cache,
 * so equal keys give the same object. FindTexture fills a missing entry from the procedural
 * generator or from LoadPng. Pixel access first runs a pending fill, while render targets hold no
 * CPU pixels at all. PNG rows are flipped on both reading and writing, because rows are kept
 * bottom up in memory.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/math/scalar.h"
#include "platform/render/procedural_textures.h"
#include "platform/runtime/log.h"
#include "platform/runtime/output_file.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

// Clamps before scaling, so the cast cannot wrap: 1.7 gives 255, and 0.5 gives 127.5, which rounds
// to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

// Textures are immutable once named (a texture changed at run time is built by its owner),
// so one cache serves every world of the run. Scene loads may run off the main thread.
struct TextureCache {
  // Guards by_key only; pixel access does not take it.
  std::mutex mutex;
  // Holds a shared reference to each entry, and nothing here removes one, so cached textures live
  // until the program ends.
  std::map<std::string, TexturePtr, std::less<>> by_key;
};
TextureCache& Cache() {
  static TextureCache cache;
  return cache;
}

constexpr int kMaxTextureSide = 8192;

}  // namespace

// The members are declared in this order, so pixels_ is sized from the clamped width_ and height_,
// not from the arguments. A width of 0 becomes 1.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::clamp(width, 1, kMaxTextureSide)),
      height_(std::clamp(height, 1, kMaxTextureSide)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Texture::Texture(std::string name, int width, int height, Fill fill) : Texture(std::move(name), width, height) {
  fill_ = std::move(fill);
}

// Built at 1 by 1 and resized afterwards, because the constructor allocates pixels: 1024 by 1024
// would take 4 MB only to be thrown away. The emptied pixels_ is what GetPixel and SetPixel test
// for.
std::shared_ptr<Texture> Texture::CreateRenderTarget(std::string name, int width, int height) {
  auto t = std::make_shared<Texture>(std::move(name), 1, 1);
  t->width_ = std::clamp(width, 1, kMaxTextureSide);
  t->height_ = std::clamp(height, 1, kMaxTextureSide);
  t->render_target_ = true;
  t->pixels_.clear();
  t->wrapMode = TextureWrap::Clamp;
  t->filterMode = TextureFilter::Bilinear;
  return t;
}

// Coordinates outside the image read the nearest edge pixel, whatever wrapMode says; a render
// target reads as clear.
Color Texture::GetPixel(int x, int y) const {
  MakePixels();
  if (pixels_.empty()) return Color::Clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
  // * 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Unlike GetPixel, ignores coordinates outside the image. The version stays as it is, so call
// Apply() once after a batch of changes to have them uploaded.
void Texture::SetPixel(int x, int y, Color c) {
  MakePixels();
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

std::vector<std::string> BuiltinTextureNames() { return procedural::Names(); }

TexturePtr WhiteTexture() {
  std::string unused;
  return FindTexture("White", "", unused);
}

TexturePtr FindTexture(std::string_view name, const std::string& asset_folder, std::string& error) {
  TextureCache& cache = Cache();
  // Built-in names come first; a file's key includes its folder (another asset folder holds
  // other pictures under the same name).
  const bool builtin = procedural::IsBuiltin(name);
  const std::string key = builtin ? std::string(name) : asset_folder + "/textures/" + std::string(name) + ".png";
  {
    // The lock is dropped before generating or loading, so a slow file read does not hold up other
    // lookups.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.by_key.find(key); it != cache.by_key.end()) return it->second;
  }
  TexturePtr t;
  if (builtin) {
    t = procedural::Generate(name);
  } else {
    // Our own files only: a plain name, no folders, so scene data cannot reach outside assets.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) {
      error = "bad texture name \"" + std::string(name) + "\"";
      return nullptr;
    }
    t = LoadPng(key, error);
    if (!t) return nullptr;
  }
  std::lock_guard lock(cache.mutex);
  // Two threads may have loaded the same key meanwhile. emplace keeps the first entry and returns
  // it to both, so the later copy is dropped and callers still share one object.
  return cache.by_key.emplace(key, t).first->second;
}

// The size counts only for the call that creates the target; a later call with the same name gets
// the existing one at its first size. Creation is cheap, so the lock is held throughout.
TexturePtr FindRenderTarget(std::string_view name, int width, int height) {
  TextureCache& cache = Cache();
  const std::string key = "render-target:" + std::string(name);
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.by_key.find(key); it != cache.by_key.end()) return it->second;
  TexturePtr t = Texture::CreateRenderTarget(std::string(name), width, height);
  cache.by_key.emplace(key, t);
  return t;
}

TexturePtr LoadPng(const std::string& path, std::string& error) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load_thread(1);  // rows bottom up, as the renderer wants them
  // The last argument asks for four channels whatever the file holds, which the copy below relies
  // on; n receives the file's own count and is not used.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    error = path + ": cannot read image (" + std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    return nullptr;
  }
  // Must come before the Texture is made: its constructor would clamp the size, and the copy of w
  // * h * 4 bytes would then run past its pixels.
  if (w > kMaxTextureSide || h > kMaxTextureSide) {
    stbi_image_free(data);
    error = path + ": image larger than " + std::to_string(kMaxTextureSide) + " pixels";
    return nullptr;
  }
  // Reduces the path to the name scene data uses: "assets/textures/Soil.png" becomes "Soil".
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (name.size() > 4 && name.ends_with(".png")) name.resize(name.size() - 4);
  auto t = std::make_shared<Texture>(name, w, h);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, t->pixels().begin());
  stbi_image_free(data);
  return t;
}

bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
             std::string& error) {
  // The signs are tested first, since a negative size cast to size_t would turn huge. A buffer
  // longer than needed is accepted.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = path + ": no image to write";
    return false;
  }
  // Encoded in memory, then written as a whole, so that a full disk gives a message instead of
  // a cut-off picture (the encoder's own file writing does not check its writes).
  std::string png;
  stbi_flip_vertically_on_write(1);
  // The encoder may call this several times, each call adding the next piece to png.
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    error = path + ": cannot encode PNG";
    return false;
  }
  return WriteWholeFile(path, png, error);
}

Json FieldCodec<TexturePtr>::Save(const TexturePtr& t, SaveContext&) {
  if (!t) return nullptr;
  // A render target is saved with its size, as Load may have to create it again; other textures
  // need only their name.
  if (t->isRenderTarget())
    return Json{{"renderTarget", t->name()}, {"width", t->width()}, {"height", t->height()}};
  return t->name();
}

// Null clears the texture, an object with renderTarget names a render target, and a string names a
// picture. On a failed load t keeps its old value.
void FieldCodec<TexturePtr>::Load(TexturePtr& t, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    t.reset();
    return;
  }
  if (j.is_object() && j.contains("renderTarget")) {
    std::string name;
    int size[2] = {256, 256};
    for (auto it = j.begin(); it != j.end() && !ctx.failed(); ++it) {
      LoadContext::FieldScope scope(ctx, it.key());
      // Index into size, or -1 for other keys: "height" gives 1, so its value lands in size[1]. A
      // side left out stays 256.
      const int side = it.key() == "width" ? 0 : it.key() == "height" ? 1 : -1;
      if (it.key() == "renderTarget") {
        FieldCodec<std::string>::Load(name, *it, ctx);
      } else if (side >= 0) {
        FieldCodec<int>::Load(size[side], *it, ctx);
        // Refused here with a message, where CreateRenderTarget would quietly clamp it.
        if (!ctx.failed() && (size[side] < 1 || size[side] > kMaxTextureSide))
          ctx.Fail("must be from 1 to " + std::to_string(kMaxTextureSide) + " pixels");
      } else if (!IsNoteKey(it.key())) {
        ctx.Fail("no such key (a render target has renderTarget, width and height)");
      }
    }
    if (!ctx.failed()) t = FindRenderTarget(name, size[0], size[1]);
    return;
  }
  if (!j.is_string()) {
    ctx.Fail("expected a texture name or {\"renderTarget\": name, \"width\": w, \"height\": h}");
    return;
  }
  std::string error;
  const std::string folder = ctx.world() ? ctx.world()->scenes().assetFolder() : std::string();
  t = FindTexture(j.get<std::string>(), folder, error);
  if (!t) {
    // A missing picture is not worth losing the scene over: say so and show white.
    log::Error(ctx.Location() + ": " + error + "; using a white texture");
    t = WhiteTexture();
  }
}

}  // namespace furrow
