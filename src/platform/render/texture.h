#pragma once
// Textures: RGBA images the renderer samples. A texture is either generated in code (the
// built-in names below), read from one of our own PNG files under <assets>/textures/, built at
// run time, or a render target that a camera draws into (the minimap) and the UI shows.
//
// Scene data names a texture: "Soil" (built-in or assets/textures/Soil.png), or a render
// target {"renderTarget": "Minimap", "width": 256, "height": 256}. The same name always gives
// the same texture object, so a camera and a UI image naming one render target share it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/field_codec.h"

namespace furrow {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };
FURROW_ENUM_NAMES(TextureFilter, "Point", "Bilinear", "Trilinear");
FURROW_ENUM_NAMES(TextureWrap, "Repeat", "Clamp");

class Texture {
 public:
  // A blank (transparent black) texture of the given size.
  Texture(std::string name, int width, int height);
  // A texture whose pixels are made on first use by `fill` (given the blank pixels): the
  // generated textures cost nothing until something draws or reads them.
  using Fill = std::function<void(std::vector<uint8_t>& pixels)>;
  Texture(std::string name, int width, int height, Fill fill);
  // A render target: no pixels on the CPU side; the renderer keeps its image on the GPU.
  static std::shared_ptr<Texture> CreateRenderTarget(std::string name, int width, int height);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isRenderTarget() const { return render_target_; }

  // Pixels as RGBA bytes, rows from the bottom up (the screen's y-up convention).
  const std::vector<uint8_t>& pixels() const {
    MakePixels();
    return pixels_;
  }
  std::vector<uint8_t>& pixels() {
    MakePixels();
    return pixels_;
  }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // True while the pixels of a texture made on first use are still to be made (safe to ask from
  // any thread; making them, through pixels(), is too).
  bool pixelsPending() const { return fill_ && !filled_.load(std::memory_order_acquire); }

  // Tells the renderer to upload the pixels again after they were changed.
  void Apply() { ++version_; }
  unsigned version() const { return version_; }

  TextureFilter filterMode = TextureFilter::Trilinear;
  TextureWrap wrapMode = TextureWrap::Repeat;

 private:
  std::string name_;
  int width_, height_;
  bool render_target_ = false;
  void MakePixels() const {
    if (fill_)
      std::call_once(fill_once_, [this] {
        fill_(pixels_);
        filled_.store(true, std::memory_order_release);
      });
  }
  mutable std::vector<uint8_t> pixels_;
  Fill fill_;
  mutable std::once_flag fill_once_;
  mutable std::atomic<bool> filled_{false};
  unsigned version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// The texture of that name: built-in, or <asset_folder>/textures/<name>.png. Textures are
// shared and cached for the whole run. nullptr with `error` set when there is none.
TexturePtr FindTexture(std::string_view name, const std::string& asset_folder, std::string& error);
// The render target of that name, created at the given size on first use.
TexturePtr FindRenderTarget(std::string_view name, int width, int height);
// Names of the generated textures ("White", "Checker", "Grass", "Soil", ...).
std::vector<std::string> BuiltinTextureNames();
// A plain white texture, also the stand-in for a texture that could not be found.
TexturePtr WhiteTexture();

// Our own PNG files (never an image from the network: stb_image is not made for hostile input).
TexturePtr LoadPng(const std::string& path, std::string& error);
// Writes RGBA bytes (rows bottom up) as a PNG.
bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
             std::string& error);

template <>
struct FieldCodec<TexturePtr> {
  static Json Save(const TexturePtr& t, SaveContext&);
  static void Load(TexturePtr& t, const Json& j, LoadContext& ctx);
};

}  // namespace furrow
