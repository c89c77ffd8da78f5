// The layout measures texts as the painter draws them: the same widths as the painter's font
// atlas gives, in both weights and at the sizes it switches fonts at, and lines that break
// between words without passing the width (unless one word is wider).
#include <imgui.h>

#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_painter.h"

namespace furrow::test {
namespace {

TEST(TextMetrics, WidthsAreThoseThePaintersFontsDraw) {
  ImGui::CreateContext();
  UiPainter painter;
  painter.LoadFonts();  // regular at 40 and 16 pixels, then bold at 40
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  ASSERT_EQ(io.Fonts->Fonts.Size, 3) << "the UI fonts are missing";
  const TextMetrics metrics;
  const char* texts[] = {"HAND BRAKE", "Woods: 0", "Fill the tank for 500, or for free after a video.",
                         "Stra\xC3\x9F" "e \xE2\x80\x93 5\xC3\x97", "()[]{}!?%&@#"};
  struct Font {
    ImFont* font;
    bool bold;
  } fonts[] = {{io.Fonts->Fonts[0], false}, {io.Fonts->Fonts[1], false}, {io.Fonts->Fonts[2], true}};
  for (const Font& f : fonts)
    for (float px : {12.0f, 17.0f, 22.0f, 40.0f})
      for (const char* t : texts)
        EXPECT_NEAR(metrics.Width(t, px, f.bold), f.font->CalcTextSizeA(px, FLT_MAX, 0, t).x, 0.01f)
            << t << " at " << px << (f.bold ? " bold" : "");
  ImGui::DestroyContext();
}

TEST(TextMetrics, LinesBreakBetweenWordsWithinTheWidth) {
  const TextMetrics metrics;
  const std::string text = "Back a loaded trailer onto the yellow pad, then press sell.\nThen drive home.";
  const float px = 20;
  std::vector<TextLine> lines;
  for (float width : {120.0f, 250.0f, 400.0f, 2000.0f}) {
    metrics.BreakLines(text, px, false, width, lines);
    std::string joined;
    for (const TextLine& l : lines) {
      const std::string line = text.substr(l.begin, l.end - l.begin);
      EXPECT_LE(l.width, width) << line;
      EXPECT_NEAR(l.width, metrics.Width(line, px, false), 1e-3f) << line;
      EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << "[" << line << "]";
      joined += (joined.empty() ? "" : " ") + line;
    }
    std::string expected = text;
    expected[expected.find('\n')] = ' ';
    EXPECT_EQ(joined, expected) << width;
    EXPECT_GE(lines.size(), width < 2000 ? 3u : 2u) << width;
  }
  // A word wider than the line keeps a line of its own, whole.
  metrics.BreakLines("a extraordinarily b", px, false, 60, lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].end - lines[1].begin, 15u);
  EXPECT_GT(lines[1].width, 60);
  metrics.BreakLines("", px, false, 60, lines);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace furrow::test
