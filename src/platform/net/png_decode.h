#pragma once
// Pictures that come from the network, decoded with libspng under fixed limits: the header is
// read and its size checked before a single pixel is decoded, so a hostile file cannot make us
// allocate more than the limits allow.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the bottom up, as textures keep them
};

struct PngLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;
  size_t maxChunkBytes = 1 << 20;  // one ancillary chunk
  size_t maxCacheBytes = 4 << 20;  // all ancillary chunks together
};

// False with `error` (one line) when `bytes` is no PNG we take.
bool DecodePng(std::string_view bytes, DecodedImage& out, std::string& error, const PngLimits& limits = {});

}  // namespace furrow
