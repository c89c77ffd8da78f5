#pragma once
// How wide the UI's texts are and where their lines break, in the fonts the painter draws
// with. The layout (plates that grow with their text) and the painter share these numbers, so
// a text that the layout finds fitting is drawn fitting, headless or windowed alike.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// The UI's font files: regular and bold.
std::string UiFontFile(bool bold);

// One line of a text: bytes [begin, end) and its width in pixels.
struct TextLine {
  uint32_t begin = 0, end = 0;
  float width = 0;
};

class TextMetrics {
 public:
  // Reads the advance widths of the UI fonts' glyphs. Without the font files every glyph
  // measures as the painter's built-in fallback font draws it (one log line says so).
  TextMetrics();

  // The width of one line of text (line breaks count as nothing) at `px` pixels high.
  float Width(std::string_view text, float px, bool bold) const;
  // The lines of `text` at `px`: broken at line breaks and, when `wrap_width` > 0, between
  // words so that no line is wider. A word wider than that keeps a line of its own and
  // overflows it (the layout check calls that clipped); the spaces at a break are dropped.
  void BreakLines(std::string_view text, float px, bool bold, float wrap_width, std::vector<TextLine>& lines) const;
  // The height of `lines` lines of text at `px`, as the painter spaces them.
  static float Height(size_t lines, float px) { return LineHeight(px) * static_cast<float>(lines); }
  static float LineHeight(float px) { return px * 1.15f; }

 private:
  // Advance widths of code points 0..255 for a text one pixel high; others draw as '?'.
  using Advances = std::array<float, 256>;
  float Advance(uint32_t code_point, bool bold) const;
  Advances regular_{}, bold_{};
};

}  // namespace furrow
