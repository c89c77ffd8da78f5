#include "platform/ui/text_metrics.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/runtime/log.h"

namespace furrow {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
// The painter's fallback font draws every glyph 7 pixels wide at 13 pixels high.
constexpr float kFallbackAdvance = 7.0f / 13.0f;

// The advances of one font file for a text one pixel high (as the painter's font atlas
// scales them: by the font's ascent to descent), or false without a readable font.
bool ReadAdvances(const std::string& path, std::array<float, 256>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) return false;
  const float scale = stbtt_ScaleForPixelHeight(&font, 1.0f);
  auto advance = [&](int code_point) {
    int width = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, code_point, &width, &bearing);
    return static_cast<float>(width) * scale;
  };
  // The painter's atlas holds code points 32..255; anything else, and any glyph the font
  // lacks, draws as its question mark.
  const float fallback = advance('?');
  for (int c = 0; c < 256; ++c)
    out[static_cast<size_t>(c)] = c >= 32 && stbtt_FindGlyphIndex(&font, c) != 0 ? advance(c) : fallback;
  return true;
}

// The next code point of UTF-8 text; a broken sequence reads as one unknown character.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = byte(i + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return c;
}

}  // namespace

std::string UiFontFile(bool bold) { return std::string(kFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"); }

TextMetrics::TextMetrics() {
  if (!ReadAdvances(UiFontFile(false), regular_)) {
    log::Error(UiFontFile(false) + ": font missing; texts are measured as the built-in font draws them");
    regular_.fill(kFallbackAdvance);
  }
  if (!ReadAdvances(UiFontFile(true), bold_)) bold_ = regular_;
}

float TextMetrics::Advance(uint32_t code_point, bool bold) const {
  const Advances& a = bold ? bold_ : regular_;
  if (code_point == '\r' || code_point == '\n') return 0;
  return a[code_point < 256 ? code_point : '?'];
}

float TextMetrics::Width(std::string_view text, float px, bool bold) const {
  float w = 0;
  for (size_t i = 0; i < text.size();) w += Advance(NextCodePoint(text, i), bold);
  return w * px;
}

void TextMetrics::BreakLines(std::string_view text, float px, bool bold, float wrap_width,
                             std::vector<TextLine>& lines) const {
  lines.clear();
  if (text.empty()) return;
  const float limit = wrap_width > 0 ? wrap_width / px : 0;  // in the one-pixel font's units
  size_t i = 0;
  while (true) {
    // One line from i: words while they fit, at least one.
    const size_t begin = i;
    size_t end = i;         // the end of the last word taken
    float width = 0;        // up to `end`
    float running = 0;      // up to `i`
    bool broke = false;
    while (i < text.size()) {
      if (text[i] == '\n') {
        end = i;
        width = running;
        ++i;
        broke = true;
        break;
      }
      // The next word, with the spaces before it.
      size_t j = i;
      float w = running;
      while (j < text.size() && text[j] == ' ') w += Advance(NextCodePoint(text, j), bold);
      while (j < text.size() && text[j] != ' ' && text[j] != '\n') w += Advance(NextCodePoint(text, j), bold);
      if (limit > 0 && end > begin && w > limit) {
        // The word goes to the next line, without the spaces before it.
        while (i < text.size() && text[i] == ' ') ++i;
        broke = true;
        break;
      }
      end = j;
      width = w;
      running = w;
      i = j;
    }
    lines.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(end), width * px});
    if (!broke || i >= text.size()) break;
  }
}

}  // namespace furrow
