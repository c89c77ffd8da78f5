/*
 * Decodes a PNG in memory to RGBA, four bytes a pixel, and turns it upside down for textures.
 * Limits are set on the context before any input is given to it, then header, decoded size and
 * pixels are checked in that order. Each failure returns early with `error` set, and `out` is
 * written only after the decode has succeeded.
 */
#include "platform/net/png_decode.h"

#include <spng.h>

#include <cstring>
#include <memory>

namespace furrow {

namespace {

// Lets unique_ptr free the context on every early return.
struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

std::string Why(int code) { return std::string("not a usable PNG: ") + spng_strerror(code); }

}  // namespace

bool DecodePng(std::string_view bytes, DecodedImage& out, std::string& error, const PngLimits& limits) {
  std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
  if (!ctx) {
    error = "out of memory";
    return false;
  }
  spng_set_image_limits(ctx.get(), static_cast<uint32_t>(limits.maxWidth), static_cast<uint32_t>(limits.maxHeight));
  spng_set_chunk_limits(ctx.get(), limits.maxChunkBytes, limits.maxCacheBytes);
  // A damaged ancillary chunk (a colour profile, text) is skipped; damage to the image is not.
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  // The context reads straight from `bytes`, which must stay alive until the decode is done.
  if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()); rc != 0) {
    error = Why(rc);
    return false;
  }
  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0) {
    error = Why(rc);
    return false;
  }
  // The limits above already refuse a larger header; this keeps the arithmetic in range too.
  if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > static_cast<uint32_t>(limits.maxWidth) ||
      ihdr.height > static_cast<uint32_t>(limits.maxHeight)) {
    error = "picture of " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + " is too large";
    return false;
  }
  size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); rc != 0) {
    error = Why(rc);
    return false;
  }
  // A 2 x 3 picture must give 24 bytes. The row copies below rely on this stride and would read
  // past the buffer if it were smaller.
  if (size != static_cast<size_t>(ihdr.width) * ihdr.height * 4) {
    error = "not a usable PNG: unexpected decoded size";
    return false;
  }
  // A scratch buffer, since rows arrive top first and are reversed while copying.
  std::vector<uint8_t> top_down(size);
  // The TRNS flag applies the file's transparency chunk to the alpha channel.
  if (int rc = spng_decode_image(ctx.get(), top_down.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); rc != 0) {
    error = Why(rc);
    return false;
  }
  out.width = static_cast<int>(ihdr.width);
  out.height = static_cast<int>(ihdr.height);
  out.rgba.resize(size);
  const size_t row = static_cast<size_t>(out.width) * 4;
  // With height 3, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(out.height - 1 - y) * row, top_down.data() + y * row, row);
  return true;
}

}  // namespace furrow
