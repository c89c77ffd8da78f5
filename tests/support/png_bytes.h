#pragma once
// The bytes of a small PNG of one colour, as a server would send them (tests of downloads).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "support/temp_dir.h"

namespace furrow::test {

// `top_rgba` colours the top row, the rest is `rgba`: a decoder that flips rows shows it.
inline std::string PngBytes(int width, int height, uint32_t rgba, uint32_t top_rgba) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = y == height - 1 ? top_rgba : rgba;  // rows bottom up
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
    }
  TempDir dir;
  std::string error;
  if (!SavePng(dir.File("p.png"), width, height, pixels, error)) return {};
  std::ifstream in(dir.File("p.png"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace furrow::test
